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

#include <QApplication>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QPalette>
#include <QScreen>
#include <QTimer>
#include <QWidget>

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
  // cannot, and the compositor ends the connection at its next frame. Before that frame is
  // drawn the window leaves the screen and comes back in its normal state on a new surface.
  // Full screen needs nothing: there the window may stay smaller than the screen.
  void changeEvent(QEvent* Event) override {
    QWidget::changeEvent(Event);
    if (Event->type() == QEvent::WindowStateChange && fixedFrame_ && isMaximized() &&
        QtBackend::OnWayland())
      ShowAgainUnmaximized();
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

  TForm& form_;
  bool fixedFrame_;
  bool quitAfterPaint_;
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

std::unique_ptr<TFormPeer> Backend::CreateFormPeer(TForm& Form) {
  return std::make_unique<TNativeForm>(Form);
}

QWidget& QtBackend::FormWindow(TFormPeer& Form) {
  // Every form peer of this backend is a TNativeForm.
  return static_cast<TNativeForm&>(Form).Window();
}
