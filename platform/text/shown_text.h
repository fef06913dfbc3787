// What errorLine needs of text/shown_text.cpp besides the public shownText.
#pragma once
#include <string>
#include <string_view>

namespace kt {

// The text as one line: control characters and bytes that are not UTF-8
// shown as escapes (\n, \x1b), the rest as it is; errorLine's lines pass it.
std::string oneLineText(std::string_view text);

}  // namespace kt
