// A fresh main window for every test, made by the program's own start-up steps, and the
// widgets found by the names the form description gives them.
#pragma once

#include "Forms.h"
#include "Main.h"
#include "Scenarios.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDateTimeEdit>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTest>

#include <cstdlib>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

inline QString Text(std::string_view Text) {
  return QString::fromUtf8(Text.data(), static_cast<qsizetype>(Text.size()));
}
inline QDate ToQDate(const TDateParts& Date) {
  return QDate(Date.Year, Date.Month, Date.Day);
}
inline QTime ToQTime(const TTimeParts& Time) {
  return QTime(Time.Hour, Time.Minute, Time.Second, Time.Millisecond);
}

// One locale, so that the keys typed into the pickers' fields are known: English (United
// States), whose dates show as 6/16/2000 and times as 12:00:00 PM, unless a test asks for
// another.
class MainWindow : public ::testing::Test {
protected:
  void SetUp() override {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    unsetenv("SPANULO_TEST_FAULTS");
    // A test before this one in the same process took the toolkit down with the
    // application's components; it comes back for this one.
    Application->Initialize();
    QLocale::setDefault(FormLocale());
    Application->CreateForm(Form1);
    Application->MainForm()->Show();
    for (QWidget* topLevel : QApplication::topLevelWidgets())
      if (topLevel->objectName() == "Form1") window_ = topLevel;
    ASSERT_NE(window_, nullptr) << "no window named Form1";
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window_));
  }

  virtual QLocale FormLocale() const { return QLocale(QLocale::English, QLocale::UnitedStates); }

  void TearDown() override {
    unsetenv("SPANULO_TEST_FAULTS");
    Application->DestroyComponents();
  }

  template <class TWidget> TWidget& Find(std::string_view Name) const {
    auto* widget = window_->findChild<TWidget*>(Text(Name));
    if (!widget) throw std::runtime_error("no widget named " + std::string(Name));
    return *widget;
  }
  QDateTimeEdit& Picker(int Number) const {
    return Find<QDateTimeEdit>("DateTimePicker" + std::to_string(Number));
  }
  QPushButton& Button(int Number) const {
    return Find<QPushButton>("Button" + std::to_string(Number));
  }
  QString Shown(std::string_view Label) const { return Find<QLabel>(Label).text(); }
  std::vector<QString> Results() const {
    std::vector<QString> results;
    for (std::string_view label : Scenarios::ResultLabels)
      results.push_back(Shown(label));
    return results;
  }

  QWidget& Window() const { return *window_; }

private:
  QWidget* window_ = nullptr;
};
