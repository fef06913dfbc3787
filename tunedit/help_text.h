// What `tunedit --help` prints.
#pragma once
#include <string_view>

namespace tunedit {
extern const std::string_view kHelpText;
}
