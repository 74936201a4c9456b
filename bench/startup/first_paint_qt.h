// The end point the Qt yardsticks share with Spanulo's test build: once the window has
// painted for the first time (its children paint in the same pass, after it), "painted" on
// the standard output, and the program ends.
#pragma once

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <cstdio>

class TEndsAtFirstPaint : public QWidget {
protected:
  void paintEvent(QPaintEvent* Event) override {
    QWidget::paintEvent(Event);
    QTimer::singleShot(0, qApp, [] {
      std::fputs("painted\n", stdout);
      std::fflush(stdout);
      QCoreApplication::quit();
    });
  }
};
