#pragma once

#include <string>

namespace eng {

// Text between C++ (UTF-8) and Java (UTF-16). Malformed input never fails: bad UTF-8
// sequences and unpaired surrogates become U+FFFD.
std::u16string utf8ToUtf16(const std::string& text);
std::string utf16ToUtf8(const std::u16string& text);

}  // namespace eng
