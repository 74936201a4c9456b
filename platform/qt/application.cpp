// The Qt application object, its event loop and the facts about the process.
#include "Backend.h"
#include "Forms.h"
#include "SysUtils.h"
#include "qtbackend.h"

#include <QApplication>
#include <QIcon>

#include <chrono>
#include <filesystem>
#include <system_error>
#include <thread>

namespace {

std::string ProgramName() {
  return std::filesystem::path(Backend::ExecutablePath()).filename().string();
}

// The toolkit lives as a component of the application object, created before any form: the
// application destroys it last, after every window, and before the process exits (Qt must
// not be taken down by the exit handlers, after its own statics are gone).
// QApplication keeps argc and argv by reference for its whole life, so they live beside it;
// the program takes no command line, so argv holds only the executable's name.
class TToolkit : public TComponent {
public:
  explicit TToolkit(TComponent* AOwner)
      : TComponent(AOwner), name_(ProgramName()), argv_{name_.data(), nullptr},
        application_(QtBackend::StartedToolkit(argc_, argv_)) {
    // The main form decides when the program ends (its close ends the loop), not the last
    // window to close: an error box closing must not end the program on its own.
    QApplication::setQuitOnLastWindowClosed(false);
    // The desktop entry the program is installed with, by which docks and compositors match
    // its windows to it (the Wayland application id; on X11 the entry names the window class).
    QGuiApplication::setDesktopFileName(QStringLiteral(SPANULO_APP_ID));
    QApplication::setWindowIcon(QtBackend::LoadMainIcon());
  }
  TToolkit(const TToolkit&) = delete;
  TToolkit& operator=(const TToolkit&) = delete;

  // Qt 6.4's Wayland client can hang for ever while its two reading threads stop: the one
  // that reads for the main thread may quit with the read the main thread last prepared
  // still open, and the other then waits on that read. The pending events handled and a
  // moment given, it has taken the read up before the toolkit goes.
  ~TToolkit() override {
    if (!QtBackend::OnWayland()) return;
    QCoreApplication::processEvents();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }

private:
  std::string name_;
  int argc_ = 1;
  char* argv_[2];
  QApplication application_;
};

} // namespace

bool QtBackend::OnWayland() {
  return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

void Backend::Initialize() {
  if (QCoreApplication::instance()) return;
  CreateOwned<TToolkit>(*Application);
}

// Every frame, placement, alignment, date format and font style a description can ask for.
const TFeatures& Backend::Features() noexcept {
  static const TFeatures all = AllFeatures();
  return all;
}

// Qt's own high-DPI scaling keeps the layout's proportions on a dense screen: the layout's
// pixels are Qt's device-independent ones.
Backend::TScreenDensity Backend::ScreenDensity() {
  return {96, true};
}

void Backend::RunMessageLoop() {
  if (!QCoreApplication::instance())
    throw EOSError("QApplication::exec: the toolkit was not initialized");
  if (const int code = QApplication::exec(); code != 0)
    throw EOSError("QApplication::exec ended with code " + IntToStr(code));
}

void Backend::QuitMessageLoop() {
  QCoreApplication::quit();
}

std::string Backend::ExecutablePath() {
  std::error_code error;
  const std::filesystem::path path = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) throw EOSError("readlink /proc/self/exe failed: " + error.message());
  return path.string();
}
