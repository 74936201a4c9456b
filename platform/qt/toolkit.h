// What the backend keeps while the program runs, in one place: a component of the
// application object, made by Backend::Initialize (which TApplication::Initialize calls once
// until the application destroys its components) and destroyed with the application's other
// components, after every form.
#pragma once

#include "Classes.h"

#include <QApplication>

#include <string>

namespace QtBackend {

// NOLINTNEXTLINE(cppcoreguidelines-special-member-functions): TObject forbids copies
class TToolkit : public TComponent {
public:
  // Starts Qt's application object and installs the backend's accessibility factories in
  // it; a toolkit that cannot start ends the process with the last-resort report and exit
  // code 1 (toolkitstart.cpp).
  explicit TToolkit(TComponent* AOwner);
  ~TToolkit() override;

private:
  // QApplication keeps argc and argv by reference for its whole life, so they live beside
  // it; the program takes no command line, so argv holds only the executable's name.
  std::string name_;
  int argc_ = 1;
  char* argv_[2];
  QApplication application_;
};

// The application's toolkit; throws EInvalidOperation while it is not up (before
// Backend::Initialize, and once the application has destroyed its components).
TToolkit& Toolkit();

// The toolkit's application object, started with the program's failure report in place of
// Qt's abort (toolkitstart.cpp).
QApplication StartedToolkit(int& Argc, char** Argv);

// Whether the toolkit runs on a Wayland compositor rather than an X server or off the screen.
bool OnWayland();

} // namespace QtBackend
