// The end point the Win32 yardsticks share with Spanulo's test build: once the window and
// every control on it have painted for the first time, "painted" on the standard output,
// and the window destroyed, which ends the message loop.
#pragma once

#include <windows.h>

#include <cstdio>

// What a yardstick's window procedure does with WM_PAINT and WM_DESTROY; false for any other
// message, which the procedure then handles itself.
inline bool EndAtFirstPaint(HWND Window, UINT Message, WPARAM WParam, LPARAM LParam,
                            LRESULT& Result) {
  switch (Message) {
  case WM_PAINT:
    Result = DefWindowProcW(Window, Message, WParam, LParam);
    // The controls paint after their parent: the end point is every one of them painted.
    RedrawWindow(Window, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    std::fputs("painted\n", stdout);
    std::fflush(stdout);
    DestroyWindow(Window);
    return true;
  case WM_DESTROY:
    PostQuitMessage(0);
    Result = 0;
    return true;
  default:
    return false;
  }
}
