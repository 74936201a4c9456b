// The simplest window a Qt Widgets program can show, for comparison with Spanulo's
// start-up: one QWidget that says so on its standard output once it has painted for the first
// time, and ends.
#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <cstdio>

namespace {
class TBareWindow : public QWidget {
protected:
  void paintEvent(QPaintEvent* event) override {
    QWidget::paintEvent(event);
    QTimer::singleShot(0, qApp, [] {
      std::fputs("painted\n", stdout);
      std::fflush(stdout);
      QCoreApplication::quit();
    });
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
