/*
 * Defines the Backend functions over one shared in-memory state in place of a real toolkit. A test
 * fills in that state, creates its forms and then reads back what was recorded. The Create
 * functions build peers that log their control's name on construction and destruction, and later
 * calls on a peer land in the state, mostly under that name. Failure switches and pending edits
 * are read from the same state, so they must be set before the call they are to affect.
 */
#include "FakeBackend.h"

#include "Backend.h"
#include "ComCtrls.h"
#include "Forms.h"
#include "StdCtrls.h"
#include "SysUtils.h"

#include <algorithm>
#include <climits>
#include <cstdint>

namespace FakeBackend {
TState& State() {
  // Built on the first call and kept at one address for the whole run. Reset assigns over it, so
  // references to the state stay valid, but iterators into its containers do not.
  static TState state;
  return state;
}
void Reset() {
  State() = TState{};
}
} // namespace FakeBackend

namespace {
using FakeBackend::State;

// A description may give any font height, the most negative too: the fake measures in 64
// bits and answers at most what an int holds.
int Clamped(std::int64_t Size) {
  return static_cast<int>(std::clamp<std::int64_t>(Size, INT_MIN, INT_MAX));
}
// A size at a font of 11 pixels scaled to PixelHeight, rounded as ScaledBy rounds.
std::int64_t AtFontHeight(int Size, int PixelHeight) {
  // Widening one factor first keeps the product in 64 bits; 6 x INT_MIN would overflow an int.
  const std::int64_t scaled = Size * static_cast<std::int64_t>(PixelHeight);
  // Adding 5 before the division rounds to the nearest: a width of 6 at 13 pixels gives 78, and 83
  // / 11 is 7.
  return (scaled + 5) / 11;
}

template <class TBase> class TFakePeer : public TBase {
public:
  explicit TFakePeer(std::string Name) : name_(std::move(Name)) {
    State().Created.push_back(name_);
  }
  // A peer still alive at a Reset logs its end into the fresh state, so forms must be destroyed
  // first or Created and Destroyed no longer match.
  ~TFakePeer() override { State().Destroyed.push_back(name_); }
  void SetBounds(const TRect& Bounds) override { State().Bounds[name_] = Bounds; }
  void SetText(const std::string& Text) override { State().Texts[name_] = Text; }

protected:
  std::string name_;
};

template <class TBase> class TFakeControl : public TFakePeer<TBase> {
public:
  using TFakePeer<TBase>::TFakePeer;
  void SetAccessibleName(const std::string& Name) override {
    State().NamesTold.emplace_back(this->name_, Name);
  }
  const std::string& Name() const noexcept { return this->name_; }
};

class TFakeLabel : public TFakeControl<TLabelPeer> {
public:
  using TFakeControl::TFakeControl;
  void SetCaptionLabel(TLabelPeer& Caption) override {
    // The cast holds because CreateLabelPeer makes no other kind of label peer.
    State().CaptionLabels[name_] = static_cast<TFakeLabel&>(Caption).Name();
  }
};

class TFakePicker : public TFakeControl<TPickerPeer> {
public:
  explicit TFakePicker(TDateTimePicker& Picker) : TFakeControl(Picker.Name()), picker_(Picker) {}
  void SetValue(const TCalendarTime& Value) override { State().Values[name_] = Value; }
  // The edit pending in the control is completed and reported, as a platform's would be.
  void Settle() override {
    const auto pending = State().PendingEdits.find(name_);
    if (pending == State().PendingEdits.end()) return;
    // Copied out because the erase destroys the entry. Erasing before UserChanged means that a
    // Settle called from within that report finds nothing pending and returns.
    const TCalendarTime completed = pending->second;
    State().PendingEdits.erase(pending);
    State().Values[name_] = completed;
    picker_.UserChanged(completed);
  }

private:
  TDateTimePicker& picker_;
};

class TFakeForm : public TFakePeer<TFormPeer> {
public:
  TFakeForm(TForm& Form) : TFakePeer(Form.Name()), form_(Form) {
    State().ClientSize = {Form.ClientWidth(), Form.ClientHeight()};
  }
  TSize TextExtent(const std::string& Text) const override {
    const int height = form_.FormFont().PixelHeight;
    // The character width is rounded before it is multiplied: five bytes of text at 13 pixels
    // measure 5 x 7 = 35 wide and 174 / 11 = 15 high.
    return {
        Clamped(static_cast<std::int64_t>(Text.size()) * AtFontHeight(State().CharWidth, height)),
        Clamped(AtFontHeight(State().LineHeight, height))};
  }
  int PixelsPerInch() const override {
    return State().WindowPixelsPerInch ? State().WindowPixelsPerInch : State().PixelsPerInch;
  }
  void SetClientSize(const TSize& Size) override { State().ClientSize = Size; }
  void SetFont(const TFont& Font) override { State().FontHeight = Font.PixelHeight; }
  void Show() override { State().Shown = true; }
  void Announce(const std::string& Message) noexcept override {
    State().Announced.push_back(Message);
  }
  void ReleaseWindows() noexcept override {}

private:
  TForm& form_;
};

template <class TPeer> std::unique_ptr<TPeer> Made(TControl& Control, std::unique_ptr<TPeer> Peer) {
  Peer->SetBounds(Control.BoundsRect());
  Peer->SetText(Control.Caption());
  return Peer;
}
} // namespace

void Backend::Initialize() {
  ++State().Initialized;
}
const TFeatures& Backend::Features() noexcept {
  return State().Features;
}
Backend::TScreenDensity Backend::ScreenDensity() {
  return {State().PixelsPerInch, State().ToolkitScales};
}

std::unique_ptr<TFormPeer> Backend::CreateFormPeer(TForm& Form) {
  return std::make_unique<TFakeForm>(Form);
}
std::unique_ptr<TLabelPeer> Backend::CreateLabelPeer(TLabel& Label, TFormPeer&) {
  return Made<TLabelPeer>(Label, std::make_unique<TFakeLabel>(Label.Name()));
}
std::unique_ptr<TChildControlPeer> Backend::CreateButtonPeer(TButton& Button, TFormPeer&) {
  return Made<TChildControlPeer>(Button,
                                 std::make_unique<TFakeControl<TChildControlPeer>>(Button.Name()));
}
std::unique_ptr<TPickerPeer> Backend::CreatePickerPeer(TDateTimePicker& Picker, TFormPeer&) {
  // Thrown before the peer exists, so Created holds no entry for this picker, only for what was
  // made before it.
  if (State().FailPickerCreation)
    throw EOSError("cannot create the window of class SysDateTimePick32: class not found");
  return Made<TPickerPeer>(Picker, std::make_unique<TFakePicker>(Picker));
}

Backend::TMessageLoop Backend::RunMessageLoop() {
  State().LoopRan = true;
  return TMessageLoop::Ended;
}
void Backend::QuitMessageLoop() {
  State().QuitAsked = true;
}

void Backend::ShowErrorBox(TErrorBox Kind, const std::string& Caption, const std::string& Text) {
  // A box that fails leaves no entry in Boxes.
  if (State().FailErrorBoxes) throw EOSError("no box can be shown here");
  State().Boxes.push_back({Kind == TErrorBox::LastResort, Caption, Text});
}

std::string Backend::ExecutablePath() {
  return State().ExecutablePath;
}

std::string Backend::LoadFormResource(const std::string& Name) {
  const auto found = State().Resources.find(Name);
  // An empty description is still found and returned; only an absent name throws.
  if (found == State().Resources.end()) throw ResourceNotFound(Name);
  return found->second;
}
