// What `tuneplay --help` prints.
#pragma once
#include <string_view>

namespace tuneplay {
extern const std::string_view kHelpText;
}
