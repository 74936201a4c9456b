// The same dialog as Spanulo's in the plainest Win32 code there is, for the start-up
// benchmark: one window, ten STATIC, two BUTTON and four SysDateTimePick32 windows in the
// same font, places and values, the same manifest and icon; it ends at its first complete
// paint.
#include "first_paint_win32.h"

#include <windows.h>

#include <commctrl.h>

namespace {

// One row of the dialog: the position is in the window's client area, and Style is added to the
// child and visible styles that all the controls share.
struct Control {
  const wchar_t* ClassName;
  const wchar_t* Text;
  DWORD Style;
  int Left, Top, Width, Height;
};

// Tab order first, as Spanulo creates them; the labels at their text's size in this font.
constexpr Control controls[] = {
    {DATETIMEPICK_CLASSW, L"", DTS_SHORTDATEFORMAT | WS_TABSTOP, 28, 20, 186, 21},
    {DATETIMEPICK_CLASSW, L"", DTS_SHORTDATEFORMAT | WS_TABSTOP, 28, 52, 186, 21},
    {DATETIMEPICK_CLASSW, L"", DTS_TIMEFORMAT | WS_TABSTOP, 28, 120, 186, 21},
    {DATETIMEPICK_CLASSW, L"", DTS_TIMEFORMAT | WS_TABSTOP, 28, 148, 186, 21},
    {L"BUTTON", L"Calculate", BS_PUSHBUTTON | WS_TABSTOP, 240, 20, 75, 25},
    {L"BUTTON", L"Calculate", BS_PUSHBUTTON | WS_TABSTOP, 240, 120, 75, 25},
    {L"STATIC", L"Days between:", SS_LEFTNOWORDWRAP, 32, 88, 71, 13},
    {L"STATIC", L"0", SS_LEFTNOWORDWRAP, 112, 88, 6, 13},
    {L"STATIC", L"Hours", SS_LEFTNOWORDWRAP, 32, 188, 28, 13},
    {L"STATIC", L"0", SS_LEFTNOWORDWRAP, 100, 188, 6, 13},
    {L"STATIC", L"Minutes", SS_LEFTNOWORDWRAP, 32, 208, 37, 13},
    {L"STATIC", L"0", SS_LEFTNOWORDWRAP, 100, 208, 6, 13},
    {L"STATIC", L"Seconds", SS_LEFTNOWORDWRAP, 32, 228, 42, 13},
    {L"STATIC", L"0", SS_LEFTNOWORDWRAP, 100, 228, 6, 13},
    {L"STATIC", L"Milliseconds", SS_LEFTNOWORDWRAP, 32, 248, 57, 13},
    {L"STATIC", L"0", SS_LEFTNOWORDWRAP, 100, 248, 6, 13},
};

// One value for each of the first four controls, in the same order. The third field is the day of
// the week, with Sunday as 0: 16 June 2000 was a Friday, hence 5.
constexpr SYSTEMTIME pickerValues[] = {{2000, 6, 5, 16, 11, 52, 7, 706},
                                       {2000, 6, 5, 16, 11, 52, 10, 901},
                                       {2000, 6, 5, 16, 12, 0, 0, 0},
                                       {2000, 6, 5, 16, 12, 0, 0, 0}};

// Made before the controls and deleted after the message loop, because WM_SETFONT hands a control
// the font without giving it ownership.
HFONT font = nullptr;

void CreateControls(HWND window) {
  // The id doubles as the row number plus 100, which selects the pickers and indexes their values;
  // the four pickers must therefore stay at the head of the table.
  int id = 100;
  for (const Control& c : controls) {
    const bool picker = id < 104; // the first four
    // For a child window the menu parameter carries the control's id.
    const HWND control = CreateWindowExW(
        picker ? WS_EX_CLIENTEDGE : 0, c.ClassName, c.Text, WS_CHILD | WS_VISIBLE | c.Style, c.Left,
        c.Top, c.Width, c.Height, window, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
        GetModuleHandleW(nullptr), nullptr);
    SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    if (picker) {
      SYSTEMTIME value = pickerValues[id - 100];
      SendMessageW(control, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&value));
    }
    ++id;
  }
}

LRESULT CALLBACK WindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  LRESULT result = 0;
  // Goes first, so that WM_PAINT and WM_DESTROY never reach the default handling below.
  if (EndAtFirstPaint(window, message, wParam, lParam, result)) return result;
  // A static control asks its parent for its colours. The transparent mode keeps the text from
  // filling its own background, and the system's brush needs no deleting.
  if (message == WM_CTLCOLORSTATIC) {
    SetBkMode(reinterpret_cast<HDC>(wParam), TRANSPARENT);
    return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

} // namespace

int main() {
  // Registers the picker's window class, without which creating the first four controls would
  // fail.
  const INITCOMMONCONTROLSEX classes{sizeof classes, ICC_DATE_CLASSES | ICC_STANDARD_CLASSES};
  if (!InitCommonControlsEx(&classes)) return 1;
  const HINSTANCE instance = GetModuleHandleW(nullptr);
  // A negative height asks for characters 11 pixels high, not counting the internal leading.
  font = CreateFontW(-11, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                     OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                     VARIABLE_PITCH | FF_SWISS, L"MS Sans Serif");
  WNDCLASSW windowClass{};
  windowClass.lpfnWndProc = WindowProcedure;
  windowClass.hInstance = instance;
  windowClass.hIcon = LoadIconW(instance, L"MAINICON");
  windowClass.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512)); // IDC_ARROW
  // A class background given as a system colour must be the colour's index plus one.
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  windowClass.lpszClassName = L"ReferenceDialog";
  if (!RegisterClassW(&windowClass)) return 1;
  const DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
  const DWORD exStyle = WS_EX_DLGMODALFRAME | WS_EX_WINDOWEDGE;
  // Starts as the wanted client area and grows by the border and caption. Left and top can go
  // negative, so the outer size is a difference.
  RECT frame{0, 0, 330, 279};
  AdjustWindowRectEx(&frame, style, FALSE, exStyle);
  const int width = frame.right - frame.left, height = frame.bottom - frame.top;
  const HWND window = CreateWindowExW(exStyle, L"ReferenceDialog", L"Spanulo", style,
                                      (GetSystemMetrics(SM_CXSCREEN) - width) / 2,
                                      (GetSystemMetrics(SM_CYSCREEN) - height) / 2, width, height,
                                      nullptr, nullptr, instance, nullptr);
  if (!window) return 1;
  // The window is still hidden here, so its first paint already includes every control.
  CreateControls(window);
  ShowWindow(window, SW_SHOWNORMAL);
  // Sends WM_PAINT straight to the window procedure, which then destroys the window; the loop
  // below finds the posted quit message.
  UpdateWindow(window);
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    // Handles Tab and the other dialog keys; a message it has processed must not be dispatched
    // again.
    if (IsDialogMessageW(window, &message)) continue;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  DeleteObject(font);
  return 0;
}
