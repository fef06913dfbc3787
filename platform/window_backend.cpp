// Placeholder: the SDL2 window backend lands here.
#include <memory>

#include "platform/backend.h"
