// UTF-8 and the UTF-16 of the Windows interfaces (inside common/platform only).
#pragma once

#include <string>
#include <string_view>

namespace platform {

std::wstring wideFromUtf8(std::string_view utf8);
std::string utf8FromWide(std::wstring_view wide);

}  // namespace platform
