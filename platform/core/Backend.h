// The functions each backend provides, besides the peers. Exactly one backend is compiled
// into a build. Every failing platform call raises EOSError naming the call.
#pragma once

#include "Peers.h"

#include <memory>
#include <string>

class TForm;
class TLabel;
class TButton;
class TDateTimePicker;

namespace Backend {

// Brings up the toolkit (common controls, the application object of the toolkit).
void Initialize();

// The density of the screen the main form will appear on, in pixels per inch.
int ScreenPixelsPerInch();

std::unique_ptr<TFormPeer> CreateFormPeer(TForm& Form);
std::unique_ptr<TLabelPeer> CreateLabelPeer(TLabel& Label, TFormPeer& Parent);
std::unique_ptr<TChildControlPeer> CreateButtonPeer(TButton& Button, TFormPeer& Parent);
std::unique_ptr<TPickerPeer> CreatePickerPeer(TDateTimePicker& Picker, TFormPeer& Parent);

// Dispatches events until QuitMessageLoop is called.
void RunMessageLoop();
void QuitMessageLoop();

enum class TErrorBox {
  Application, // an error while an event was handled: owned by the application
  LastResort,  // start-up failed: task-modal
};
// A message box with an OK button and the stop icon. Returns when the user dismisses it.
void ShowErrorBox(TErrorBox Kind, const std::string& Caption, const std::string& Text);

// The running executable's full path.
std::string ExecutablePath();

// The form description stored in the executable under Name. Throws EResNotFound.
std::string LoadFormResource(const std::string& Name);

} // namespace Backend
