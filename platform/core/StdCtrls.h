// Labels and push buttons.
#pragma once

#include "Controls.h"

enum class TAlignment { taLeftJustify, taRightJustify, taCenter };

// Static text. With AutoSize (the default) it sizes itself to its caption in its font, so
// a label that shows a number widens with its digits.
class TLabel : public TControl {
public:
  using TControl::TControl;
  static const char* StaticClassName() noexcept { return "TLabel"; }
  TAlignment Alignment() const noexcept { return alignment_; }

  // Makes this label the readout of a result that Caption names, as "Days between:" names
  // the "6" beside it: assistive technologies hear the two as one, "Days between: 6", and
  // hear each new result as it comes.
  void SetCaptionLabel(TLabel& Caption);
  std::string AccessibleName() const override;

  bool SetProperty(std::string_view Name, const TPropertyValue& Value) override;
  void CreatePeer(TFormPeer& ParentPeer) override;
  void ScaleBy(int Multiplier, int Divider) override;

private:
  void CaptionChanged() override;
  void AdjustSize();
  TLabelPeer* LabelPeer() const noexcept;
  void LinkCaptionPeers();

  bool autoSize_ = true;
  TAlignment alignment_ = TAlignment::taLeftJustify;
  TFormPeer* measure_ = nullptr;   // the parent's peer, which measures text in the form's font
  TLabel* captionLabel_ = nullptr; // the label that names this one's result
  TLabel* readout_ = nullptr;      // the label whose result this one names
};

// A push button. It is never the form's default or cancel button: Enter presses it only
// while it has the focus, and Esc never does.
class TButton : public TControl {
public:
  using TControl::TControl;
  static const char* StaticClassName() noexcept { return "TButton"; }
  bool TakesFocus() const noexcept override { return true; }

  void SetOnClick(TNotifyEvent Handler);
  // What a press of the button runs; the backend calls it for a click, Space or Enter.
  void Click();

  bool SetProperty(std::string_view Name, const TPropertyValue& Value) override;
  bool SetEvent(std::string_view Name, TNotifyEvent Handler) override;
  void CreatePeer(TFormPeer& ParentPeer) override;

private:
  TNotifyEvent onClick_ = NoOpEvent();
};
