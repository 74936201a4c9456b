// A form: a top-level widget window whose client area holds the form's controls.
#include "form.h"
#include "Backend.h"
#include "Forms.h"
#include "SysUtils.h"
#include "TestHooks.h"
#include "accessible.h"
#include "font.h"
#include "text.h"
#include "toolkit.h"

#include <QAccessible>
#include <QApplication>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QPalette>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <qpa/qplatformwindow.h>

#include <algorithm>
#include <initializer_list>
#include <utility>

namespace {

// The desktop's colours are the roles of the style's palette.
QColor ToQColor(const TColor& Color) {
  if (const auto* rgb = std::get_if<TRgb>(&Color)) return QColor(rgb->Red, rgb->Green, rgb->Blue);
  const QPalette palette = QApplication::palette();
  switch (std::get<TColorRole>(Color)) {
  case TColorRole::ButtonFace:
    return palette.color(QPalette::Button);
  case TColorRole::WindowText:
    break;
  }
  return palette.color(QPalette::WindowText);
}

// A palette of its own makes a widget and every one on it draw the slow way, colour by
// colour: the window has one only where the description's colours are not the style's.
void SetColorsWhereTheyDiffer(
    QWidget& Window, std::initializer_list<std::pair<QPalette::ColorRole, QColor>> Colors) {
  QPalette palette = Window.palette();
  bool differs = false;
  for (const auto& [role, color] : Colors) {
    if (palette.color(role) == color) continue;
    palette.setColor(role, color);
    differs = true;
  }
  if (differs) Window.setPalette(palette);
}

// The frames the user cannot resize.
bool IsFixedFrame(TFormBorderStyle Style) {
  return Style != TFormBorderStyle::bsSizeable && Style != TFormBorderStyle::bsSizeToolWin;
}

// What each frame shows: a plain window has every button, a single fixed frame keeps the
// minimize and maximize buttons, a dialog and a tool window only close; a tool window is the
// toolkit's small-captioned kind, and no frame at all shows nothing around the client area.
Qt::WindowFlags WindowFlagsFor(TFormBorderStyle Style) {
  constexpr Qt::WindowFlags closeOnly =
      Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;
  switch (Style) {
  case TFormBorderStyle::bsNone:
    return Qt::Window | Qt::FramelessWindowHint;
  case TFormBorderStyle::bsSingle:
    return Qt::Window | closeOnly | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint;
  case TFormBorderStyle::bsDialog:
    return Qt::Window | closeOnly;
  case TFormBorderStyle::bsToolWindow:
  case TFormBorderStyle::bsSizeToolWin:
    return Qt::Tool | closeOnly;
  case TFormBorderStyle::bsSizeable:
    break;
  }
  return Qt::Window;
}

class TFormWidget : public QWidget {
public:
  explicit TFormWidget(TForm& Form)
      : QWidget(nullptr, WindowFlagsFor(Form.BorderStyle())), form_(Form),
        fixedFrame_(IsFixedFrame(Form.BorderStyle())),
        quitAfterPaint_(TestHooks::Active(TestHooks::TSwitch::QuitAfterPaint)) {}

protected:
  void closeEvent(QCloseEvent* Event) override {
    Event->accept();
    form_.Closed();
  }

  // A Wayland compositor may maximise a window whatever its size hints say: weston does, for
  // the maximise button of the title bar Qt draws there and for its own key binding. A
  // maximised window must then fill the compositor's size exactly, which a fixed frame
  // cannot (Qt 6.4 keeps it at its size), and the compositor ends the connection at the
  // first frame it is given in that state. So as soon as the window learns the state, it
  // leaves the screen, and comes back in its normal state on a new surface; the paints below
  // see to it that it learns the state before it can draw. Full screen needs nothing: there
  // the window may stay smaller than the screen.
  void changeEvent(QEvent* Event) override {
    QWidget::changeEvent(Event);
    if (Event->type() == QEvent::WindowStateChange && Event->spontaneous() &&
        WatchesTheCompositor() && MaximisedOnly(windowState()))
      ShowAgainUnmaximized();
  }

  void showEvent(QShowEvent* Event) override {
    QWidget::showEvent(Event);
    if (!WatchesTheCompositor()) return;
    frameOutstanding_ = false;
    windowHandle()->installEventFilter(this);
  }

  // Qt applies the compositor's configuration of the window when it next gets round to it,
  // or, when a paint has begun by then, at the end of that paint, and then hands over the
  // paint's frame in the new state: a frame at the fixed size in the maximised state. So
  // every paint begins with the configuration Qt has queued applied, and with it the state
  // it brings. Every paint also waits until the compositor is done with the last frame:
  // frames handed over faster than a busy compositor takes them leave Qt no buffer to paint
  // in, and it then reads the compositor's events in the middle of the paint.
  // The widgets' own paints begin here, whether asked for later or at once.
  bool event(QEvent* Event) override {
    if (Event->type() == QEvent::UpdateRequest && WatchesTheCompositor()) {
      if (!MayPaint()) return true;
      if (frameOutstanding_) {
        windowHandle()->requestUpdate(); // comes once the compositor is done with the frame
        return true;
      }
      frameOutstanding_ = true;
    }
    return QWidget::event(Event);
  }

  // The window's paints begin here. Its update request is delivered from inside Qt's Wayland
  // client, where the window must not go: the widgets' paint is asked for from there instead.
  bool eventFilter(QObject* Watched, QEvent* Event) override {
    if (Watched != windowHandle()) return false;
    switch (Event->type()) {
    case QEvent::UpdateRequest:
      frameOutstanding_ = false;
      QCoreApplication::postEvent(this, new QEvent(QEvent::UpdateRequest), Qt::LowEventPriority);
      return true;
    case QEvent::Expose:
    case QEvent::Resize:
      if (!MayPaint()) return true;
      frameOutstanding_ = true;
      return false;
    default:
      return false;
    }
  }

  // The start-up benchmark's end point: the window has painted once. Its controls paint in
  // the same pass, after it, so the end comes once the pass is over.
  void paintEvent(QPaintEvent* Event) override {
    QWidget::paintEvent(Event);
    if (quitAfterPaint_)
      QTimer::singleShot(0, qApp, [] {
        TestHooks::FirstPaintDone();
        Backend::QuitMessageLoop();
      });
  }

private:
  void ShowAgainUnmaximized() {
    hide();
    // A native window of its own, made once the window system's event is done with the old
    // one, gives the compositor a new surface that starts in the normal state, and Qt's
    // keyboard focus a window it has not yet seen.
    QTimer::singleShot(0, this, [this] {
      destroy();
      setWindowState(windowState() & ~Qt::WindowMaximized);
      show();
    });
  }

  bool WatchesTheCompositor() const {
    return fixedFrame_ && windowHandle() && QtBackend::OnWayland();
  }

  // Whether a paint may begin, once the configuration Qt has queued for the native window is
  // applied.
  bool MayPaint() {
    if (auto* platformWindow = dynamic_cast<QObject*>(windowHandle()->handle()))
      QCoreApplication::sendPostedEvents(platformWindow, QEvent::MetaCall);
    return isVisible() && !MaximisedOnly(windowState());
  }

  static bool MaximisedOnly(Qt::WindowStates States) {
    return States.testFlag(Qt::WindowMaximized) && !States.testFlag(Qt::WindowFullScreen);
  }

  TForm& form_;
  bool fixedFrame_;
  bool quitAfterPaint_;
  bool frameOutstanding_ = false; // handed to the compositor, which has not yet taken it
};

// The window as assistive technologies see it: a frame named by the form's caption (Qt's own
// answer for a window), where the screen reader's "speak title" finds it; Qt would make a
// window of a plain widget a filler. A dialog's frame too: Orca 43 prefixes all it speaks of
// an object that is not focused, each announcement of results among them, with the name and
// role of the dialog that holds it.
class TAccessibleForm final : public QtBackend::TAccessibleWidget {
public:
  explicit TAccessibleForm(TFormWidget& Window) : TAccessibleWidget(&Window, QAccessible::Window) {}
};

class TNativeForm final : public TFormPeer {
public:
  explicit TNativeForm(TForm& Form)
      : window_(std::make_unique<TFormWidget>(Form)), announcer_(*window_),
        fixedFrame_(IsFixedFrame(Form.BorderStyle())), position_(Form.Position()) {
    window_->setObjectName(QtBackend::ToQString(Form.Name()));
    window_->setWindowTitle(QtBackend::ToQString(Form.Caption()));
    window_->setFont(QtBackend::ToQFont(Form.FormFont()));
    SetColorsWhereTheyDiffer(*window_, {{QPalette::Window, ToQColor(Form.Color())},
                                        {QPalette::WindowText, ToQColor(Form.FormFont().Color)}});
    window_->setAutoFillBackground(true);
    window_->move(Form.Left(), Form.Top());
    SetClientSize({Form.ClientWidth(), Form.ClientHeight()});
  }

  QWidget& Window() const noexcept { return *window_; }

  void SetBounds(const TRect& Bounds) override {
    window_->move(Bounds.Left, Bounds.Top);
    SetClientSize({Bounds.Width, Bounds.Height});
  }

  void SetText(const std::string& Text) override {
    window_->setWindowTitle(QtBackend::ToQString(Text));
  }

  TSize TextExtent(const std::string& Text) const override {
    const QFontMetrics metrics(window_->font());
    return {metrics.horizontalAdvance(QtBackend::ToQString(Text)), metrics.height()};
  }

  int PixelsPerInch() const override { return window_->logicalDpiY(); }

  void SetClientSize(const TSize& Size) override {
    if (fixedFrame_)
      window_->setFixedSize(Size.Width, Size.Height);
    else
      window_->resize(Size.Width, Size.Height);
  }

  void SetFont(const TFont& Font) override {
    const QFont font = QtBackend::ToQFont(Font);
    window_->setFont(font);
    for (QWidget* control : window_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
      control->setFont(font);
  }

  void Announce(const std::string& Message) noexcept override { announcer_.Announce(Message); }

  // The controls' widgets are their peers' own, and go with them: a parent widget deleted
  // first would delete them a second time.
  void ReleaseWindows() noexcept override {}

  void Show() override {
    const bool centred = position_ == TPosition::poScreenCenter;
    if (centred) CentreOnScreen();
    window_->show();
    // Where the frame's size becomes known only once the window is shown, the window moves
    // to the middle again for it.
    if (centred) CentreOnScreen();
    window_->activateWindow();
    FocusFirstControl();
  }

private:
  // Half the difference of screen and window, but never beyond the screen's left or top
  // edge, so a window larger than the screen keeps its title bar in reach.
  void CentreOnScreen() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
      throw EOSError("QGuiApplication::primaryScreen: there is no screen to show " +
                     window_->objectName().toStdString() + " on");
    const QRect available = screen->availableGeometry();
    const QSize frame = window_->frameGeometry().size();
    window_->move(available.left() + std::max(0, (available.width() - frame.width()) / 2),
                  available.top() + std::max(0, (available.height() - frame.height()) / 2));
  }

  // The controls were created in tab order, which is also the order of Qt's focus chain.
  void FocusFirstControl() {
    for (QWidget* w = window_->nextInFocusChain(); w && w != window_.get();
         w = w->nextInFocusChain())
      if ((w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && w->isVisibleTo(window_.get())) {
        w->setFocus(Qt::ActiveWindowFocusReason);
        return;
      }
  }

  std::unique_ptr<TFormWidget> window_;
  QtBackend::TAnnouncer announcer_; // its widget goes before the window
  bool fixedFrame_;
  TPosition position_;
};

} // namespace

QAccessibleInterface* QtBackend::AccessibleFormFor(const QString& /*ClassName*/, QObject* Object) {
  auto* window = dynamic_cast<TFormWidget*>(Object);
  return window ? new TAccessibleForm(*window) : nullptr;
}

std::unique_ptr<TFormPeer> Backend::CreateFormPeer(TForm& Form) {
  return std::make_unique<TNativeForm>(Form);
}

QWidget& QtBackend::FormWindow(TFormPeer& Form) {
  // Every form peer of this backend is a TNativeForm.
  return static_cast<TNativeForm&>(Form).Window();
}
