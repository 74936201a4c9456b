// Qt's application object, its settings for the program, and its orderly end.
#include "toolkit.h"

#include "Backend.h"
#include "SysUtils.h"
#include "accessible.h"
#include "resources.h"

#include <QAccessible>
#include <QIcon>

#include <chrono>
#include <filesystem>
#include <thread>

namespace QtBackend {

namespace {

std::string ProgramName() {
  return std::filesystem::path(Backend::ExecutablePath()).filename().string();
}

// The one toolkit, which Qt's application object makes as unique as itself. The
// application object of the class library owns it; the slot only finds it.
TToolkit* current = nullptr;

} // namespace

// Made before any form, the toolkit is destroyed last, after every window, and before the
// process exits: Qt must not be taken down by the exit handlers, after its own statics are
// gone.
TToolkit::TToolkit(TComponent* AOwner)
    : TComponent(AOwner), name_(ProgramName()), argv_{name_.data(), nullptr},
      application_(StartedToolkit(argc_, argv_)) {
  // A new application object knows none of the factories an earlier one had.
  for (const auto factory : {&AccessibleLabelFor, &AccessibleNotificationFor})
    QAccessible::installFactory(factory);
  // The main form decides when the program ends (its close ends the loop), not the last
  // window to close: an error box closing must not end the program on its own.
  QApplication::setQuitOnLastWindowClosed(false);
  // The desktop entry the program is installed with, by which docks and compositors match
  // its windows to it (the Wayland application id; on X11 the entry names the window class).
  QGuiApplication::setDesktopFileName(QStringLiteral(SPANULO_APP_ID));
  QApplication::setWindowIcon(LoadMainIcon());
  current = this; // only a whole toolkit is ever found
}

// Qt 6.4's Wayland client can hang for ever while its two reading threads stop: the one
// that reads for the main thread may quit with the read the main thread last prepared still
// open, and the other then waits on that read. The pending events handled and a moment
// given, it has taken the read up before the toolkit goes.
TToolkit::~TToolkit() {
  current = nullptr;
  if (!OnWayland()) return;
  QCoreApplication::processEvents();
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
}

TToolkit& Toolkit() {
  if (!current) throw EInvalidOperation("the Qt toolkit has not been brought up");
  return *current;
}

bool OnWayland() {
  return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

} // namespace QtBackend
