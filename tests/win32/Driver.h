// Drives Spanulo.test.exe from outside, as a user does: a separate process, real mouse
// clicks and key presses through the system's input queue, and what the windows show read
// back from them.
#pragma once

#include "DateTime.h"

#include <windows.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Driver {

using namespace std::chrono_literals;

// The controls of the main form, in the order the form creates them: the six that take
// the focus in tab order, then the labels as the description lists them.
enum class TControlName {
  DateTimePicker1,
  DateTimePicker2,
  DateTimePicker3,
  DateTimePicker4,
  Button1,
  Button2,
  Label1,
  lblDays,
  Label2,
  lblHours,
  Label4,
  lblMinutes,
  Label6,
  lblSeconds,
  Label8,
  lblMilliseconds,
};
inline constexpr int ControlCount = 16;

std::wstring Widen(const std::string& Text);
std::string Narrow(const std::wstring& Text);
std::string WindowText(HWND Window);
std::string ClassOf(HWND Window);

// Sizes and places as the windows report them: the client area's width and height, and a
// control's bounds in its form's client area.
std::pair<LONG, LONG> ClientSize(HWND Window);
RECT BoundsOnForm(HWND Control);
// The smallest rectangle, in the window's own coordinates, that holds every pixel of the
// window on the screen that is not Background: where its text is drawn. Empty when none is.
RECT InkBounds(HWND Window, COLORREF Background);
// Whether any pixel of the window on the screen is of Color.
bool ShowsColor(HWND Window, COLORREF Color);

// Polls Condition until it holds or Timeout passes; true when it held.
bool WaitUntil(const std::function<bool()>& Condition, std::chrono::milliseconds Timeout = 5s);

// The test build of the program that TProgram starts.
void SetProgramPath(const std::string& Path);

class TProgram {
public:
  // Starts the program with the given test faults (comma-separated, may be empty) and the
  // given start-up show command (-1: none given). With CaptureErrors, what the program
  // writes to its standard error stream is kept for Errors().
  explicit TProgram(const std::string& Faults = "", int ShowCommand = -1,
                    bool CaptureErrors = false);
  TProgram(const TProgram&) = delete;
  TProgram& operator=(const TProgram&) = delete;
  ~TProgram();

  // The main form's window, once it is shown; null when none came.
  HWND Window();
  // Whether the main window is, or within a few seconds becomes, the foreground window.
  bool CameToFront();
  HWND Control(TControlName Name);
  std::string Text(TControlName Name) { return WindowText(Control(Name)); }
  // A shown top-level window of the process with the given class; null when none came
  // within the timeout.
  HWND WaitForWindowOfClass(const std::wstring& ClassName, std::chrono::milliseconds Timeout = 5s);
  HWND FocusedWindow();
  bool Running();
  // Waits for the process to end; its exit code, or STILL_ACTIVE after the timeout.
  DWORD ExitCode(std::chrono::milliseconds Timeout = 10s);
  // What the program has written to its standard error stream, when that was captured,
  // its lines ending in '\n'.
  std::string Errors() const;
  DWORD ProcessId() const noexcept { return process_.dwProcessId; }
  // For questions about the process's resources; the driver keeps ownership.
  HANDLE ProcessHandle() const noexcept { return process_.hProcess; }
  // Tells the main window, as the system does when it reaches a monitor of another density,
  // that its density is now PixelsPerInch and where it may go; true once it was handled.
  bool SendDensityChange(int PixelsPerInch, const RECT& Suggested);
  // Asks the main window, as Windows 10 1703 and later do before a change of density, what
  // size it will have at PixelsPerInch; none where it did not answer.
  std::optional<SIZE> AskScaledSize(int PixelsPerInch);
  // Sends Message to a window of the program, which answers with a rectangle it fills in
  // (MCM_GETMINREQRECT); none where it did not answer.
  std::optional<RECT> AskRect(HWND Window, UINT Message);

private:
  // Sends Message to Target with a pointer to a copy of Data in the program's memory, and
  // reads the copy back into Data; false where it could not be sent, else Result is the answer.
  template <class T>
  bool SendWithData(HWND Target, UINT Message, WPARAM WParam, T& Data, DWORD_PTR& Result);

  PROCESS_INFORMATION process_{};
  std::wstring errorsPath_;
  HWND window_ = nullptr;
  std::vector<HWND> controls_;
};

// Input as a user gives it, to whatever window is under the cursor or has the focus.
// After each input the driver pauses for the program to take it in, 30 ms unless set.
void SetInputPause(std::chrono::milliseconds Pause);
void ClickAt(HWND Window, POINT Client);
void Click(HWND Window); // in the middle
void PressKey(WORD Key, bool Shift = false);
void PressChord(WORD Modifier, WORD Key); // Key pressed while Modifier (VK_CONTROL, ...) is held
void TypeText(const std::string& Characters); // Shift held where the keyboard needs it

// One of the user's regional settings (LOCALE_SSHORTDATE, ...), as this process has it.
std::wstring LocaleText(LCTYPE Item);

// A date and a time of day as the user's formats show them, and so as the pickers do.
std::string ShortDateText(const TDateParts& Date);
std::string TimeText(const TTimeParts& Time);
// What a picker's text stands for, read in the user's formats; none where it does not read.
std::optional<TDateParts> ShownDate(const std::string& Text);
std::optional<TTimeParts> ShownTime(const std::string& Text);

// Sets a picker of the program to a date or a time of day by clicking into its first field
// and typing each field, in the order the user's formats put them, again where the picker
// refused a field on the way. Returns the text the picker must then show.
std::string SetPickerDate(HWND Picker, const TDateParts& Date);
std::string SetPickerTime(HWND Picker, const TTimeParts& Time);

} // namespace Driver
