// The same dialog as Spanulo's in the plainest Qt Widgets code, for the start-up benchmark:
// ten labels, two push buttons and four date-time editors in the same font, places and
// values, and the same window icon; it ends at its first complete paint.
#include "first_paint_qt.h"

#include <QApplication>
#include <QDateEdit>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QTimeEdit>

namespace {

class TReferenceDialog : public TEndsAtFirstPaint {
public:
  TReferenceDialog() {
    setWindowTitle("Spanulo");
    setFixedSize(330, 279);
    QFont face;
    face.setFamilies({"MS Sans Serif", "DejaVu Sans Condensed"});
    face.setPixelSize(11);
    setFont(face);
    AddDate(28, 20, QDateTime(QDate(2000, 6, 16), QTime(11, 52, 7, 706)));
    AddDate(28, 52, QDateTime(QDate(2000, 6, 16), QTime(11, 52, 10, 901)));
    AddTime(28, 120);
    AddTime(28, 148);
    (new QPushButton("Calculate", this))->setGeometry(240, 20, 75, 25);
    (new QPushButton("Calculate", this))->setGeometry(240, 120, 75, 25);
    AddLabel("Days between:", 32, 88);
    AddLabel("0", 112, 88);
    const char* captions[] = {"Hours", "Minutes", "Seconds", "Milliseconds"};
    for (int row = 0; row < 4; ++row) {
      AddLabel(captions[row], 32, 188 + 20 * row);
      AddLabel("0", 100, 188 + 20 * row);
    }
  }

private:
  void AddDate(int left, int top, const QDateTime& value) {
    auto* edit = new QDateEdit(value.date(), this);
    edit->setDisplayFormat("M/d/yyyy");
    edit->setCalendarPopup(true);
    edit->setGeometry(left, top, 186, 21);
  }
  void AddTime(int left, int top) {
    auto* edit = new QTimeEdit(QTime(12, 0), this);
    edit->setDisplayFormat("h:mm:ss AP");
    edit->setGeometry(left, top, 186, 21);
  }
  void AddLabel(const char* text, int left, int top) {
    auto* label = new QLabel(text, this);
    label->move(left, top);
    label->adjustSize();
  }
};

} // namespace

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  QIcon icon;
  for (int size : {16, 32, 48, 64, 128})
    icon.addFile(QString(":/icons/MAINICON/%1.png").arg(size), QSize(size, size));
  QApplication::setWindowIcon(icon);
  TReferenceDialog dialog;
  dialog.show();
  return QApplication::exec();
}
