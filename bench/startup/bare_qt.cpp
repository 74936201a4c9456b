// The simplest window a Qt Widgets program can show, for comparison with Spanulo's
// start-up: one QWidget, which ends at its first paint.
#include "first_paint_qt.h"

#include <QApplication>

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  TEndsAtFirstPaint window;
  window.setFixedSize(330, 279);
  window.show();
  return QApplication::exec();
}
