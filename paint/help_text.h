// What `paint --help` prints.
#pragma once
#include <string_view>

namespace paint {
extern const std::string_view kHelpText;
}
