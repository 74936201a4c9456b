// UTF-8 inside the program, UTF-16 at the Windows API boundary.
#pragma once

#include <string>
#include <string_view>

namespace Win32Backend {

// Both throw EOSError for text that is not valid in its encoding.
std::wstring Widen(std::string_view Text);
std::string Narrow(std::wstring_view Text);

} // namespace Win32Backend
