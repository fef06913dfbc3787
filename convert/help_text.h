// What `ktsuite-convert --help` prints.
#pragma once
#include <string_view>

namespace convert {
extern const std::string_view kHelpText;
}
