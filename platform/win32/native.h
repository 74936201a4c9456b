// The Windows headers, made to stand beside the class library's: two of their names are
// names of the class library too, with the same meaning (MulDiv, DEFAULT_CHARSET). The
// system's MulDiv is declared under another name, which nothing calls, and its
// DEFAULT_CHARSET macro gives way to the class library's constant of the same value.
#pragma once

#define MulDiv Win32SystemMulDiv
#include <windows.h>
// commctrl.h builds on windows.h.
#include <commctrl.h>
#undef MulDiv
#undef DEFAULT_CHARSET
