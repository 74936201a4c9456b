// What a backend implements for each kind of control. A control of the class library owns
// one peer once its window exists; the peer owns the native window and reports the user's
// actions back to its control. No native type appears here.
#pragma once

#include "DateTime.h"

#include <string>

struct TFont;

struct TRect {
  int Left, Top, Width, Height;
  friend bool operator==(const TRect&, const TRect&) = default;
};

struct TSize {
  int Width, Height;
  friend bool operator==(const TSize&, const TSize&) = default;
};

class TControlPeer {
public:
  TControlPeer() = default;
  TControlPeer(const TControlPeer&) = delete;
  TControlPeer& operator=(const TControlPeer&) = delete;
  virtual ~TControlPeer() = default;

  virtual void SetBounds(const TRect& Bounds) = 0;
  virtual void SetText(const std::string& Text) = 0;
};

// A control's window on its form (the form's own is a TFormPeer).
class TChildControlPeer : public TControlPeer {
public:
  // What assistive technologies call the control; empty leaves them the platform's own name
  // (its caption, or what it shows).
  virtual void SetAccessibleName(const std::string& Name) = 0;
};

class TLabelPeer : public TChildControlPeer {
public:
  // This label shows a result that Caption, another label on the form, names: assistive
  // technologies read the two together and announce each new result.
  virtual void SetCaptionLabel(TLabelPeer& Caption) = 0;
};

class TPickerPeer : public TChildControlPeer {
public:
  // Shows a new value. Does not report it back as a user's change.
  virtual void SetValue(const TCalendarTime& Value) = 0;
  // A button is being pressed: an edit the user left pending is completed, or, where it
  // cannot be (a field left empty, a day the month does not have), the control shows again
  // the last whole value it held. Whatever it then shows that the control has not reported
  // yet is reported as the user's change, so that the handler reads what is on the screen.
  virtual void Settle() = 0;
};

// A form's window. Its bounds (SetBounds) are where the top left corner of its frame stands
// on the screen and the size of its client area: the frame is the platform's own.
class TFormPeer : public TControlPeer {
public:
  // The size of a line of text in the form's font, in client pixels.
  virtual TSize TextExtent(const std::string& Text) const = 0;
  // The density of the screen the window is on, as the window has it: on a system with
  // monitors of several densities, not necessarily the one the user signed in at.
  virtual int PixelsPerInch() const = 0;
  // A new size of the client area; the frame keeps its place.
  virtual void SetClientSize(const TSize& Size) = 0;
  // Draws the form and every control on it in Font from now on.
  virtual void SetFont(const TFont& Font) = 0;
  // Tells assistive technologies Message as news from the window, politely, with the focus
  // left where it is and nothing new on the screen: what a press has just brought. A
  // platform that cannot tell them leaves it unsaid; accessibility never fails the program.
  virtual void Announce(const std::string& Message) noexcept = 0;
  // Shows the window as the start-up show command asks (placed by the form's Position),
  // with the keyboard focus on the first control in tab order.
  virtual void Show() = 0;
  // The form's controls are about to be destroyed, and the form after them: where the
  // platform takes a window's children with it, the windows can all go now, at once.
  virtual void ReleaseWindows() noexcept = 0;
};
