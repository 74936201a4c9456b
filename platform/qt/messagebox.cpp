// The error boxes: the stop icon, the text as it stands, one OK button.
#include "Backend.h"
#include "SysUtils.h"
#include "TestHooks.h"
#include "application.h"
#include "text.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <cstdio>

namespace {

// A test build started by the UI tests as a child process has nobody to press OK: with
// "auto-dismiss" it tells on the standard error stream what the box said and presses OK.
void DismissForTest(QMessageBox& Box) {
  QTimer::singleShot(0, &Box, [&Box] {
    std::fprintf(stderr, "error box \"%s\": %s\n", qUtf8Printable(Box.windowTitle()),
                 qUtf8Printable(Box.text()));
    Box.button(QMessageBox::Ok)->click();
  });
}

} // namespace

void Backend::ShowErrorBox(TErrorBox Kind, const std::string& Caption, const std::string& Text) {
  if (!QApplication::instance())
    throw EOSError("QMessageBox: the toolkit was not initialized, so no box can show");
  // An error while an event was handled belongs to the main window and blocks it; a failed
  // start-up has no window and blocks the whole application.
  QWidget* owner = Kind == TErrorBox::Application ? QtBackend::MainWindow() : nullptr;
  QMessageBox box(QMessageBox::Critical, QtBackend::ToQString(Caption), QtBackend::ToQString(Text),
                  QMessageBox::Ok, owner);
  // An error's message is text, never markup.
  box.setTextFormat(Qt::PlainText);
  box.setWindowModality(owner ? Qt::WindowModal : Qt::ApplicationModal);
  if (TestHooks::Active(TestHooks::TSwitch::AutoDismiss)) DismissForTest(box);
  box.exec();
}
