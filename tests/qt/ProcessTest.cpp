// The test build of the program run as a user runs it: a separate process, its exit code and
// what it tells on the way out.
#include "ChildProcess.h"

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <thread>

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

// ---------------------------------------------------------------------------------------
// On a real X server, closed the way a window manager closes a window.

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

TEST(RunningProgram, OpensCentredOnTheScreenAndClosingItEndsTheProgramWithZero) {
  const ChildProcess::TXServer server;
  TChild program(SPANULO_TEST_PROGRAM, {{"QT_QPA_PLATFORM", "xcb"},
                                        {"DISPLAY", server.Display()},
                                        {"WAYLAND_DISPLAY", ""},
                                        {"SPANULO_TEST_FAULTS", ""}});
  const TDisplay display(XOpenDisplay(server.Display().c_str()));
  ASSERT_NE(display, nullptr) << "cannot open " << server.Display();
  const std::optional<Window> window = WaitForShownWindow(display.get(), "Spanulo");
  ASSERT_TRUE(window) << "the window never showed\n" << program.Errors();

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

} // namespace
