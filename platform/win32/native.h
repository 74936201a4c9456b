// The Windows headers, as every file of the backend includes them.
#pragma once

#include <windows.h>
// commctrl.h builds on windows.h.
#include <commctrl.h>
