// The functions each backend provides, besides the peers. Exactly one backend is compiled
// into a build. Every failing platform call raises EOSError naming the call.
#pragma once

#include "Features.h"
#include "Peers.h"

#include <memory>
#include <string>

class TForm;
class TLabel;
class TButton;
class TDateTimePicker;

namespace Backend {

// Brings up the toolkit (common controls, the application object of the toolkit): every
// backend keeps its state in one component of the application object, its TToolkit, which
// its own files reach through its Toolkit(); that throws EInvalidOperation while the toolkit
// is not up. Called only by TApplication::Initialize, which calls it once; after the
// application has destroyed its components, the toolkit among them, it brings it up anew.
void Initialize();

// What the backend honours of what a description can ask (see TFeature).
const TFeatures& Features() noexcept;

// The screen the main form will appear on, and who fits a layout to its density.
struct TScreenDensity {
  int PixelsPerInch;
  // True where the toolkit itself scales every window to the screen (its pixels are
  // independent of the density): the layout then stays as it was made. False where a pixel
  // is the screen's: the form scales its font and its layout to the density.
  bool ToolkitScales;
};
TScreenDensity ScreenDensity();

std::unique_ptr<TFormPeer> CreateFormPeer(TForm& Form);
std::unique_ptr<TLabelPeer> CreateLabelPeer(TLabel& Label, TFormPeer& Parent);
std::unique_ptr<TChildControlPeer> CreateButtonPeer(TButton& Button, TFormPeer& Parent);
std::unique_ptr<TPickerPeer> CreatePickerPeer(TDateTimePicker& Picker, TFormPeer& Parent);

// Dispatches events until QuitMessageLoop is called, then says the loop has Ended. Where the
// platform's own loop runs on once the start-up code has returned (a browser's), it returns
// RunsOn at once, and every object of the program must stay as it is for the events to come.
enum class TMessageLoop { Ended, RunsOn };
TMessageLoop RunMessageLoop();
void QuitMessageLoop();

enum class TErrorBox {
  Application, // an error while an event was handled: owned by the main window
  LastResort,  // start-up failed: no window to own it, so it holds up the whole program
};
// A message box with an OK button and the stop icon. Returns when the user dismisses it.
void ShowErrorBox(TErrorBox Kind, const std::string& Caption, const std::string& Text);

// The running executable's full path.
std::string ExecutablePath();

// The description of the form class ClassName, stored among the executable's resources
// under that name as the platform spells resource names. Throws EResNotFound.
std::string LoadFormResource(const std::string& ClassName);

} // namespace Backend
