// The Windows program on its real controls, worked from outside as a user works it.
#include "Driver.h"
#include "Scenarios.h"

#include <gtest/gtest.h>

#include <commctrl.h>

#include <algorithm>
#include <cstdio>
#include <initializer_list>
#include <string>
#include <thread>
#include <utility>
#include <vector>

using namespace Driver;
using enum TControlName;

namespace {

constexpr TControlName TabOrder[] = {DateTimePicker1, DateTimePicker2, DateTimePicker3,
                                     DateTimePicker4, Button1,         Button2};
constexpr TControlName Results[] = {lblDays, lblHours, lblMinutes, lblSeconds, lblMilliseconds};

// What a negative check waits for before it looks: longer than the program takes to answer
// a key or a click.
constexpr auto QuietSpell = 400ms;

class SpanuloTest : public testing::Test {
protected:
  // A user starts working once the window is up and in front; input sent before that
  // would go to whichever window had the keyboard then.
  void SetUp() override {
    ASSERT_TRUE(program.Window()) << "the main window did not appear";
    ASSERT_TRUE(program.CameToFront()) << "the main window did not come to the front";
  }

  HWND Control(TControlName Name) { return program.Control(Name); }

  void SetDate(TControlName Picker, const TDateParts& Date) {
    const std::string shown = SetPickerDate(Control(Picker), Date);
    ASSERT_TRUE(Shows(Picker, shown)) << "the picker shows " << program.Text(Picker);
  }

  void SetTime(TControlName Picker, const TTimeParts& Time) {
    const std::string shown = SetPickerTime(Control(Picker), Time);
    ASSERT_TRUE(Shows(Picker, shown)) << "the picker shows " << program.Text(Picker);
  }

  bool Shows(TControlName Name, const std::string& Text) {
    return WaitUntil([&] { return program.Text(Name) == Text; });
  }

  void ExpectStillShows(TControlName Name, const std::string& Text) {
    std::this_thread::sleep_for(QuietSpell);
    EXPECT_EQ(program.Text(Name), Text);
  }

  bool FocusOn(TControlName Name) {
    return WaitUntil([&] { return program.FocusedWindow() == Control(Name); }, 2s);
  }

  TProgram program;
};

// A scenario's name as a test's: words joined by underscores.
template <class TScenario> std::string ScenarioName(const testing::TestParamInfo<TScenario>& Info) {
  std::string name(Info.param.Name);
  std::replace(name.begin(), name.end(), ' ', '_');
  return name;
}

LONG Style(HWND Window) {
  return GetWindowLongW(Window, GWL_STYLE);
}

std::string DialogText(HWND Box) {
  return WindowText(GetDlgItem(Box, 0xFFFF)); // a message box's text control
}

// Clicks the box's OK once it is up and in front; true when the box then went. Under a
// heavy load Wine now and then loses a click that comes the moment a box appears, so a
// click that changed nothing is given again, as a user would.
bool DismissWithOk(HWND Box) {
  WaitUntil([&] { return GetForegroundWindow() == Box; });
  for (int attempt = 0; attempt < 3; ++attempt) {
    Click(GetDlgItem(Box, IDOK));
    if (WaitUntil([&] { return !IsWindow(Box); }, 1500ms)) return true;
  }
  return false;
}

} // namespace

// ---------------------------------------------------------------------------------------
// Start-up, and the results of both groups

TEST_F(SpanuloTest, StartsWithItsValuesAndEveryResultStaysZero) {
  EXPECT_EQ(program.Text(DateTimePicker1), ShortDateText(Scenarios::StartDate));
  EXPECT_EQ(program.Text(DateTimePicker2), ShortDateText(Scenarios::StartDate));
  EXPECT_EQ(program.Text(DateTimePicker3), TimeText(Scenarios::StartTime));
  EXPECT_EQ(program.Text(DateTimePicker4), TimeText(Scenarios::StartTime));
  // Each press is handled, and announces its results, before they are read.
  TLiveRegionWatch announcements(program.ProcessId());
  EXPECT_EQ(PressButton(Control(Button1), Control(lblDays), announcements), TPress::Handled);
  EXPECT_EQ(PressButton(Control(Button2), Control(lblMilliseconds), announcements),
            TPress::Handled);
  for (TControlName result : Results)
    EXPECT_EQ(program.Text(result), "0");
}

class DateCaseTest : public SpanuloTest,
                     public testing::WithParamInterface<Scenarios::TDateCase> {};

TEST_P(DateCaseTest, UpperButtonShowsTheDaysBetween) {
  const Scenarios::TDateCase& scenario = GetParam();
  SetDate(DateTimePicker1, scenario.First);
  SetDate(DateTimePicker2, scenario.Second);
  Click(Control(Button1));
  EXPECT_TRUE(Shows(lblDays, std::string(scenario.Days))) << program.Text(lblDays);
}

INSTANTIATE_TEST_SUITE_P(Scenarios, DateCaseTest, testing::ValuesIn(Scenarios::DateCases),
                         ScenarioName<Scenarios::TDateCase>);

class TimeCaseTest : public SpanuloTest,
                     public testing::WithParamInterface<Scenarios::TTimeCase> {};

TEST_P(TimeCaseTest, LowerButtonShowsHoursMinutesSecondsAndMilliseconds) {
  const Scenarios::TTimeCase& scenario = GetParam();
  SetTime(DateTimePicker3, scenario.First);
  SetTime(DateTimePicker4, scenario.Second);
  Click(Control(Button2));
  EXPECT_TRUE(Shows(lblMilliseconds, std::string(scenario.Milliseconds)))
      << program.Text(lblMilliseconds);
  EXPECT_EQ(program.Text(lblHours), scenario.Hours);
  EXPECT_EQ(program.Text(lblMinutes), scenario.Minutes);
  EXPECT_EQ(program.Text(lblSeconds), scenario.Seconds);
}

INSTANTIATE_TEST_SUITE_P(Scenarios, TimeCaseTest, testing::ValuesIn(Scenarios::TimeCases),
                         ScenarioName<Scenarios::TTimeCase>);

TEST_F(SpanuloTest, EachButtonRewritesOnlyItsOwnResults) {
  const auto& dates = Scenarios::DateCases[0];
  const auto& times = Scenarios::TimeCases[1];
  SetDate(DateTimePicker1, dates.First);
  SetTime(DateTimePicker3, times.First);
  SetTime(DateTimePicker4, times.Second);
  Click(Control(Button2));
  ASSERT_TRUE(Shows(lblHours, std::string(times.Hours)));
  ExpectStillShows(lblDays, "0");

  // Changing a picker recalculates nothing; the upper button leaves the lower results be.
  SetTime(DateTimePicker4, times.First);
  Click(Control(Button1));
  ASSERT_TRUE(Shows(lblDays, std::string(dates.Days)));
  EXPECT_EQ(program.Text(lblHours), times.Hours);
  EXPECT_EQ(program.Text(lblMinutes), times.Minutes);
  EXPECT_EQ(program.Text(lblSeconds), times.Seconds);
  EXPECT_EQ(program.Text(lblMilliseconds), times.Milliseconds);
}

// ---------------------------------------------------------------------------------------
// The keyboard

TEST_F(SpanuloTest, FocusStartsOnTheFirstPickerAndTabFollowsTheTabOrder) {
  ASSERT_TRUE(FocusOn(DateTimePicker1)) << ClassOf(program.FocusedWindow());
  for (std::size_t step = 1; step <= std::size(TabOrder); ++step) {
    PressKey(VK_TAB);
    EXPECT_TRUE(FocusOn(TabOrder[step % std::size(TabOrder)])) << "after " << step << " Tab";
  }
  for (std::size_t step = 1; step <= std::size(TabOrder); ++step) {
    PressKey(VK_TAB, true);
    EXPECT_TRUE(FocusOn(TabOrder[std::size(TabOrder) - step])) << "after " << step << " Shift+Tab";
  }
}

class KeyOnButtonTest : public SpanuloTest, public testing::WithParamInterface<WORD> {};

TEST_P(KeyOnButtonTest, PressesTheFocusedButton) {
  SetDate(DateTimePicker1, Scenarios::DateCases[0].First);
  for (int step = 0; step < 4; ++step)
    PressKey(VK_TAB);
  ASSERT_TRUE(FocusOn(Button1));
  PressKey(GetParam());
  EXPECT_TRUE(Shows(lblDays, std::string(Scenarios::DateCases[0].Days)));
}

INSTANTIATE_TEST_SUITE_P(Keys, KeyOnButtonTest, testing::Values(VK_RETURN, VK_SPACE),
                         [](const auto& Info) {
                           return std::string(Info.param == VK_RETURN ? "Enter" : "Space");
                         });

TEST_F(SpanuloTest, EnterOnAPickerPressesNothing) {
  SetDate(DateTimePicker1, Scenarios::DateCases[0].First);
  ASSERT_TRUE(FocusOn(DateTimePicker1));
  PressKey(VK_RETURN);
  ExpectStillShows(lblDays, "0");
  // Nor after a button has had the focus and the user clicked back into the picker.
  for (int step = 0; step < 4; ++step)
    PressKey(VK_TAB);
  ASSERT_TRUE(FocusOn(Button1));
  ClickAt(Control(DateTimePicker1), {6, 10});
  ASSERT_TRUE(FocusOn(DateTimePicker1));
  PressKey(VK_RETURN);
  ExpectStillShows(lblDays, "0");
  Click(Control(Button1)); // the same state does give a result once the button is pressed
  EXPECT_TRUE(Shows(lblDays, std::string(Scenarios::DateCases[0].Days)));
}

TEST_F(SpanuloTest, EscapePressesNothingAndClosesNothing) {
  SetDate(DateTimePicker1, Scenarios::DateCases[0].First);
  PressKey(VK_ESCAPE); // on a picker
  for (int step = 0; step < 4; ++step)
    PressKey(VK_TAB);
  ASSERT_TRUE(FocusOn(Button1));
  PressKey(VK_ESCAPE); // on a button
  // What the dialog keys send for Esc and Enter, sent bare: no control, so no press either.
  PostMessageW(program.Window(), WM_COMMAND, IDCANCEL, 0);
  PostMessageW(program.Window(), WM_COMMAND, IDOK, 0);
  ExpectStillShows(lblDays, "0");
  EXPECT_TRUE(program.Running());
  EXPECT_TRUE(IsWindowVisible(program.Window()));
  PressKey(VK_RETURN);
  EXPECT_TRUE(Shows(lblDays, std::string(Scenarios::DateCases[0].Days)));
}

// ---------------------------------------------------------------------------------------
// The window

TEST_F(SpanuloTest, IsAFixedDialogCentredOnTheScreenWithItsLayout) {
  const HWND window = program.Window();
  EXPECT_EQ(WindowText(window), "Spanulo");
  EXPECT_EQ(ClientSize(window), std::make_pair(330L, 279L));
  const LONG style = Style(window);
  EXPECT_EQ(style & (WS_CAPTION | WS_SYSMENU), WS_CAPTION | WS_SYSMENU);
  EXPECT_EQ(style & (WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX), 0);
  EXPECT_TRUE(GetWindowLongW(window, GWL_EXSTYLE) & WS_EX_DLGMODALFRAME);

  // Centred on the work area of the monitor it started on.
  RECT outer{};
  GetWindowRect(window, &outer);
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  ASSERT_TRUE(GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &monitor));
  const RECT area = monitor.rcWork;
  EXPECT_EQ(outer.left,
            area.left + std::max(0L, (area.right - area.left - (outer.right - outer.left)) / 2));
  EXPECT_EQ(outer.top,
            area.top + std::max(0L, (area.bottom - area.top - (outer.bottom - outer.top)) / 2));

  const RECT button = BoundsOnForm(Control(Button2));
  EXPECT_EQ(button.left, 240);
  EXPECT_EQ(button.top, 120);
  EXPECT_EQ(button.right - button.left, 75);
}

TEST_F(SpanuloTest, ControlsAreTheCommonControlsTheFormAsksFor) {
  for (TControlName picker : {DateTimePicker1, DateTimePicker2, DateTimePicker3, DateTimePicker4})
    EXPECT_EQ(ClassOf(Control(picker)), "SysDateTimePick32");
  // No check box, no typed-in text, the calendar aligned left; the time with up-down arrows.
  const LONG never = DTS_SHOWNONE | DTS_APPCANPARSE | DTS_RIGHTALIGN;
  for (TControlName date : {DateTimePicker1, DateTimePicker2}) {
    EXPECT_EQ(Style(Control(date)) & (never | DTS_TIMEFORMAT | DTS_LONGDATEFORMAT), 0);
  }
  for (TControlName time : {DateTimePicker3, DateTimePicker4}) {
    EXPECT_EQ(Style(Control(time)) & DTS_TIMEFORMAT, DTS_TIMEFORMAT);
    EXPECT_EQ(Style(Control(time)) & never, 0);
  }
  for (TControlName button : {Button1, Button2}) {
    EXPECT_EQ(ClassOf(Control(button)), "Button");
    EXPECT_EQ(WindowText(Control(button)), "Calculate");
    // Neither is the default button while the focus is elsewhere.
    EXPECT_EQ(Style(Control(button)) & BS_TYPEMASK, BS_PUSHBUTTON);
  }
  EXPECT_EQ(WindowText(Control(Label1)), "Days between:");
  EXPECT_EQ(WindowText(Control(Label8)), "Milliseconds");
}

class ShowCommandTest : public testing::TestWithParam<int> {};

TEST_P(ShowCommandTest, StartsAsTheShowCommandAsks) {
  TProgram program("", GetParam());
  const HWND window = program.Window();
  ASSERT_TRUE(window);
  EXPECT_TRUE(WaitUntil([&] { return IsZoomed(window) == (GetParam() == SW_SHOWMAXIMIZED); }));
  EXPECT_TRUE(WaitUntil([&] { return IsIconic(window) == (GetParam() == SW_SHOWMINNOACTIVE); }));
}

INSTANTIATE_TEST_SUITE_P(Commands, ShowCommandTest,
                         testing::Values(SW_SHOWNORMAL, SW_SHOWMAXIMIZED, SW_SHOWMINNOACTIVE),
                         [](const auto& Info) {
                           switch (Info.param) {
                           case SW_SHOWMAXIMIZED:
                             return std::string("Maximized");
                           case SW_SHOWMINNOACTIVE:
                             return std::string("MinimizedNotActivated");
                           }
                           return std::string("Normal");
                         });

// The window closed as a window manager or the taskbar closes it, and with Alt+F4.
class CloseTest : public SpanuloTest, public testing::WithParamInterface<bool> {};

TEST_P(CloseTest, EndsTheProgramWithExitCodeZero) {
  if (GetParam()) {
    PostMessageW(program.Window(), WM_CLOSE, 0, 0);
  } else {
    INPUT keys[4] = {};
    for (INPUT& key : keys)
      key.type = INPUT_KEYBOARD;
    keys[0].ki.wVk = keys[3].ki.wVk = VK_MENU;
    keys[1].ki.wVk = keys[2].ki.wVk = VK_F4;
    keys[2].ki.dwFlags = keys[3].ki.dwFlags = KEYEVENTF_KEYUP;
    ASSERT_EQ(SendInput(4, keys, sizeof(INPUT)), 4u);
  }
  EXPECT_EQ(program.ExitCode(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Ways, CloseTest, testing::Bool(), [](const auto& Info) {
  return std::string(Info.param ? "CloseMessage" : "AltF4");
});

// ---------------------------------------------------------------------------------------
// Errors

TEST(ErrorTest, AFailingHandlerIsShownAndTheProgramCarriesOn) {
  TProgram program("label-text");
  ASSERT_TRUE(program.Window());
  ASSERT_TRUE(program.CameToFront());
  for (TControlName button : {Button1, Button2}) {
    Click(program.Control(button));
    const HWND box = program.WaitForWindowOfClass(L"#32770");
    ASSERT_TRUE(box) << "no error box after a click on the button";
    EXPECT_EQ(WindowText(box), "Spanulo");
    const std::string text = DialogText(box);
    EXPECT_EQ(text.rfind("SetWindowTextW failed for lbl", 0), 0u) << text;
    EXPECT_EQ(text.back(), '.') << text;
    EXPECT_TRUE(DismissWithOk(box)) << "OK left the box open";
    EXPECT_TRUE(program.Running());
  }
}

// A colour scheme of the user's, "Control Panel\Colors" in the registry, for as long as
// the object lives: programs started meanwhile take its colours.
class TColorScheme {
public:
  TColorScheme(std::initializer_list<std::pair<const wchar_t*, COLORREF>> Colors) {
    RegCreateKeyExW(HKEY_CURRENT_USER, L"Control Panel\\Colors", 0, nullptr, 0, KEY_ALL_ACCESS,
                    nullptr, &key_, nullptr);
    for (const auto& [name, color] : Colors) {
      wchar_t old[32] = L"";
      DWORD size = sizeof old;
      const bool had =
          RegGetValueW(key_, nullptr, name, RRF_RT_REG_SZ, nullptr, old, &size) == ERROR_SUCCESS;
      saved_.push_back({name, had ? std::wstring(old) : std::wstring()});
      Write(name, std::to_wstring(GetRValue(color)) + L' ' + std::to_wstring(GetGValue(color)) +
                      L' ' + std::to_wstring(GetBValue(color)));
    }
  }
  TColorScheme(const TColorScheme&) = delete;
  TColorScheme& operator=(const TColorScheme&) = delete;
  ~TColorScheme() {
    for (const auto& [name, old] : saved_)
      old.empty() ? RegDeleteValueW(key_, name.c_str()) : Write(name, old);
    RegCloseKey(key_);
  }

private:
  LSTATUS Write(const std::wstring& Name, const std::wstring& Value) {
    return RegSetValueExW(key_, Name.c_str(), 0, REG_SZ,
                          reinterpret_cast<const BYTE*>(Value.c_str()),
                          static_cast<DWORD>((Value.size() + 1) * sizeof(wchar_t)));
  }

  HKEY key_ = nullptr;
  std::vector<std::pair<std::wstring, std::wstring>> saved_;
};

// A scheme whose window text and button text differ tells which the labels are drawn in: in
// window text, where there is no high contrast, on the button face. Told that the colours
// changed, the program passes it on to every control and carries on. (Wine keeps high
// contrast off whatever is asked, and a running program keeps the colours it started with:
// the pair under high contrast, button text, and the colours followed as they change can be
// seen on Windows only.)
TEST(ColorTest, LabelsAreDrawnInTheSchemesWindowText) {
  const COLORREF windowText = RGB(0xB0, 0x20, 0x20), buttonText = RGB(0x20, 0x20, 0xB0);
  const TColorScheme scheme({{L"WindowText", windowText}, {L"ButtonText", buttonText}});
  TProgram program;
  ASSERT_TRUE(program.Window());
  const HWND label = program.Control(Label1);
  EXPECT_TRUE(WaitUntil([&] { return ShowsColor(label, windowText); }))
      << "the label is not drawn in the scheme's window text";
  EXPECT_FALSE(ShowsColor(label, buttonText));
  SendMessageW(program.Window(), WM_SYSCOLORCHANGE, 0, 0);
  EXPECT_TRUE(WaitUntil([&] { return ShowsColor(label, windowText); }));
  EXPECT_TRUE(program.Running());
}

struct TStartupFault {
  const char* Fault;
  const char* ErrorClass;
  const char* Message; // the start of it
};

class StartupFaultTest : public testing::TestWithParam<TStartupFault> {};

TEST_P(StartupFaultTest, ShowsTheLastResortBoxAndExitsWithOne) {
  TProgram program(GetParam().Fault);
  const HWND box = program.WaitForWindowOfClass(L"#32770");
  ASSERT_TRUE(box) << "no error box";
  EXPECT_EQ(WindowText(box), "Application Error");
  const std::string text = DialogText(box);
  const std::string head =
      std::string("Exception ") + GetParam().ErrorClass + " in module Spanulo.test.exe at ";
  EXPECT_EQ(text.rfind(head, 0), 0u) << text;
  EXPECT_NE(text.find(std::string("\n") + GetParam().Message), std::string::npos) << text;
  EXPECT_EQ(text.back(), '.') << text;
  // The form failed while it was made: its window never came to be shown.
  EXPECT_FALSE(program.WaitForWindowOfClass(L"SpanuloForm", 0ms)) << "the main window was shown";
  EXPECT_TRUE(DismissWithOk(box)) << "OK left the box open";
  EXPECT_EQ(program.ExitCode(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, StartupFaultTest,
    testing::Values(TStartupFault{"bad-form", "EReadError", ""},
                    // A callback of the system's that fails returns
                    // its failure, and the error comes out on our side.
                    TStartupFault{"font-callback", "EOutOfMemory", "Out of memory"},
                    TStartupFault{"picker-class", "EOSError",
                                  "CreateWindowExW failed for DateTimePicker1 (error "}),
    [](const auto& Info) {
      std::string name = Info.param.Fault;
      std::replace(name.begin(), name.end(), '-', '_');
      return name;
    });

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  if (argc < 2) {
    std::fprintf(stderr, "usage: win32_ui_tests <path of Spanulo.test.exe> [gtest options]\n");
    return 2;
  }
  SetProgramPath(argv[1]);
  return RUN_ALL_TESTS();
}
