// The simplest window a Qt Widgets program can show, for comparison with Spanulo's
// start-up: one QWidget that ends the process once it has painted for the first time.
#include <QApplication>
#include <QTimer>
#include <QWidget>

namespace {
class TBareWindow : public QWidget {
protected:
  void paintEvent(QPaintEvent* event) override {
    QWidget::paintEvent(event);
    QTimer::singleShot(0, qApp, &QCoreApplication::quit);
  }
};
} // namespace

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  TBareWindow window;
  window.setFixedSize(330, 279);
  window.show();
  return QApplication::exec();
}
