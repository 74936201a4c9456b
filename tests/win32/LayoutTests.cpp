// The layout on screens of other densities and with other fonts: the program started in Wine
// prefixes of several densities and in one without Wine's own fonts, and its window told
// that it has reached a monitor of another density.
#include "Driver.h"

#include <gtest/gtest.h>

#include <commctrl.h>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>
#include <thread>

using namespace Driver;
using enum TControlName;

namespace {

// Where the description places each control, for 96 pixels per inch and a line of text 13
// pixels high. A label has no width or height of its own: it is as large as its text.
struct TPlaced {
  const char* Name;
  TControlName Control;
  int Left, Top, Width, Height;
};
constexpr TPlaced Designed[] = {
    {"DateTimePicker1", DateTimePicker1, 28, 20, 186, 21},
    {"DateTimePicker2", DateTimePicker2, 28, 52, 186, 21},
    {"DateTimePicker3", DateTimePicker3, 28, 120, 186, 21},
    {"DateTimePicker4", DateTimePicker4, 28, 148, 186, 21},
    {"Button1", Button1, 240, 20, 75, 25},
    {"Button2", Button2, 240, 120, 75, 25},
    {"Label1", Label1, 32, 88, 0, 0},
    {"lblDays", lblDays, 112, 88, 0, 0},
    {"Label2", Label2, 32, 188, 0, 0},
    {"lblHours", lblHours, 100, 188, 0, 0},
    {"Label4", Label4, 32, 208, 0, 0},
    {"lblMinutes", lblMinutes, 100, 208, 0, 0},
    {"Label6", Label6, 32, 228, 0, 0},
    {"lblSeconds", lblSeconds, 100, 228, 0, 0},
    {"Label8", Label8, 32, 248, 0, 0},
    {"lblMilliseconds", lblMilliseconds, 100, 248, 0, 0},
};
constexpr int DesignedDensity = 96, DesignedTextHeight = 13, DesignedFontHeight = 11;
constexpr int DesignedClientWidth = 330, DesignedClientHeight = 279;

struct TCaptioned {
  const char* Caption;
  TControlName Label, Result;
};
constexpr TCaptioned CaptionsAndResults[] = {{"Days between:", Label1, lblDays},
                                             {"Hours", Label2, lblHours},
                                             {"Minutes", Label4, lblMinutes},
                                             {"Seconds", Label6, lblSeconds},
                                             {"Milliseconds", Label8, lblMilliseconds}};

// The density the prefix gives every program in it, this driver's included.
int ScreenDensity() {
  const HDC screen = GetDC(nullptr);
  const int density = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(nullptr, screen);
  return density;
}

int TextHeightOf(TProgram& Program) {
  const RECT label = BoundsOnForm(Program.Control(Label1));
  return label.bottom - label.top;
}

// Where the text of a control is drawn, in the form's client area, once the form and the
// control have painted what they had to and the screen holds still.
RECT DrawnText(HWND Control) {
  WaitUntil([&] {
    return !GetUpdateRect(GetParent(Control), nullptr, FALSE) &&
           !GetUpdateRect(Control, nullptr, FALSE);
  });
  RECT ink{}, before{};
  WaitUntil([&] {
    before = ink;
    std::this_thread::sleep_for(30ms);
    ink = InkBounds(Control, GetSysColor(COLOR_BTNFACE));
    return ink.right > ink.left && EqualRect(&ink, &before);
  });
  const RECT bounds = BoundsOnForm(Control);
  OffsetRect(&ink, bounds.left, bounds.top);
  return ink;
}

// What a user reads: each caption's text ends before its result's begins, and is drawn in
// the font of the density: from the top of "b" to the foot of "y" about as high as the
// font's characters are, give or take a face's proportions.
void ExpectCaptionsClearOfResults(TProgram& Program, int Density) {
  for (const TCaptioned& captioned : CaptionsAndResults) {
    const RECT label = BoundsOnForm(Program.Control(captioned.Label));
    const RECT result = BoundsOnForm(Program.Control(captioned.Result));
    EXPECT_LT(label.right, result.left) << '"' << captioned.Caption << "\" runs into its result";
    const RECT labelInk = DrawnText(Program.Control(captioned.Label));
    EXPECT_LT(labelInk.right, DrawnText(Program.Control(captioned.Result)).left)
        << '"' << captioned.Caption << "\" is drawn into its result";
  }
  const RECT ink = DrawnText(Program.Control(Label1));
  const int fontHeight = MulDiv(DesignedFontHeight, Density, DesignedDensity);
  EXPECT_NEAR(ink.bottom - ink.top, fontHeight, 1 + fontHeight / 8.0)
      << "\"Days between:\" is not drawn in the font of " << Density << " dpi";
}

// At the density the layout was made for, the layout stands as it was made, whatever the
// font. At any other, the text height follows the density (13 pixels at 96 dpi, give or take
// a face's leading) and every position and size the text height.
// The frame of the main window as the system draws it at Density (Windows 10 1607 and
// later say; Wine says so as well).
SIZE FrameAt(HWND Window, int Density) {
  using TAdjustForDensity = BOOL(WINAPI*)(RECT*, DWORD, BOOL, DWORD, UINT);
  const auto adjust = reinterpret_cast<TAdjustForDensity>(reinterpret_cast<void (*)()>(
      GetProcAddress(GetModuleHandleW(L"user32.dll"), "AdjustWindowRectExForDpi")));
  RECT rect{};
  if (adjust)
    adjust(&rect, static_cast<DWORD>(GetWindowLongW(Window, GWL_STYLE)), FALSE,
           static_cast<DWORD>(GetWindowLongW(Window, GWL_EXSTYLE)), static_cast<UINT>(Density));
  return {rect.right - rect.left, rect.bottom - rect.top};
}

// With Answered, the size the window said it would have at Density: the client area must
// be the layout's once the frame the system draws there is taken off it. (Wine draws every
// frame at the prefix's density, so the client area the window then has is not that.)
void ExpectLayoutAt(TProgram& Program, int Density, std::optional<SIZE> Answered = {}) {
  const int textHeight = TextHeightOf(Program);
  EXPECT_NEAR(textHeight, double(DesignedTextHeight) * Density / DesignedDensity, 1.5)
      << "the text height does not follow " << Density << " dpi";
  const auto scaled = [&](int Length) -> LONG {
    return Density == DesignedDensity ? Length : MulDiv(Length, textHeight, DesignedTextHeight);
  };
  const auto client = std::make_pair(scaled(DesignedClientWidth), scaled(DesignedClientHeight));
  if (Answered) {
    const SIZE frame = FrameAt(Program.Window(), Density);
    EXPECT_EQ(std::make_pair(Answered->cx - frame.cx, Answered->cy - frame.cy), client)
        << "the size the window said it would have is not the layout's";
  } else {
    EXPECT_EQ(ClientSize(Program.Window()), client);
  }
  for (const TPlaced& placed : Designed) {
    const RECT bounds = BoundsOnForm(Program.Control(placed.Control));
    EXPECT_EQ(bounds.left, scaled(placed.Left)) << placed.Name;
    EXPECT_EQ(bounds.top, scaled(placed.Top)) << placed.Name;
    if (placed.Width == 0) {
      EXPECT_EQ(bounds.bottom - bounds.top, textHeight) << placed.Name << " is not one line high";
    } else {
      EXPECT_EQ(bounds.right - bounds.left, scaled(placed.Width)) << placed.Name;
      EXPECT_EQ(bounds.bottom - bounds.top, scaled(placed.Height)) << placed.Name;
    }
  }
  ExpectCaptionsClearOfResults(Program, Density);
}

void ReportLayout(TProgram& Program, int Density) {
  const auto [width, height] = ClientSize(Program.Window());
  std::printf("at %d dpi: text height %d, client area %ld x %ld\n", Density, TextHeightOf(Program),
              width, height);
  for (const TCaptioned& captioned : CaptionsAndResults) {
    const RECT label = BoundsOnForm(Program.Control(captioned.Label));
    std::printf("  \"%s\" %ld wide, %ld to %ld; its result from %ld\n", captioned.Caption,
                label.right - label.left, label.left, label.right,
                BoundsOnForm(Program.Control(captioned.Result)).left);
  }
}

// The rectangle the system suggests for a window that reaches a monitor of another density,
// as Windows 10 1703 and later make it: the size the window answered when asked what it
// would have there, its top left corner a little along the way.
RECT SuggestedFor(HWND Window, const SIZE& Size) {
  RECT outer{};
  GetWindowRect(Window, &outer);
  const LONG left = outer.left + 16, top = outer.top + 8;
  return {left, top, left + Size.cx, top + Size.cy};
}

// A date picker's calendar while it is down.
HWND CalendarOf(HWND Picker) {
  const auto calendar = reinterpret_cast<HWND>(SendMessageW(Picker, DTM_GETMONTHCAL, 0, 0));
  return calendar && IsWindowVisible(calendar) ? calendar : nullptr;
}

// A click on the picker's drop-down button, as often as a busy machine lets the program miss
// one, until the calendar is Down (or not); whether it then is.
bool ClickTheArrowUntil(HWND Picker, bool Down) {
  RECT client{};
  GetClientRect(Picker, &client);
  const auto done = [&] { return (CalendarOf(Picker) != nullptr) == Down; };
  for (int attempt = 0; attempt < 3 && !done(); ++attempt) {
    ClickAt(Picker, {client.right - 6, client.bottom / 2});
    WaitUntil(done, 3s);
  }
  return done();
}

// The calendar, down; null when it never came.
HWND DropDown(HWND Picker) {
  ClickTheArrowUntil(Picker, true);
  return CalendarOf(Picker);
}

// Wine's calendar stays down on Esc, which Windows' takes: the arrow closes both.
void CloseUp(HWND Picker) {
  EXPECT_TRUE(ClickTheArrowUntil(Picker, false)) << "the calendar stayed down";
}

// The calendar cuts nothing off: its window holds what the control says a month and its
// "Today" line need in its font now.
void ExpectWhole(TProgram& Program, HWND Calendar) {
  const std::optional<RECT> needed = Program.AskRect(Calendar, MCM_GETMINREQRECT);
  ASSERT_TRUE(needed) << "the calendar did not say what size it needs";
  const auto today = static_cast<LONG>(SendMessageW(Calendar, MCM_GETMAXTODAYWIDTH, 0, 0));
  RECT frame{};
  GetWindowRect(Calendar, &frame);
  EXPECT_GE(frame.right - frame.left, std::max(needed->right, today)) << "the calendar is cut";
  EXPECT_GE(frame.bottom - frame.top, needed->bottom) << "the calendar is cut";
}

// The last calendar font the program noted, "calendar font <height>".
std::string LastCalendarFont(const TProgram& Program) {
  const std::string errors = Program.Errors();
  const auto at = errors.rfind("calendar font ");
  return at == std::string::npos ? "none" : errors.substr(at, errors.find('\n', at) - at);
}

// Each date picker's calendar, dropped down twice, comes at the same place and size both
// times, whole, and drawn in the form's font at Density.
void ExpectCalendarsAlikeAndWhole(TProgram& Program, int Density) {
  const std::string font =
      "calendar font " + std::to_string(MulDiv(DesignedFontHeight, Density, DesignedDensity));
  for (TControlName name : {DateTimePicker1, DateTimePicker2}) {
    SCOPED_TRACE(name == DateTimePicker1 ? "DateTimePicker1" : "DateTimePicker2");
    const HWND picker = Program.Control(name);
    RECT frames[2]{};
    for (RECT& frame : frames) {
      // Down already, it would be one that a click meant for another control dropped down.
      if (CalendarOf(picker)) CloseUp(picker);
      const std::size_t noted = Program.Errors().size();
      const HWND calendar = DropDown(picker);
      ASSERT_TRUE(calendar) << "the calendar did not drop down";
      // The program writes its note once it has done with the drop-down.
      EXPECT_TRUE(WaitUntil([&] { return Program.Errors().size() > noted; }));
      EXPECT_EQ(LastCalendarFont(Program), font);
      GetWindowRect(calendar, &frame);
      ExpectWhole(Program, calendar);
      CloseUp(picker);
    }
    EXPECT_TRUE(EqualRect(&frames[0], &frames[1]))
        << "the first drop-down is " << frames[0].right - frames[0].left << " x "
        << frames[0].bottom - frames[0].top << ", the second " << frames[1].right - frames[1].left
        << " x " << frames[1].bottom - frames[1].top;
  }
}

} // namespace

TEST(Layout, StartsWithTheLayoutOfTheScreensDensity) {
  TProgram program;
  ASSERT_TRUE(program.Window());
  const int density = ScreenDensity();
  ExpectLayoutAt(program, density);
  ReportLayout(program, density);
}

// On a system whose monitors differ in density the window's own monitor tells the density,
// not the screen the user signed in at: here the sign-in's is made twice the real one.
TEST(Layout, TakesTheDensityOfItsWindowsMonitor) {
  TProgram program("sign-in-density");
  ASSERT_TRUE(program.Window());
  ExpectLayoutAt(program, ScreenDensity());
}

// The calendar drops down sized for the form's font from the first time on.
TEST(Layout, EachCalendarDropsDownAlikeAndWholeInTheFormsFont) {
  TProgram program("calendar-font", -1, true);
  ASSERT_TRUE(program.Window());
  ASSERT_TRUE(program.CameToFront());
  ExpectCalendarsAlikeAndWhole(program, ScreenDensity());
}

// Moved from monitor to monitor, the window takes the place the system suggests and lays
// itself out for each density as it does when it starts there; back on a monitor of its
// first density it has the very layout it started with, without a pixel lost to rounding.
TEST(LayoutOnAnotherMonitor, FollowsEachMonitorsDensityAndComesBackUnchanged) {
  TProgram program;
  ASSERT_TRUE(program.Window());
  const int first = ScreenDensity();
  int density = first;
  for (int next : {144, 192, 120, first}) {
    SCOPED_TRACE("from " + std::to_string(density) + " to " + std::to_string(next) + " dpi");
    const std::optional<SIZE> answered = program.AskScaledSize(next);
    ASSERT_TRUE(answered) << "the window did not say what size it would have";
    const RECT suggested = SuggestedFor(program.Window(), *answered);
    ASSERT_TRUE(program.SendDensityChange(next, suggested));
    density = next;
    RECT outer{};
    GetWindowRect(program.Window(), &outer);
    EXPECT_TRUE(EqualRect(&outer, &suggested))
        << "the window is at " << outer.left << ", " << outer.top << " to " << outer.right << ", "
        << outer.bottom << ", not where the system suggested";
    ExpectLayoutAt(program, density, answered);
  }
}

// The calendar follows the window to a monitor of another density: one that is down as the
// window arrives is sized again for the new font, and each drops down in it from then on.
TEST(LayoutOnAnotherMonitor, TheCalendarsTakeTheFontOfTheNewDensity) {
  TProgram program("calendar-font", -1, true);
  ASSERT_TRUE(program.Window());
  ASSERT_TRUE(program.CameToFront());
  const int next = ScreenDensity() == 144 ? 192 : 144;
  const HWND picker = program.Control(DateTimePicker1);
  const HWND calendar = DropDown(picker);
  ASSERT_TRUE(calendar) << "the calendar did not drop down";
  RECT before{}, after{};
  GetWindowRect(calendar, &before);
  const std::optional<SIZE> answered = program.AskScaledSize(next);
  ASSERT_TRUE(answered) << "the window did not say what size it would have";
  ASSERT_TRUE(program.SendDensityChange(next, SuggestedFor(program.Window(), *answered)));
  GetWindowRect(calendar, &after);
  const LONG grown = (after.right - after.left) - (before.right - before.left);
  EXPECT_TRUE(next > ScreenDensity() ? grown > 0 : grown < 0)
      << "the calendar did not follow the font to " << next << " dpi: " << grown << " wider";
  ExpectWhole(program, calendar);
  CloseUp(picker);
  ExpectCalendarsAlikeAndWhole(program, next);
}
