// An in-memory backend for the unit tests of the backend-neutral class library: it records
// what the core asks of the platform and lets a test play the platform's part.
#pragma once

#include "Features.h"
#include "Peers.h"

#include <map>
#include <string>
#include <vector>

namespace FakeBackend {

struct TShownBox {
  bool LastResort;
  std::string Caption, Text;
};

struct TState {
  std::map<std::string, std::string> Resources; // name -> form description
  int PixelsPerInch = 96;
  int WindowPixelsPerInch = 0; // the form window's own density; 0: the same as the screen's
  bool ToolkitScales = false;
  TFeatures Features = AllFeatures();
  int CharWidth = 6;   // every character is this wide...
  int LineHeight = 13; // ...and a line this high, at a font of 11 pixels
  std::string ExecutablePath = "C:\\Program Files\\Spanulo\\Spanulo.exe";
  bool FailPickerCreation = false;
  bool FailErrorBoxes = false;
  std::vector<TShownBox> Boxes;
  std::vector<std::string> Created, Destroyed; // control names, in order
  std::map<std::string, std::string> Texts;    // control name -> text shown
  std::map<std::string, TRect> Bounds;         // control name -> bounds shown (a form's: its
                                               // frame's place and its client size)
  std::map<std::string, TCalendarTime> Values; // picker name -> value shown
  // picker name -> the value an edit left pending there gives once it is completed
  std::map<std::string, TCalendarTime> PendingEdits;

  std::vector<std::pair<std::string, std::string>> NamesTold; // control, accessible name
  std::map<std::string, std::string> CaptionLabels;           // readout -> its caption
  std::vector<std::string> Announced;                         // by the form, in order
  TSize ClientSize{0, 0};
  int FontHeight = 0; // the form's font as last set after its window was made
  bool Shown = false, LoopRan = false, QuitAsked = false;
  int Initialized = 0; // times the toolkit was brought up
};

// The state of the fake platform, reset by Reset().
TState& State();
void Reset();

} // namespace FakeBackend
