// A label: static text that takes no focus. The core sizes it to its caption.
#include "Backend.h"
#include "StdCtrls.h"
#include "SysUtils.h"
#include "TestHooks.h"
#include "qtbackend.h"

#include <QLabel>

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

class TQtLabelPeer : public QtBackend::TWidgetPeer<TControlPeer, QLabel> {
public:
  TQtLabelPeer(const TLabel& Label, QWidget& Parent)
      : TWidgetPeer(std::make_unique<QLabel>(&Parent)), name_(Label.Name()) {
    // A caption is shown as it stands: no markup, no mnemonic.
    Widget().setTextFormat(Qt::PlainText);
    Widget().setAlignment(ToQtAlignment(Label.Alignment()));
    Widget().setText(QtBackend::ToQString(Label.Caption()));
    QtBackend::PlaceOnForm(Widget(), Label);
  }

  void SetText(const std::string& Text) override {
    if (TestHooks::Active(TestHooks::TFault::LabelText))
      throw EOSError("the test fault label-text made QLabel::setText fail for " + name_);
    Widget().setText(QtBackend::ToQString(Text));
  }

private:
  std::string name_;
};

} // namespace

std::unique_ptr<TControlPeer> Backend::CreateLabelPeer(TLabel& Label, TFormPeer& Parent) {
  return std::make_unique<TQtLabelPeer>(Label, QtBackend::FormWindow(Parent));
}
