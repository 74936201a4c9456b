// The program on a real Wayland compositor, weston, with the title bar Qt draws there. Its
// maximise button asks for the maximised state although the dialog cannot be resized, and
// weston grants it; so does weston's own key binding.
#include "ChildProcess.h"
#include "MainWindowFixture.h"
#include "Program.h"
#include "UserActions.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

using namespace UserActions;

namespace {

const QSize DialogSize(330, 279);

void UseEnvironment(const ChildProcess::TEnvironment& Environment) {
  for (const auto& [name, value] : Environment)
    if (value.empty())
      unsetenv(name.c_str());
    else
      setenv(name.c_str(), value.c_str(), 1);
}

// The main window shown on a compositor of its own.
class OnWeston : public MainWindow {
protected:
  explicit OnWeston(const std::string& XDisplay = "") : compositor_(XDisplay) {}

  void SetUp() override {
    UseEnvironment(compositor_.Environment());
    MainWindow::SetUp();
    ASSERT_EQ(QGuiApplication::platformName(), "wayland");
    Window().installEventFilter(&states_);
  }

  // None while the window is being made anew.
  QWindow* NativeWindow() const { return Window().windowHandle(); }

  bool ShownNormally() const {
    const QWindow* window = NativeWindow();
    return window && window->windowStates() == Qt::WindowNoState && window->isExposed();
  }

  // The compositor put the window into State (the window was told so); the window, where it
  // is still on the screen in that state, draws itself again and the compositor takes the
  // frame; and it is back on the screen in its normal state, at the dialog's size, and the
  // compositor takes a frame of it there.
  void ExpectBackToNormalAtItsSizeAfter(Qt::WindowState State) {
    ASSERT_TRUE(QTest::qWaitFor([this, State] { return states_.Seen(State); }, 10'000))
        << "the compositor never gave the window the state " << State;
    if (const QWindow* window = NativeWindow(); window && window->isExposed()) {
      ASSERT_TRUE(CompositorTookAFrame()) << "no frame of the window in the state " << State;
    }
    ASSERT_TRUE(QTest::qWaitFor([this] { return ShownNormally(); }, 10'000))
        << "the window did not come back in its normal state";
    ASSERT_TRUE(CompositorTookAFrame()) << "no frame of the window back in its normal state";
    EXPECT_EQ(Window().size(), DialogSize);
    states_.Forget();
  }

  void WaitForFullScreen() {
    ASSERT_TRUE(QTest::qWaitFor([this] { return Window().isFullScreen(); }, 10'000))
        << "the compositor never made the window full screen";
    EXPECT_EQ(Window().size(), DialogSize);
  }

  // A frame drawn, as the pointer over the title bar has Qt draw one, and a second update
  // request, which is delivered once the compositor is done with that frame. A frame the
  // compositor refused would have ended the connection first, and this process with it.
  bool CompositorTookAFrame() {
    for (int frame = 0; frame < 2; ++frame) {
      bool delivered = false;
      TUpdateWatch watch(NativeWindow(), delivered);
      Window().update();
      NativeWindow()->requestUpdate();
      if (!QTest::qWaitFor([&delivered] { return delivered; }, 10'000)) return false;
    }
    return true;
  }

  // A date case and a time case of the shared table, typed and calculated.
  void AnswerScenarios(std::size_t DateCase, std::size_t TimeCase) {
    const Scenarios::TDateCase& dates = Scenarios::DateCases.at(DateCase);
    ASSERT_NO_FATAL_FAILURE(TypeDate(Window(), Picker(1), ToQDate(dates.First)));
    ASSERT_NO_FATAL_FAILURE(TypeDate(Window(), Picker(2), ToQDate(dates.Second)));
    Click(Button(1));
    EXPECT_EQ(Shown("lblDays"), Text(dates.Days)) << dates.Name;
    const Scenarios::TTimeCase& times = Scenarios::TimeCases.at(TimeCase);
    ASSERT_NO_FATAL_FAILURE(TypeTime(Window(), Picker(3), ToQTime(times.First)));
    ASSERT_NO_FATAL_FAILURE(TypeTime(Window(), Picker(4), ToQTime(times.Second)));
    Click(Button(2));
    EXPECT_EQ(Results(),
              (std::vector<QString>{Shown("lblDays"), Text(times.Hours), Text(times.Minutes),
                                    Text(times.Seconds), Text(times.Milliseconds)}))
        << times.Name;
  }

private:
  // The states the window was told it is in, as the widget learns them.
  class TStateWatch : public QObject {
  public:
    bool Seen(Qt::WindowState State) const {
      return std::any_of(states_.begin(), states_.end(),
                         [State](Qt::WindowStates Seen) { return Seen.testFlag(State); });
    }
    void Forget() { states_.clear(); }
    bool eventFilter(QObject* Watched, QEvent* Event) override {
      if (Event->type() == QEvent::WindowStateChange)
        states_.push_back(static_cast<QWidget*>(Watched)->windowState());
      return false;
    }

  private:
    std::vector<Qt::WindowStates> states_;
  };

  class TUpdateWatch : public QObject {
  public:
    TUpdateWatch(QWindow* Window, bool& Delivered) : window_(Window), delivered_(Delivered) {
      window_->installEventFilter(this);
    }
    ~TUpdateWatch() override {
      if (window_) window_->removeEventFilter(this);
    }
    bool eventFilter(QObject* /*Watched*/, QEvent* Event) override {
      if (Event->type() == QEvent::UpdateRequest) delivered_ = true;
      return false;
    }

  private:
    QPointer<QWindow> window_;
    bool& delivered_;
  };

  ChildProcess::TWaylandCompositor compositor_;
  TStateWatch states_;
};

// What the maximise button of Qt's title bar does when it is clicked.
void ClickTitleBarMaximise(QWindow* Window) {
  Window->setWindowStates(Window->windowStates() ^ Qt::WindowMaximized);
}

// The headless compositor has no seat, so nothing can be typed here: no window ever has the
// keyboard.
TEST_F(OnWeston, StaysAtItsSizeThroughMaximiseAndFullScreenAndClosesWithZero) {
  ClickTitleBarMaximise(NativeWindow());
  ASSERT_NO_FATAL_FAILURE(ExpectBackToNormalAtItsSizeAfter(Qt::WindowMaximized));
  ClickTitleBarMaximise(NativeWindow()); // once more, on the window's new surface
  ASSERT_NO_FATAL_FAILURE(ExpectBackToNormalAtItsSizeAfter(Qt::WindowMaximized));

  // Full screen lets a window stay smaller than the screen: the dialog keeps its size there.
  NativeWindow()->setWindowStates(Qt::WindowFullScreen);
  ASSERT_NO_FATAL_FAILURE(WaitForFullScreen());
  NativeWindow()->setWindowStates(Qt::WindowNoState);
  ASSERT_NO_FATAL_FAILURE(ExpectBackToNormalAtItsSizeAfter(Qt::WindowFullScreen));

  // The compositor's close request reaches the window as QWindow::close().
  QTimer::singleShot(0, &Window(), [this] { NativeWindow()->close(); });
  EXPECT_EQ(RunProgram([] { Application->Run(); }), 0);
}

// An X server of its own for weston to run in, made before the compositor.
struct TWithXServer {
  const ChildProcess::TXServer Server;
};

// weston in a window of its own X server: a seat with a keyboard, whose keys reach the
// compositor's bindings and then the window that has the focus.
class OnWestonWithAKeyboard : private TWithXServer, public OnWeston {
protected:
  OnWestonWithAKeyboard() : OnWeston(Server.Display()) {}

  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(OnWeston::SetUp());
    ASSERT_NO_FATAL_FAILURE(WaitForTheKeyboard());
  }

  void WaitForTheKeyboard() {
    ASSERT_TRUE(
        QTest::qWaitFor([this] { return NativeWindow() && NativeWindow()->isActive(); }, 10'000))
        << "the compositor never gave the window the keyboard";
  }

  void PressOnTheCompositor(const std::string& Keys) {
    ChildProcess::TChild xdotool({"xdotool", "key", Keys}, {{"DISPLAY", Server.Display()}});
    EXPECT_EQ(xdotool.Wait(), 0) << "xdotool failed\n" << xdotool.Errors();
  }
};

TEST_F(OnWestonWithAKeyboard, AnswersThroughTheTitleBarsMaximiseAndTheCompositorsBindings) {
  ASSERT_NO_FATAL_FAILURE(AnswerScenarios(0, 1));

  ClickTitleBarMaximise(NativeWindow());
  ASSERT_NO_FATAL_FAILURE(ExpectBackToNormalAtItsSizeAfter(Qt::WindowMaximized));
  ASSERT_NO_FATAL_FAILURE(WaitForTheKeyboard());
  ASSERT_NO_FATAL_FAILURE(AnswerScenarios(2, 2));

  PressOnTheCompositor("super+shift+m"); // weston's own maximise
  ASSERT_NO_FATAL_FAILURE(ExpectBackToNormalAtItsSizeAfter(Qt::WindowMaximized));
  ASSERT_NO_FATAL_FAILURE(WaitForTheKeyboard());
  ASSERT_NO_FATAL_FAILURE(AnswerScenarios(5, 3));

  PressOnTheCompositor("super+shift+f"); // weston's full screen, where the dialog answers too
  ASSERT_NO_FATAL_FAILURE(WaitForFullScreen());
  ASSERT_NO_FATAL_FAILURE(AnswerScenarios(3, 0));
  PressOnTheCompositor("super+shift+f");
  ASSERT_NO_FATAL_FAILURE(ExpectBackToNormalAtItsSizeAfter(Qt::WindowFullScreen));
  ASSERT_NO_FATAL_FAILURE(AnswerScenarios(1, 1));
}

// ---------------------------------------------------------------------------------------
// The test build of the program as its own process: what it tells the compositor.

TEST(ProgramOnWeston, TellsTheCompositorItsDesktopEntryTitleAndFixedSizeAndEndsWithZero) {
  const ChildProcess::TWaylandCompositor compositor;
  ChildProcess::TEnvironment environment = compositor.Environment();
  environment["WAYLAND_DEBUG"] = "client"; // each request, written to the error stream
  environment["SPANULO_TEST_FAULTS"] = "quit-after-paint";
  ChildProcess::TChild program(SPANULO_TEST_PROGRAM, environment);
  ASSERT_EQ(program.Wait(), 0) << program.Errors();

  const std::string requests = program.Errors();
  // The desktop entry is found by the application id; equal size limits offer no maximise
  // on compositors that heed them.
  for (const std::string request : {"set_app_id(\"" SPANULO_APP_ID "\")", "set_title(\"Spanulo\")",
                                    "set_min_size(330, 279)", "set_max_size(330, 279)"})
    EXPECT_NE(requests.find("." + request), std::string::npos) << request << "\n" << requests;
}

} // namespace
