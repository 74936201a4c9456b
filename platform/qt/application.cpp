// The Qt toolkit brought up, its event loop, the main window, and the facts about the process.
#include "application.h"

#include "Backend.h"
#include "Forms.h"
#include "SysUtils.h"
#include "form.h"
#include "toolkit.h"

#include <QApplication>

#include <filesystem>
#include <system_error>

void Backend::Initialize() {
  CreateOwned<QtBackend::TToolkit>(*Application);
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

Backend::TMessageLoop Backend::RunMessageLoop() {
  if (!QCoreApplication::instance())
    throw EOSError("QApplication::exec: the toolkit was not initialized");
  if (const int code = QApplication::exec(); code != 0)
    throw EOSError("QApplication::exec ended with code " + IntToStr(code));
  return TMessageLoop::Ended;
}

void Backend::QuitMessageLoop() {
  QCoreApplication::quit();
}

QWidget* QtBackend::MainWindow() noexcept {
  const TForm* form = Application->MainForm();
  TFormPeer* window = form ? form->FormPeer() : nullptr;
  return window ? &FormWindow(*window) : nullptr;
}

std::string Backend::ExecutablePath() {
  std::error_code error;
  const std::filesystem::path path = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) throw EOSError("readlink /proc/self/exe failed: " + error.message());
  return path.string();
}
