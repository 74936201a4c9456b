// The user's formats as the test of regional changes sets them: other than any locale's
// own, so that a picker shows at a glance which formats it follows.
#pragma once

namespace RegionalFormats {

inline constexpr wchar_t ShortDate[] = L"yyyy-MM-dd";
inline constexpr wchar_t Time[] = L"HH:mm:ss";

} // namespace RegionalFormats
