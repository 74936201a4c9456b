// The layout on screens of other densities and with other fonts: the program started in Wine
// prefixes of several densities and in one without Wine's own fonts, and its window told
// that it has reached a monitor of another density.
#include "Driver.h"

#include <gtest/gtest.h>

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

// The calendar that drops down is drawn in the form's font, at the density's height.
TEST(Layout, TheCalendarDropsDownInTheFormsFont) {
  TProgram program("calendar-font", -1, true);
  ASSERT_TRUE(program.Window());
  ASSERT_TRUE(program.CameToFront());
  const HWND picker = program.Control(DateTimePicker1);
  RECT client{};
  GetClientRect(picker, &client);
  const auto dropped = [&] { return program.Errors().find("calendar font ") != std::string::npos; };
  // The drop-down button; a click that a busy machine lets the program miss comes again.
  for (int attempt = 0; attempt < 3 && !dropped(); ++attempt) {
    ClickAt(picker, {client.right - 6, client.bottom / 2});
    WaitUntil(dropped, 3s);
  }
  const std::string expected =
      "calendar font " +
      std::to_string(MulDiv(DesignedFontHeight, ScreenDensity(), DesignedDensity));
  EXPECT_TRUE(dropped()) << "the calendar did not drop down";
  PressKey(VK_ESCAPE);
  EXPECT_NE(program.Errors().find(expected + "\n"), std::string::npos) << program.Errors();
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
