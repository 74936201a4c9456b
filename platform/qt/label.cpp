// A label: static text that takes no focus. The core sizes it to its caption.
#include "Backend.h"
#include "StdCtrls.h"
#include "SysUtils.h"
#include "TestHooks.h"
#include "accessible.h"
#include "childwidget.h"
#include "form.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QLabel>
#include <QPointer>

namespace {

Qt::Alignment ToQtAlignment(TAlignment Alignment) {
  switch (Alignment) {
  case TAlignment::taRightJustify:
    return Qt::AlignRight | Qt::AlignTop;
  case TAlignment::taCenter:
    return Qt::AlignHCenter | Qt::AlignTop;
  case TAlignment::taLeftJustify:
    break;
  }
  return Qt::AlignLeft | Qt::AlignTop;
}

// A label that may show a result another label names, or name one. QLabel's own link, its
// buddy, would also give a caption's '&' a mnemonic, and captions are shown as they stand.
class TLabelWidget : public QLabel {
public:
  using QLabel::QLabel;
  QPointer<QLabel> Caption; // names the result this label shows
  QPointer<QLabel> Readout; // shows the result this label names
};

// What assistive technologies see of a label of ours: static text named by its text, or by
// the name the core gave it, with its caption or its readout as the label relations. A
// result is named by its value alone: its caption is its label relation, and a screen
// reader that reads the window line by line reads the caption beside it once already.
class TAccessibleLabel : public QAccessibleWidget {
public:
  explicit TAccessibleLabel(TLabelWidget& Label)
      : QAccessibleWidget(&Label, QAccessible::StaticText) {}

  QString text(QAccessible::Text Kind) const override {
    if (Kind != QAccessible::Name) return QAccessibleWidget::text(Kind);
    const QString name = widget()->accessibleName();
    return name.isEmpty() || Label().Caption ? Label().text() : name;
  }

  QList<QPair<QAccessibleInterface*, QAccessible::Relation>>
  relations(QAccessible::Relation Match) const override {
    auto related = QAccessibleWidget::relations(Match);
    // Qt's Label: the first is the label of this one; Labelled: the first is labelled by it.
    if ((Match & QAccessible::Label) && Label().Caption)
      related.append({QAccessible::queryAccessibleInterface(Label().Caption), QAccessible::Label});
    if ((Match & QAccessible::Labelled) && Label().Readout)
      related.append(
          {QAccessible::queryAccessibleInterface(Label().Readout), QAccessible::Labelled});
    return related;
  }

private:
  TLabelWidget& Label() const { return static_cast<TLabelWidget&>(*widget()); }
};

class TNativeLabel : public QtBackend::TNativeControl<TLabelPeer, TLabelWidget> {
public:
  TNativeLabel(const TLabel& Label, QWidget& Parent)
      : TNativeControl(std::make_unique<TLabelWidget>(&Parent)), name_(Label.Name()) {
    // A caption is shown as it stands: no markup, no mnemonic.
    Widget().setTextFormat(Qt::PlainText);
    Widget().setAlignment(ToQtAlignment(Label.Alignment()));
    Widget().setText(QtBackend::ToQString(Label.Caption()));
    QtBackend::PlaceOnForm(Widget(), Label);
  }

  void SetText(const std::string& Text) override {
    if (TestHooks::Active(TestHooks::TSwitch::LabelText))
      throw EOSError("the test fault label-text made QLabel::setText fail for " + name_);
    Widget().setText(QtBackend::ToQString(Text));
  }

  void SetCaptionLabel(TLabelPeer& Caption) override {
    // Every label peer of this backend is a TNativeLabel.
    TLabelWidget& caption = static_cast<TNativeLabel&>(Caption).Widget();
    Widget().Caption = &caption;
    caption.Readout = &Widget();
  }

private:
  std::string name_;
};

} // namespace

QAccessibleInterface* QtBackend::AccessibleLabelFor(const QString& /*ClassName*/, QObject* Object) {
  auto* label = dynamic_cast<TLabelWidget*>(Object);
  return label ? new TAccessibleLabel(*label) : nullptr;
}

std::unique_ptr<TLabelPeer> Backend::CreateLabelPeer(TLabel& Label, TFormPeer& Parent) {
  return std::make_unique<TNativeLabel>(Label, QtBackend::FormWindow(Parent));
}
