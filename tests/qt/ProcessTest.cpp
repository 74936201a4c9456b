// The test build of the program run as a user runs it: a separate process, its exit code and
// what it tells on the way out.
#include "ChildProcess.h"

#include <gtest/gtest.h>

#include <X11/Xatom.h>
// Qt before Xlib, whose macros (Status, CursorShape) would break Qt's headers.
#include <QImage>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

using ChildProcess::TChild;

namespace {

// A start-up that fails ends in the last-resort box and exit code 1. "auto-dismiss" has the
// test build press the box's OK itself, after writing the box to the standard error stream.
struct TStartUpFault {
  const char* Fault;
  const char* ErrorClass;
  const char* Message;
};

void PrintTo(const TStartUpFault& Fault, std::ostream* Out) {
  *Out << Fault.Fault;
}

class FailedStartUp : public ::testing::TestWithParam<TStartUpFault> {};

TEST_P(FailedStartUp, ShowsTheLastResortBoxAndExitsWithOne) {
  TChild program(SPANULO_TEST_PROGRAM,
                 {{"QT_QPA_PLATFORM", "offscreen"},
                  {"SPANULO_TEST_FAULTS", std::string(GetParam().Fault) + ",auto-dismiss"}});
  EXPECT_EQ(program.Wait(), 1);
  const std::string errors = program.Errors();
  EXPECT_NE(errors.find(std::string("error box \"Application Error\": Exception ") +
                        GetParam().ErrorClass + " in module spanulo.test at "),
            std::string::npos)
      << errors;
  EXPECT_NE(errors.find(GetParam().Message), std::string::npos) << errors;
}

INSTANTIATE_TEST_SUITE_P(
    Faults, FailedStartUp,
    ::testing::Values(TStartUpFault{"bad-form", "EReadError", "unknown class TDateTimePickr."},
                      TStartUpFault{"picker-class", "EOSError",
                                    "the test fault picker-class made QDateTimeEdit fail to create "
                                    "DateTimePicker1."}),
    [](const auto& Info) { return Info.index == 0 ? "BadForm" : "PickerClass"; });

// A start-up that fails where no box can be shown, because the toolkit itself cannot start
// or because memory has run out, ends the same way: the report on the standard error
// stream, and exit code 1. Wait fails the test when the program dies of a signal instead,
// the abort that leaves a core file behind.
struct TReportedStartUp {
  const char* Name;
  ChildProcess::TEnvironment Environment;
  std::vector<std::string> Report; // parts of it, in order
};

void PrintTo(const TReportedStartUp& StartUp, std::ostream* Out) {
  *Out << StartUp.Name;
}

class StartUpWithoutABox : public ::testing::TestWithParam<TReportedStartUp> {};

TEST_P(StartUpWithoutABox, ReportsOnTheStandardErrorStreamAndExitsWithOne) {
  TChild program(SPANULO_TEST_PROGRAM, GetParam().Environment);
  EXPECT_EQ(program.Wait(), 1);
  const std::string errors = program.Errors();
  std::size_t at = 0;
  for (const std::string& part : GetParam().Report) {
    at = errors.find(part, at);
    ASSERT_NE(at, std::string::npos) << "no \"" << part << "\" in:\n" << errors;
  }
}

const std::vector<std::string> ToolkitReport{
    "Application Error: Exception EOSError in module spanulo.test at ",
    ".\nQApplication could not start the toolkit: ", "no Qt platform plugin could be initialized",
    "(and the error box could not be shown: the toolkit did not start)\n"};

INSTANTIATE_TEST_SUITE_P(
    Conditions, StartUpWithoutABox,
    ::testing::Values(
        TReportedStartUp{"NoDisplay",
                         {{"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}, {"QT_QPA_PLATFORM", ""}},
                         ToolkitReport},
        TReportedStartUp{"DisplayThatIsNotThere",
                         {{"DISPLAY", ":65535"}, {"WAYLAND_DISPLAY", ""}, {"QT_QPA_PLATFORM", ""}},
                         ToolkitReport},
        TReportedStartUp{"CompositorThatIsNotThere",
                         {{"QT_QPA_PLATFORM", "wayland"},
                          {"WAYLAND_DISPLAY", "spanulo-no-such-compositor"},
                          {"DISPLAY", ""}},
                         ToolkitReport},
        TReportedStartUp{
            "UnknownPlatform", {{"QT_QPA_PLATFORM", "no-such-platform"}}, ToolkitReport},
        // Every allocation fails while the error is handled, the box's own among them (but
        // in the sanitizer build, whose allocator is its own: there the box shows).
        TReportedStartUp{
            "OutOfMemory",
            {{"QT_QPA_PLATFORM", "offscreen"},
             {"SPANULO_TEST_FAULTS", "out-of-memory,auto-dismiss"}},
            {"Exception EOutOfMemory in module spanulo.test at ", ".\nOut of memory.\n"}}),
    [](const auto& Info) { return std::string(Info.param.Name); });

// ---------------------------------------------------------------------------------------
// On a real X server, closed the way a window manager closes a window.

struct TArea {
  int X, Y;
  unsigned Width, Height;
};

struct TDisplayCloser {
  void operator()(Display* D) const { XCloseDisplay(D); }
};
using TDisplay = std::unique_ptr<Display, TDisplayCloser>;

std::optional<Window> FindShownWindow(Display* D, const char* Title) {
  Window root = 0, parent = 0, *children = nullptr;
  unsigned count = 0;
  if (!XQueryTree(D, DefaultRootWindow(D), &root, &parent, &children, &count)) return {};
  std::optional<Window> found;
  for (unsigned i = 0; i < count && !found; ++i) {
    char* name = nullptr;
    XWindowAttributes attributes;
    if (XFetchName(D, children[i], &name) && name && std::string(name) == Title &&
        XGetWindowAttributes(D, children[i], &attributes) && attributes.map_state == IsViewable)
      found = children[i];
    XFree(name);
  }
  XFree(children);
  return found;
}

std::optional<Window> WaitForShownWindow(Display* D, const char* Title) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (std::chrono::steady_clock::now() < deadline) {
    if (auto window = FindShownWindow(D, Title)) return window;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return {};
}

// The WM_DELETE_WINDOW message of the window manager's close button.
void AskToClose(Display* D, Window W) {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = W;
  event.xclient.message_type = XInternAtom(D, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(D, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  XSendEvent(D, W, False, NoEventMask, &event);
  XFlush(D);
}

// The program on its own X server, in the locale whose formats the keys typed are made for,
// its window shown.
class RunningProgram : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_NE(display, nullptr) << "cannot open " << server.Display();
    window = WaitForShownWindow(display.get(), "Spanulo");
    ASSERT_TRUE(window) << "the window never showed\n" << program.Errors();
  }

  const ChildProcess::TXServer server;
  TChild program{SPANULO_TEST_PROGRAM,
                 {{"QT_QPA_PLATFORM", "xcb"},
                  {"DISPLAY", server.Display()},
                  {"WAYLAND_DISPLAY", ""},
                  {"LC_ALL", "en_US.UTF-8"},
                  {"SPANULO_TEST_FAULTS", ""}}};
  const TDisplay display{XOpenDisplay(server.Display().c_str())};
  std::optional<Window> window;
};

TEST_F(RunningProgram, OpensCentredOnTheScreenAndClosingItEndsTheProgramWithZero) {

  // No window manager runs here, so the window is exactly where the program put it.
  XWindowAttributes attributes;
  ASSERT_TRUE(XGetWindowAttributes(display.get(), *window, &attributes));
  EXPECT_EQ(attributes.width, 330);
  EXPECT_EQ(attributes.height, 279);
  EXPECT_EQ(attributes.x, (1280 - 330) / 2);
  EXPECT_EQ(attributes.y, (1024 - 279) / 2);

  AskToClose(display.get(), *window);
  EXPECT_EQ(program.Wait(), 0) << program.Errors();
}

// The pictures of the window's icon (_NET_WM_ICON) by their width: each is its width and
// height, then its pixels as ARGB.
std::map<unsigned long, std::vector<unsigned long>> WindowIcon(Display* D, Window W) {
  Atom type = 0;
  int format = 0;
  unsigned long count = 0, remaining = 0;
  unsigned char* data = nullptr;
  std::map<unsigned long, std::vector<unsigned long>> pictures;
  if (XGetWindowProperty(D, W, XInternAtom(D, "_NET_WM_ICON", False), 0, 1 << 20, False,
                         XA_CARDINAL, &type, &format, &count, &remaining, &data) != Success ||
      !data)
    return pictures;
  // Xlib hands 32-bit items over as longs, sign-extended.
  std::vector<unsigned long> values(count);
  for (unsigned long i = 0; i < count; ++i)
    values[i] = reinterpret_cast<const unsigned long*>(data)[i] & 0xFFFFFFFFul;
  for (unsigned long at = 0; at + 2 <= count;) {
    const unsigned long width = values[at], height = values[at + 1];
    if (at + 2 + width * height > count) break;
    pictures[width].assign(values.begin() + static_cast<long>(at + 2),
                           values.begin() + static_cast<long>(at + 2 + width * height));
    at += 2 + width * height;
  }
  XFree(data);
  return pictures;
}

// Pixels as ARGB, each channel within one of the other's: Qt keeps pictures premultiplied by
// their alpha, which may round a faint pixel's colour by one.
bool SamePicture(const std::vector<unsigned long>& A, const std::vector<unsigned long>& B) {
  if (A.size() != B.size()) return false;
  for (std::size_t i = 0; i < A.size(); ++i)
    for (const int shift : {0, 8, 16, 24})
      if (std::abs(static_cast<int>((A[i] >> shift) & 0xFF) -
                   static_cast<int>((B[i] >> shift) & 0xFF)) > 1)
        return false;
  return true;
}

// The window manager shows the window's own icon where it finds no desktop entry for it:
// the renders of the program's scalable icon.
TEST_F(RunningProgram, ItsWindowIconIsTheProgramsOwn) {
  const auto icon = WindowIcon(display.get(), *window);
  // The sizes a title bar and a task list show; docks and launchers take the larger ones
  // from the installed theme.
  for (const unsigned long size : {16, 32, 48})
    EXPECT_TRUE(icon.contains(size)) << "the window's icon has no " << size << "-pixel picture";
  for (const auto& [size, picture] : icon)
    EXPECT_LE(size, 48u) << "the window's icon carries a " << size << "-pixel picture";
  const QImage render = QImage(SPANULO_ICON_RENDER_32).convertToFormat(QImage::Format_ARGB32);
  ASSERT_EQ(render.size(), QSize(32, 32)) << SPANULO_ICON_RENDER_32;
  std::vector<unsigned long> expected;
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x)
      expected.push_back(render.pixel(x, y));
  EXPECT_TRUE(icon.contains(32) && SamePicture(icon.at(32), expected))
      << "the 32-pixel picture is not " << SPANULO_ICON_RENDER_32;

  AskToClose(display.get(), *window);
  EXPECT_EQ(program.Wait(), 0) << program.Errors();
}

// What the window shows in a rectangle of its client area, pixel by pixel.
std::vector<unsigned long> Pixels(Display* D, Window W, TArea Area) {
  std::vector<unsigned long> pixels;
  XImage* image = XGetImage(D, W, Area.X, Area.Y, Area.Width, Area.Height, AllPlanes, ZPixmap);
  if (!image) return pixels;
  for (unsigned y = 0; y < Area.Height; ++y)
    for (unsigned x = 0; x < Area.Width; ++x)
      pixels.push_back(XGetPixel(image, static_cast<int>(x), static_cast<int>(y)));
  XDestroyImage(image);
  return pixels;
}

// Waits until the area shows something other than Before; false if it never does.
bool WaitForChange(Display* D, Window W, TArea Area, const std::vector<unsigned long>& Before) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (std::chrono::steady_clock::now() < deadline) {
    if (Pixels(D, W, Area) != Before) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

// Real input through the X server's test extension, as xdotool gives it to the focused
// window; it fails the test when xdotool does.
void UserInput(const std::string& Display, std::vector<std::string> Arguments) {
  Arguments.insert(Arguments.begin(), "xdotool");
  TChild xdotool(Arguments, {{"DISPLAY", Display}});
  EXPECT_EQ(xdotool.Wait(), 0) << "xdotool failed\n" << xdotool.Errors();
}

// A whole run as a user makes it: start, the dates typed and the upper button pressed, the
// times typed and the lower one pressed, then closed. In the sanitizer build LeakSanitizer
// looks at the program's memory as it exits and fails it with a report of what was left.
TEST_F(RunningProgram, AWholeRunWithBothCalculationsEndsWithZeroAndLeavesNothingBehind) {

  // The "0" that lblDays and lblMilliseconds show at first, once it has been drawn.
  const TArea days{112, 88, 60, 13}, milliseconds{100, 248, 60, 13};
  const std::vector<unsigned long> blank(60 * 13, Pixels(display.get(), *window, {0, 0, 1, 1})[0]);
  ASSERT_TRUE(WaitForChange(display.get(), *window, days, blank)) << "lblDays was never drawn";
  const std::vector<unsigned long> daysAtStart = Pixels(display.get(), *window, days);
  const std::vector<unsigned long> millisecondsAtStart =
      Pixels(display.get(), *window, milliseconds);

  const std::string id = std::to_string(*window);
  UserInput(server.Display(), {"windowfocus", "--sync", id});
  // DateTimePicker1 has the focus: 6/10/2000. Then DateTimePicker3: 1:00:00 PM, an hour
  // after DateTimePicker4. The buttons are pressed with Space.
  UserInput(server.Display(), {"type", "--delay", "20", "06102000"});
  UserInput(server.Display(), {"key", "--delay", "20", "Tab", "Tab"});
  UserInput(server.Display(), {"type", "--delay", "20", "010000"});
  UserInput(server.Display(), {"key", "--delay", "20", "Tab", "Tab", "space", "Tab", "space"});
  EXPECT_TRUE(WaitForChange(display.get(), *window, days, daysAtStart))
      << "the days between never changed\n"
      << program.Errors();
  EXPECT_TRUE(WaitForChange(display.get(), *window, milliseconds, millisecondsAtStart))
      << "the milliseconds never changed\n"
      << program.Errors();

  AskToClose(display.get(), *window);
  EXPECT_EQ(program.Wait(), 0) << program.Errors();
  EXPECT_EQ(program.Errors().find("LeakSanitizer"), std::string::npos) << program.Errors();
}

} // namespace
