// What a description can ask of the platform beyond the program's own form: the backend
// honours every feature the class library knows, on the real widgets.
#include "Backend.h"
#include "ComCtrls.h"
#include "Forms.h"
#include "UserActions.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDateTimeEdit>
#include <QLocale>
#include <QTest>
#include <QWindow>

#include <array>
#include <utility>

namespace {

// One small form class a description, each of its own name, with one picker.
constexpr auto ProbeClasses =
    std::to_array<const char*>({"TRightCalendarProbe", "TFramelessProbe", "TSingleProbe",
                                "TSizeableProbe", "TToolWindowProbe", "TSizeableToolProbe"});

// The number N makes each probe a type of its own, so that FormClass can publish a different class
// name for each description.
template <std::size_t N> class TProbe : public TForm {
public:
  using TForm::TForm;
  TDateTimePicker* Picker1 = nullptr;

protected:
  const TFormClass& FormClass() const override {
    // Each N has its own static, built on the first call.
    static const TFormClass published =
        TFormClass(ProbeClasses[N]).Field("Picker1", &TProbe::Picker1);
    return published;
  }
};

// Creates probe N from its description and shows it; its window.
template <std::size_t N> QWidget& ShowProbe() {
  // The application owns the form, which lives until DestroyComponents. The window is then looked
  // up by the object name "Probe", the same for every N, so a probe still on show could be taken
  // for the next one.
  TProbe<N>* probe = nullptr;
  Application->CreateForm(probe);
  probe->Show();
  for (QWidget* window : QApplication::topLevelWidgets())
    if (window->objectName() == "Probe" && window->isVisible()) {
      EXPECT_TRUE(QTest::qWaitForWindowExposed(window));
      return *window;
    }
  throw std::runtime_error(std::string("the window of ") + ProbeClasses[N] + " did not show");
}

// Turns a number known only at run time into a template argument: the sequence 0 to 5 expands to a
// table of functions, and ShowProbeNumber[3]() calls ShowProbe<3>.
template <std::size_t... N> constexpr auto ProbeShowers(std::index_sequence<N...>) {
  return std::array<QWidget& (*)(), sizeof...(N)>{&ShowProbe<N>...};
}
constexpr auto ShowProbeNumber = ProbeShowers(std::make_index_sequence<ProbeClasses.size()>());

class Features : public ::testing::Test {
protected:
  void SetUp() override {
    // The last argument 0 keeps a platform already chosen in the environment.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    Application->Initialize();
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
  }
  void TearDown() override { Application->DestroyComponents(); }
};

TEST_F(Features, TheBackendHonoursEveryFeatureADescriptionCanAskFor) {
  EXPECT_EQ(Backend::Features(), AllFeatures());
}

TEST_F(Features, ACalendarAlignedRightDropsDownBelowThePickersRightEdge) {
  QWidget& window = ShowProbeNumber[0]();
  auto& picker = *window.findChild<QDateTimeEdit*>("Picker1");
  UserActions::Click(picker, QPoint(picker.width() - 6, picker.height() / 2));
  QWidget* popup = QApplication::activePopupWidget();
  ASSERT_NE(popup, nullptr) << "no calendar dropped down";
  const QPoint pickerBottomRight = picker.mapToGlobal(QPoint(picker.width(), picker.height()));
  // QRect::right() is the last pixel inside: a popup at x 100 and 200 wide has right() 299, and
  // its edge is at 300.
  EXPECT_EQ(popup->frameGeometry().right() + 1, pickerBottomRight.x());
  EXPECT_GE(popup->frameGeometry().top(), pickerBottomRight.y() - 1) << "not below the picker";
  popup->close();
}

// Each frame as the window manager is asked for it: a title or none, the buttons, whether
// the user can resize it.
TEST_F(Features, EveryFrameIsTheOneItsBorderStyleAsksFor) {
  struct TFrame {
    std::size_t Probe;
    bool Frameless, ToolWindow, Resizable, MinimizeAndMaximize;
  };
  constexpr TFrame frames[] = {{1, true, false, false, false},
                               {2, false, false, false, true},
                               {3, false, false, true, true},
                               {4, false, true, false, false},
                               {5, false, true, true, false}};
  for (const TFrame& frame : frames) {
    SCOPED_TRACE(ProbeClasses[frame.Probe]);
    QWidget& window = ShowProbeNumber[frame.Probe]();
    const Qt::WindowFlags flags = window.windowFlags();
    EXPECT_EQ(flags.testFlag(Qt::FramelessWindowHint), frame.Frameless);
    // The window type is a value of several bits, some shared with other types, so it is masked
    // and compared whole.
    EXPECT_EQ((flags & Qt::WindowType_Mask) == Qt::Tool, frame.ToolWindow);
    EXPECT_EQ(window.minimumSize() != window.maximumSize(), frame.Resizable);
    if (!frame.Frameless) {
      // Without CustomizeWindowHint Qt chooses the title bar's buttons itself, so a missing button
      // hint means something only when that flag is set.
      EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint) ||
                  !flags.testFlag(Qt::CustomizeWindowHint));
      const bool minMax =
          !flags.testFlag(Qt::CustomizeWindowHint) || flags.testFlag(Qt::WindowMinMaxButtonsHint);
      EXPECT_EQ(minMax, frame.MinimizeAndMaximize);
    }
    EXPECT_EQ(window.size(), QSize(260, 80));
    // The shown probe must be gone before the next one is looked up. This takes the toolkit down
    // too, so Initialize brings it back for the next round.
    Application->DestroyComponents();
    Application->Initialize();
  }
}

} // namespace
