#pragma once
// Text between the game (UTF-8) and Java strings (UTF-16). Malformed input
// (bad or overlong UTF-8, lone surrogates) becomes U+FFFD.
#include <string>

namespace eng {

std::u16string Utf8ToUtf16(const std::string& s);
std::string Utf16ToUtf8(const std::u16string& s);

}  // namespace eng
