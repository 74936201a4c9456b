// The start of the toolkit, with Qt's way of failing there replaced by the program's own.
#include "Program.h"
#include "toolkit.h"

#include <QApplication>
#include <QStringEncoder>

#include <cstring>

namespace {

// Qt ends the process with abort() from inside QApplication's constructor when its platform
// cannot start (no display, a display that is not there, an unknown platform plugin), and
// leaves a core file behind. While the toolkit starts, its fatal message ends the process
// as every failed start-up does instead: the last-resort report, on the standard error
// stream since no box can be shown, and exit code 1. The handler never returns into Qt, so
// nothing unwinds through its frames, and allocates nothing. Qt's other messages pass on to
// the handler they went to before.
class TToolkitStart {
public:
  explicit TToolkitStart(const void* StartedFrom) noexcept {
    startedFrom_ = StartedFrom;
    previous_ = qInstallMessageHandler(Handle);
  }
  TToolkitStart(const TToolkitStart&) = delete;
  TToolkitStart& operator=(const TToolkitStart&) = delete;
  ~TToolkitStart() { qInstallMessageHandler(previous_); }

private:
  static void Handle(QtMsgType Type, const QMessageLogContext& Context, const QString& Message) {
    if (Type != QtFatalMsg) {
      if (previous_) previous_(Type, Context, Message);
      return;
    }
    char text[1'024] = "QApplication could not start the toolkit: ";
    const std::size_t start = std::strlen(text);
    // UTF-8 takes at most three bytes for each UTF-16 unit.
    const QStringView fits = QStringView(Message).trimmed().left((sizeof text - start) / 3);
    const char* end = QStringEncoder(QStringConverter::Utf8).appendToBuffer(text + start, fits);
    EndFailedStartUp("EOSError", startedFrom_,
                     std::string_view(text, static_cast<std::size_t>(end - text)),
                     "the toolkit did not start");
  }

  static inline const void* startedFrom_ = nullptr;
  static inline QtMessageHandler previous_ = nullptr;
};

} // namespace

// Not inlined, so that the report names the place in the program that started the toolkit.
[[gnu::noinline]] QApplication QtBackend::StartedToolkit(int& Argc, char** Argv) {
  const TToolkitStart start(__builtin_return_address(0));
  return QApplication(Argc, Argv);
}
