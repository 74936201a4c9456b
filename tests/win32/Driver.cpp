/*
 * Drives the tested program from a separate process, as a user and the system would.
 * SetProgramPath must run before the first TProgram, whose constructor starts the program and
 * whose destructor ends it. Window and Control then find handles by polling, and the input
 * functions send real mouse and keyboard events to whatever the desktop shows in front, so the
 * form must be there first. What the program did is read back through window text, screen pixels,
 * its error stream and its exit code. Dates and times are typed, formatted and parsed by the
 * user's locale, so expected texts follow the machine's settings.
 */
#include "Driver.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>
#include <thread>

namespace Driver {

// UTF-8 never has fewer bytes than UTF-16 has units for the same text, so a buffer of Text.size()
// is enough and is then cut to the length written. An empty text makes the conversion return 0 and
// comes back empty.
std::wstring Widen(const std::string& Text) {
  std::wstring wide(Text.size(), L'\0');
  const int length = MultiByteToWideChar(CP_UTF8, 0, Text.data(), static_cast<int>(Text.size()),
                                         wide.data(), static_cast<int>(wide.size()));
  wide.resize(static_cast<std::size_t>(length));
  return wide;
}

std::string Narrow(const std::wstring& Text) {
  // One UTF-16 unit becomes at most three UTF-8 bytes; a surrogate pair takes four for its two
  // units, well within the six kept for it.
  std::string narrow(Text.size() * 3, '\0');
  const int length =
      WideCharToMultiByte(CP_UTF8, 0, Text.data(), static_cast<int>(Text.size()), narrow.data(),
                          static_cast<int>(narrow.size()), nullptr, nullptr);
  narrow.resize(static_cast<std::size_t>(length));
  return narrow;
}

// A window that does not answer in time gives an empty text, because the buffer starts zeroed. At
// most 511 characters come back.
std::string WindowText(HWND Window) {
  wchar_t text[512] = L"";
  DWORD_PTR copied = 0;
  // WM_GETTEXT crosses processes; the timeout keeps a hung program from hanging the test.
  SendMessageTimeoutW(Window, WM_GETTEXT, 512, reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG,
                      5000, &copied);
  return Narrow(text);
}

std::string ClassOf(HWND Window) {
  wchar_t name[128] = L"";
  GetClassNameW(Window, name, 128);
  return Narrow(name);
}

std::pair<LONG, LONG> ClientSize(HWND Window) {
  RECT client{};
  // A client rectangle starts at 0, 0, so its right and bottom are the width and height.
  GetClientRect(Window, &client);
  return {client.right, client.bottom};
}

RECT BoundsOnForm(HWND Control) {
  RECT bounds{};
  GetWindowRect(Control, &bounds);
  // Turns the screen coordinates into the parent's client coordinates; the RECT is passed as its
  // two corner points.
  MapWindowPoints(nullptr, GetParent(Control), reinterpret_cast<POINT*>(&bounds), 2);
  return bounds;
}

namespace {
// The window's pixels as the screen shows them, row by row, each 0x00RRGGBB.
std::vector<DWORD> ScreenPixels(HWND Window, int Width, int Height) {
  BITMAPINFO format{};
  format.bmiHeader.biSize = sizeof format.bmiHeader;
  format.bmiHeader.biWidth = Width;
  format.bmiHeader.biHeight = -Height; // top row first
  format.bmiHeader.biPlanes = 1;
  format.bmiHeader.biBitCount = 32;
  format.bmiHeader.biCompression = BI_RGB;
  std::vector<DWORD> pixels(static_cast<std::size_t>(Width) * Height);
  RECT place{};
  GetWindowRect(Window, &place);
  // The source is the whole screen, not the window's own device context, so anything lying over
  // the window is read as well.
  const HDC screen = GetDC(nullptr);
  const HDC memory = CreateCompatibleDC(screen);
  const HBITMAP bitmap = CreateCompatibleBitmap(screen, Width, Height);
  const HGDIOBJ previous = SelectObject(memory, bitmap);
  const bool copied = BitBlt(memory, 0, 0, Width, Height, screen, place.left, place.top, SRCCOPY) &&
                      GetDIBits(memory, bitmap, 0, Height, pixels.data(), &format, DIB_RGB_COLORS);
  // A bitmap cannot be deleted while a device context holds it, so the previous one goes back
  // first.
  SelectObject(memory, previous);
  DeleteObject(bitmap);
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
  // Thrown after the handles are released, so a failed copy leaks none of them.
  if (!copied) throw std::runtime_error("the screen could not be read");
  return pixels;
}
} // namespace

namespace {
// A COLORREF keeps red in its lowest byte, while the pixels keep blue there. RGB(255, 128, 0) is
// 0x000080FF as a COLORREF and becomes 0x00FF8000 here.
DWORD AsPixel(COLORREF Color) {
  return (GetRValue(Color) << 16) | (GetGValue(Color) << 8) | GetBValue(Color);
}
} // namespace

bool ShowsColor(HWND Window, COLORREF Color) {
  RECT size{};
  GetWindowRect(Window, &size);
  const int width = size.right - size.left, height = size.bottom - size.top;
  if (width <= 0 || height <= 0) return false;
  const std::vector<DWORD> pixels = ScreenPixels(Window, width, height);
  // The top byte of a 32-bit BI_RGB pixel has no defined meaning, so it is masked off. The match
  // is exact: a shade blended at a glyph's edge does not count.
  return std::any_of(pixels.begin(), pixels.end(),
                     [&](DWORD pixel) { return (pixel & 0xFFFFFF) == AsPixel(Color); });
}

// Gives the smallest rectangle around the pixels that differ from Background, measured from the
// window's top left corner, frame included. Right and bottom lie one past the last such pixel.
RECT InkBounds(HWND Window, COLORREF Background) {
  RECT size{};
  GetWindowRect(Window, &size);
  const int width = size.right - size.left, height = size.bottom - size.top;
  if (width <= 0 || height <= 0) return {};
  const std::vector<DWORD> pixels = ScreenPixels(Window, width, height);
  const DWORD background = AsPixel(Background);
  // Starts inside out, so the first differing pixel sets all four sides. In a window of 100 by 20
  // with one such pixel at 7, 3, the result is 7, 3, 8, 4.
  RECT ink{width, height, 0, 0};
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      if ((pixels[static_cast<std::size_t>(y) * width + x] & 0xFFFFFF) != background) {
        ink = {std::min<LONG>(ink.left, x), std::min<LONG>(ink.top, y),
               std::max<LONG>(ink.right, x + 1), std::max<LONG>(ink.bottom, y + 1)};
      }
  // With no differing pixel, left is still the width and right still 0, which comes back as an
  // empty rectangle.
  return ink.right > ink.left ? ink : RECT{};
}

bool WaitUntil(const std::function<bool()>& Condition, std::chrono::milliseconds Timeout) {
  const auto deadline = std::chrono::steady_clock::now() + Timeout;
  for (;;) {
    // Tested before the clock, so the condition gets at least one try even with a timeout of zero.
    if (Condition()) return true;
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(10ms);
  }
}

namespace {
// The test build sits beside the driver in CTest's arguments; under Wine a Linux path is
// reached through drive Z:.
std::wstring WindowsPath(std::string Path) {
  // For example, /build/app.exe becomes Z:\build\app.exe. A path that does not start with a slash
  // gets no drive, just backslashes.
  if (!Path.empty() && Path.front() == '/') Path = "Z:" + Path;
  for (char& c : Path)
    if (c == '/') c = '\\';
  return Widen(Path);
}

std::string& ProgramPath() {
  static std::string path;
  return path;
}

// Carries the search through the single LPARAM of EnumWindows and brings back the answer.
// ClassName is borrowed and must outlive the search.
struct TFind {
  DWORD ProcessId;
  const wchar_t* ClassName;
  HWND Found;
};

// A new file in the temporary folder, its handle inheritable: the program's standard error
// stream. Path receives its name.
HANDLE NewErrorsFile(std::wstring& Path) {
  wchar_t folder[MAX_PATH] = L"", name[MAX_PATH] = L"";
  // With 0 as its number, GetTempFileNameW picks an unused name and creates the file, which is why
  // CREATE_ALWAYS below meets an existing file and empties it.
  if (!GetTempPathW(MAX_PATH, folder) || !GetTempFileNameW(folder, L"spn", 0, name))
    throw std::runtime_error("no temporary file: error " + std::to_string(GetLastError()));
  Path = name;
  SECURITY_ATTRIBUTES inheritable{sizeof inheritable, nullptr, TRUE};
  // Sharing for reading and writing lets Errors open the file while the program still writes to
  // it.
  const HANDLE file = CreateFileW(name, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                  &inheritable, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE)
    throw std::runtime_error("CreateFileW failed for " + Narrow(Path) + ": error " +
                             std::to_string(GetLastError()));
  return file;
}

BOOL CALLBACK FindTopLevel(HWND Window, LPARAM Parameter) {
  auto& find = *reinterpret_cast<TFind*>(Parameter);
  DWORD owner = 0;
  GetWindowThreadProcessId(Window, &owner);
  wchar_t name[128] = L"";
  GetClassNameW(Window, name, 128);
  // The process id keeps out windows of the same class in other programs, and a window not yet
  // shown does not count as found.
  if (owner == find.ProcessId && IsWindowVisible(Window) && wcscmp(name, find.ClassName) == 0) {
    find.Found = Window;
    // FALSE ends the enumeration, so the first match in EnumWindows' order stands.
    return FALSE;
  }
  return TRUE;
}
} // namespace

void SetProgramPath(const std::string& Path) {
  ProgramPath() = Path;
}

TProgram::TProgram(const std::string& Faults, int ShowCommand, bool CaptureErrors) {
  if (ProgramPath().empty()) throw std::runtime_error("the program's path was not given");
  // A child process gets a copy of the environment when it is created, so the variable is set
  // before CreateProcessW. An empty Faults passes null, which removes the variable.
  SetEnvironmentVariableW(L"SPANULO_TEST_FAULTS", Faults.empty() ? nullptr : Widen(Faults).c_str());
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  // A negative ShowCommand leaves the flag out, and the program starts with the system's default.
  if (ShowCommand >= 0) {
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = static_cast<WORD>(ShowCommand);
  }
  const HANDLE errors = CaptureErrors ? NewErrorsFile(errorsPath_) : nullptr;
  if (errors) {
    // This flag replaces all three standard streams together, so input and output are handed on as
    // they are. The |= keeps a show command set above.
    startup.dwFlags |= STARTF_USESTDHANDLES;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
    startup.hStdError = errors;
  }
  std::wstring path = WindowsPath(ProgramPath());
  // The quotes keep a path with spaces together as one argument. CreateProcessW may write to its
  // command line, so it gets a string of its own that can be changed.
  std::wstring commandLine = L"\"" + path + L"\"";
  const BOOL started =
      CreateProcessW(path.c_str(), commandLine.data(), nullptr, nullptr, errors ? TRUE : FALSE, 0,
                     nullptr, nullptr, &startup, &process_);
  if (errors) CloseHandle(errors); // the program holds its own copy
  // Removed before the failure check, so the faults reach no later child even when this start
  // throws.
  SetEnvironmentVariableW(L"SPANULO_TEST_FAULTS", nullptr);
  if (!started)
    throw std::runtime_error("CreateProcessW failed for " + Narrow(path) + ": error " +
                             std::to_string(GetLastError()));
}

TProgram::~TProgram() {
  if (Running()) {
    // Uses window_ rather than Window(), which would search and wait if no window had been found
    // yet. A program whose window was never asked for gets no WM_CLOSE, just the five seconds to
    // end by itself before it is terminated.
    if (window_ && IsWindow(window_)) PostMessageW(window_, WM_CLOSE, 0, 0);
    if (WaitForSingleObject(process_.hProcess, 5000) != WAIT_OBJECT_0)
      TerminateProcess(process_.hProcess, 99);
  }
  CloseHandle(process_.hThread);
  CloseHandle(process_.hProcess);
  // Comes last because the handle the program inherited does not share deletion.
  if (!errorsPath_.empty()) DeleteFileW(errorsPath_.c_str());
}

std::string TProgram::Errors() const {
  // The program may still hold the file open for writing, so this handle must share writing or the
  // open would fail. Without captured errors the path is empty and the open fails, which gives the
  // placeholder text.
  const HANDLE file = CreateFileW(errorsPath_.c_str(), GENERIC_READ,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return "(the standard error stream was not captured)";
  std::string text;
  char buffer[4'096];
  DWORD read = 0;
  while (ReadFile(file, buffer, sizeof buffer, &read, nullptr) && read > 0)
    text.append(buffer, read);
  CloseHandle(file);
  // The stream is in text mode, which writes each line end as CR LF.
  std::erase(text, '\r');
  return text;
}

// These messages carry a pointer, which the system does not carry across processes for
// them: the data is written into the program's memory, where the pointer leads.
template <class T>
bool TProgram::SendWithData(HWND Target, UINT Message, WPARAM WParam, T& Data, DWORD_PTR& Result) {
  // Data is copied as raw bytes both ways, so T must be a plain struct without pointers of its
  // own.
  void* remote = VirtualAllocEx(process_.hProcess, nullptr, sizeof Data, MEM_COMMIT | MEM_RESERVE,
                                PAGE_READWRITE);
  if (!remote) return false;
  // The chain stops at the first step that fails, and Data is read back only after the message was
  // answered. True means that the round trip worked; what the window answered is in Result.
  const bool sent = WriteProcessMemory(process_.hProcess, remote, &Data, sizeof Data, nullptr) &&
                    SendMessageTimeoutW(Target, Message, WParam, reinterpret_cast<LPARAM>(remote),
                                        SMTO_ABORTIFHUNG, 5000, &Result) &&
                    ReadProcessMemory(process_.hProcess, remote, &Data, sizeof Data, nullptr);
  VirtualFreeEx(process_.hProcess, remote, 0, MEM_RELEASE);
  return sent;
}

bool TProgram::SendDensityChange(int PixelsPerInch, const RECT& Suggested) {
  // A copy, because SendWithData writes the program's version back into what it is given.
  RECT rect = Suggested;
  DWORD_PTR result = 0;
  const auto dpi = static_cast<WORD>(PixelsPerInch);
  // WM_DPICHANGED carries the density twice, horizontal and vertical: 144 goes out as 0x00900090.
  return SendWithData(Window(), WM_DPICHANGED, MAKEWPARAM(dpi, dpi), rect, result);
}

std::optional<SIZE> TProgram::AskScaledSize(int PixelsPerInch) {
  SIZE size{};
  DWORD_PTR answered = FALSE;
  constexpr UINT getScaledSize = 0x02E4; // WM_GETDPISCALEDSIZE, Windows 10 1703 on
  // A zero answer means that the window did not handle the message, so the untouched size is not
  // passed off as its reply.
  if (!SendWithData(Window(), getScaledSize, static_cast<WPARAM>(PixelsPerInch), size, answered) ||
      !answered)
    return std::nullopt;
  return size;
}

std::optional<RECT> TProgram::AskRect(HWND Target, UINT Message) {
  RECT rect{};
  DWORD_PTR answered = FALSE;
  if (!SendWithData(Target, Message, 0, rect, answered) || !answered) return std::nullopt;
  return rect;
}

HWND TProgram::Window() {
  // A search that timed out leaves window_ null, so the next call searches again; a found handle
  // is kept.
  if (!window_) window_ = WaitForWindowOfClass(L"SpanuloForm");
  return window_;
}

bool TProgram::CameToFront() {
  const HWND window = Window();
  // SendInput's keys go to the foreground window, so tests wait for this before they type. With no
  // window the answer is false at once.
  return window && WaitUntil([&] { return GetForegroundWindow() == window; });
}

HWND TProgram::WaitForWindowOfClass(const std::wstring& ClassName,
                                    std::chrono::milliseconds Timeout) {
  TFind find{process_.dwProcessId, ClassName.c_str(), nullptr};
  // Enumerates the windows afresh on each try. Null after the timeout is an ordinary answer, which
  // a test can use to show that no error box came up.
  WaitUntil(
      [&] {
        EnumWindows(FindTopLevel, reinterpret_cast<LPARAM>(&find));
        return find.Found != nullptr;
      },
      Timeout);
  return find.Found;
}

HWND TProgram::Control(TControlName Name) {
  if (controls_.empty()) {
    // Walks the form's direct children in Z order, topmost first, and Control uses the value of
    // Name as the index, so TControlName must list the controls in that order. The count check
    // catches a control added or removed, not two that changed places.
    for (HWND child = GetWindow(Window(), GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
      controls_.push_back(child);
    if (controls_.size() != ControlCount)
      throw std::runtime_error("the form has " + std::to_string(controls_.size()) +
                               " controls, not " + std::to_string(ControlCount));
  }
  return controls_.at(static_cast<std::size_t>(Name));
}

HWND TProgram::FocusedWindow() {
  // GetFocus knows only the windows of the calling thread's own queue, so the focus is asked of
  // the program's window thread. Null means that the call failed or nothing there has the focus.
  GUITHREADINFO info{};
  info.cbSize = sizeof info;
  if (!GetGUIThreadInfo(GetWindowThreadProcessId(Window(), nullptr), &info)) return nullptr;
  return info.hwndFocus;
}

bool TProgram::Running() {
  // A process handle is signalled once the process ends; a timeout of zero asks without waiting.
  return WaitForSingleObject(process_.hProcess, 0) == WAIT_TIMEOUT;
}

DWORD TProgram::ExitCode(std::chrono::milliseconds Timeout) {
  WaitForSingleObject(process_.hProcess, static_cast<DWORD>(Timeout.count()));
  // A program still running after Timeout gives STILL_ACTIVE, which is 259.
  DWORD code = STILL_ACTIVE;
  GetExitCodeProcess(process_.hProcess, &code);
  return code;
}

namespace {
std::chrono::milliseconds& InputPause() {
  static std::chrono::milliseconds pause = 30ms;
  return pause;
}

void Send(std::vector<INPUT> Inputs) {
  // Passing the events in one call keeps other input from coming between them. A smaller count
  // than asked means that some were not inserted.
  if (SendInput(static_cast<UINT>(Inputs.size()), Inputs.data(), sizeof(INPUT)) != Inputs.size())
    throw std::runtime_error("SendInput failed: error " + std::to_string(GetLastError()));
  // The program reads its input queue at its own pace; give it the time a user would.
  std::this_thread::sleep_for(InputPause());
}

INPUT KeyInput(WORD Key, bool Up) {
  INPUT input{};
  input.type = INPUT_KEYBOARD;
  input.ki.wVk = Key;
  input.ki.dwFlags = Up ? KEYEVENTF_KEYUP : 0;
  return input;
}
} // namespace

void SetInputPause(std::chrono::milliseconds Pause) {
  InputPause() = Pause;
}

void ClickAt(HWND Window, POINT Client) {
  ClientToScreen(Window, &Client);
  // The button events carry no position and act where the cursor is, so it has to move first. The
  // click reaches whichever window is on top at that point.
  SetCursorPos(Client.x, Client.y);
  INPUT down{}, up{};
  down.type = up.type = INPUT_MOUSE;
  down.mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
  up.mi.dwFlags = MOUSEEVENTF_LEFTUP;
  Send({down, up});
}

void Click(HWND Window) {
  RECT client{};
  GetClientRect(Window, &client);
  ClickAt(Window, {client.right / 2, client.bottom / 2});
}

void PressKey(WORD Key, bool Shift) {
  if (Shift) return PressChord(VK_SHIFT, Key);
  Send({KeyInput(Key, false), KeyInput(Key, true)});
}

void PressChord(WORD Modifier, WORD Key) {
  // The modifier goes down first and up last, so it is held for both halves of the key's stroke.
  Send({KeyInput(Modifier, false), KeyInput(Key, false), KeyInput(Key, true),
        KeyInput(Modifier, true)});
}

void TypeText(const std::string& Characters) {
  for (char c : Characters) {
    // The key in the low byte, the shift state in the high one; -1 where no key types it.
    const SHORT key = VkKeyScanW(static_cast<wchar_t>(c));
    if (key == -1) throw std::runtime_error(std::string("no key types '") + c + "'");
    // On a US layout, 'A' gives 0x141: key 0x41 with the shift bit 0x100 set.
    PressKey(static_cast<WORD>(key & 0xFF), (key & 0x100) != 0);
  }
}

std::wstring LocaleText(LCTYPE Item) {
  wchar_t text[80] = L"";
  GetLocaleInfoW(LOCALE_USER_DEFAULT, Item, text, 80);
  return text;
}

namespace {

// The fields of a date or time format in the order they stand, by their letter.
std::wstring FieldOrder(const std::wstring& Format, const std::wstring& Letters) {
  // Repeated letters count once, so M/d/yyyy with the letters dMy gives Mdy. Text between
  // apostrophes is literal: in d 'de' MMMM the quoted d is no field.
  std::wstring order;
  bool quoted = false;
  for (wchar_t c : Format) {
    if (c == L'\'') quoted = !quoted;
    if (!quoted && Letters.find(c) != std::wstring::npos && order.find(c) == std::wstring::npos)
      order += c;
  }
  return order;
}

std::string TwoDigits(int Value) {
  char text[8];
  std::snprintf(text, sizeof text, "%02d", Value);
  return text;
}

// Clicks the first field of the picker and types the fields in order, stepping right
// between them, as a user does. The picker refuses a field that would make the date invalid
// or take it out of its range for the moment (the 31st while it still holds a 30-day month,
// January while the year is still 1752), so where the picker does not then show Shown, the
// fields are typed again, as a user who sees the slip does; the earlier pass has by then
// set the fields that had stood in the way.
void TypeFields(HWND Picker, const std::vector<std::string>& Fields, const std::string& Shown) {
  for (int pass = 0; pass < 3; ++pass) {
    // The pass before ended in the last field, so the click brings the typing back to the first
    // one.
    ClickAt(Picker, {6, 10});
    for (std::size_t i = 0; i < Fields.size(); ++i) {
      if (i > 0) PressKey(VK_RIGHT);
      TypeText(Fields[i]);
    }
    // The wait is up to a second per pass. After the third the function returns without a word,
    // and the callers still return the text they meant to set, so a test must read the picker to
    // know what it holds.
    if (WaitUntil([&] { return WindowText(Picker) == Shown; }, 1s)) return;
  }
}
} // namespace

std::string SetPickerDate(HWND Picker, const TDateParts& Date) {
  std::vector<std::string> fields;
  for (wchar_t field : FieldOrder(LocaleText(LOCALE_SSHORTDATE), L"dMy")) {
    if (field == L'd') fields.push_back(TwoDigits(Date.Day));
    if (field == L'M') fields.push_back(TwoDigits(Date.Month));
    // Adding 10000 and dropping the first digit pads the year to four: 1752 becomes 11752 and then
    // 1752, and 33 would become 0033. This holds for years from 0 to 9999.
    if (field == L'y') fields.push_back(std::to_string(Date.Year + 10000).substr(1));
  }
  const std::string shown = ShortDateText(Date);
  TypeFields(Picker, fields, shown);
  return shown;
}

std::string SetPickerTime(HWND Picker, const TTimeParts& Time) {
  const std::wstring format = LocaleText(LOCALE_STIMEFORMAT);
  const bool twelveHours = format.find(L'h') != std::wstring::npos;
  std::vector<std::string> fields;
  for (wchar_t field : FieldOrder(format, L"hHmst")) {
    // A twelve-hour clock has no hour 0: 0 and 12 are both typed as 12, and 15 as 03.
    if (field == L'h') fields.push_back(TwoDigits(Time.Hour % 12 == 0 ? 12 : Time.Hour % 12));
    if (field == L'H') fields.push_back(TwoDigits(Time.Hour));
    if (field == L'm') fields.push_back(TwoDigits(Time.Minute));
    if (field == L's') fields.push_back(TwoDigits(Time.Second));
    // The day half is chosen by the first letter of the locale's own word for it, such as P for PM
    // at hour 15.
    if (field == L't' && twelveHours)
      fields.push_back(
          Narrow(LocaleText(Time.Hour < 12 ? LOCALE_S1159 : LOCALE_S2359)).substr(0, 1));
  }
  const std::string shown = TimeText(Time);
  TypeFields(Picker, fields, shown);
  return shown;
}

std::string ShortDateText(const TDateParts& Date) {
  // Formats with the user's short date format, so the expected text is worked out by the system
  // and not written into a test.
  SYSTEMTIME shown{};
  shown.wYear = static_cast<WORD>(Date.Year);
  shown.wMonth = Date.Month;
  shown.wDay = Date.Day;
  wchar_t text[80] = L"";
  GetDateFormatW(LOCALE_USER_DEFAULT, DATE_SHORTDATE, &shown, nullptr, text, 80);
  return Narrow(text);
}

std::string TimeText(const TTimeParts& Time) {
  SYSTEMTIME shown{};
  shown.wHour = Time.Hour;
  shown.wMinute = Time.Minute;
  shown.wSecond = Time.Second;
  wchar_t text[80] = L"";
  // No flags and no format string mean the user's own time format; the date members stay zero
  // because only the time is used.
  GetTimeFormatW(LOCALE_USER_DEFAULT, 0, &shown, nullptr, text, 80);
  return Narrow(text);
}

namespace {
// The numbers in a picker's text, in the order they stand.
std::vector<int> NumbersIn(const std::string& Text) {
  std::vector<int> numbers;
  bool inNumber = false;
  for (char c : Text) {
    const bool digit = c >= '0' && c <= '9';
    // A digit after anything else starts a new number, so any separator will do: 6/16/2000 gives
    // 6, 16 and 2000.
    if (digit && !inNumber) numbers.push_back(0);
    if (digit) numbers.back() = numbers.back() * 10 + (c - '0');
    inNumber = digit;
  }
  return numbers;
}
} // namespace

std::optional<TDateParts> ShownDate(const std::string& Text) {
  const std::wstring order = FieldOrder(LocaleText(LOCALE_SSHORTDATE), L"dMy");
  const std::vector<int> numbers = NumbersIn(Text);
  // Numbers are matched to fields by position, so the counts must agree. A month shown as a name
  // leaves one number short, and the answer is empty.
  if (numbers.size() != order.size()) return {};
  TDateParts date{};
  for (std::size_t i = 0; i < order.size(); ++i) {
    if (order[i] == L'd') date.Day = static_cast<std::uint16_t>(numbers[i]);
    if (order[i] == L'M') date.Month = static_cast<std::uint16_t>(numbers[i]);
    if (order[i] == L'y') date.Year = numbers[i];
  }
  return date;
}

std::optional<TTimeParts> ShownTime(const std::string& Text) {
  const std::wstring format = LocaleText(LOCALE_STIMEFORMAT);
  // The letter t is left out, unlike in SetPickerTime, because the AM or PM mark gives no number
  // and would upset the count.
  const std::wstring order = FieldOrder(format, L"hHms");
  const std::vector<int> numbers = NumbersIn(Text);
  if (numbers.size() != order.size()) return {};
  const bool twelveHours = format.find(L'h') != std::wstring::npos;
  const bool afternoon = Text.find(Narrow(LocaleText(LOCALE_S2359))) != std::string::npos;
  TTimeParts time{};
  for (std::size_t i = 0; i < order.size(); ++i) {
    const auto number = static_cast<std::uint16_t>(numbers[i]);
    // The remainder turns 12 into 0 before the afternoon's 12 is added: 12 AM gives 0, 12 PM gives
    // 12 and 3 PM gives 15.
    if (order[i] == L'h' || order[i] == L'H')
      time.Hour =
          twelveHours ? static_cast<std::uint16_t>(number % 12 + (afternoon ? 12 : 0)) : number;
    if (order[i] == L'm') time.Minute = number;
    if (order[i] == L's') time.Second = number;
  }
  return time;
}

} // namespace Driver
