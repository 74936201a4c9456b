// Forms, the application object and what a form class publishes to its description.
#pragma once

#include "Controls.h"
#include "Peers.h"

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

class TForm;
class TLabel;

// What a form class offers its description: its class name, the fields that the
// description's components bind to and the handlers its events bind to, all by name.
class TFormClass {
public:
  explicit TFormClass(std::string ClassName) : className_(std::move(ClassName)) {}

  template <class TF, class TC> TFormClass& Field(const std::string& Name, TC* TF::*Member) {
    fields_[Name] = {TC::StaticClassName(), [Member](TForm& Form, TComponent& Component) {
                       auto* typed = dynamic_cast<TC*>(&Component);
                       if (typed) static_cast<TF&>(Form).*Member = typed;
                       return typed != nullptr;
                     }};
    return *this;
  }

  template <class TF> TFormClass& Handler(const std::string& Name, void (TF::*Method)(TObject*)) {
    handlers_[Name] = [Method](TForm& Form) -> TNotifyEvent {
      return [&Form, Method](TObject* Sender) { (static_cast<TF&>(Form).*Method)(Sender); };
    };
    return *this;
  }

  // What assistive technologies call a component where its caption says too little or
  // nothing: the program's own words, kept with its fields.
  TFormClass& AccessibleName(const std::string& Component, std::string Name) {
    accessibleNames_.emplace_back(Component, std::move(Name));
    return *this;
  }
  // The label Result shows a result that the label Caption names (see TLabel::SetCaptionLabel).
  TFormClass& Readout(const std::string& Result, const std::string& Caption) {
    readouts_.emplace_back(Result, Caption);
    return *this;
  }

  // The class's name, which is also the name of the resource that holds its description
  // (each platform spells resource names its own way: Windows in capitals, TFORM1).
  const std::string& ClassName() const noexcept { return className_; }

  // Binds Component to the field of its name. Throws EReadError when there is no such
  // field or the field is of another class.
  void BindField(TForm& Form, TComponent& Component) const;
  // Throws EReadError naming every field that no component of the description filled.
  void CheckAllFieldsBound(const std::set<std::string>& Bound) const;
  // The event that runs the named handler on Form. Throws EReadError for an unknown name.
  TNotifyEvent Handler(TForm& Form, const std::string& Name) const;
  // Gives the components of a read form their accessible names and readouts. Throws
  // EReadError when the description has no such component, or one of another kind.
  void ApplyAccessibility(TForm& Form) const;

private:
  struct TFieldBinding {
    const char* ClassName = nullptr;
    std::function<bool(TForm&, TComponent&)> Bind;
  };
  std::string className_;
  std::map<std::string, TFieldBinding, std::less<>> fields_;
  std::map<std::string, std::function<TNotifyEvent(TForm&)>, std::less<>> handlers_;
  std::vector<std::pair<std::string, std::string>> accessibleNames_; // component, name
  std::vector<std::pair<std::string, std::string>> readouts_;        // result, caption
};

enum class TFormBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin };
enum class TPosition { poDesigned, poDefault, poDefaultPosOnly, poDefaultSizeOnly, poScreenCenter };

// A top-level window built from its description. A derived class names its description
// and publishes its fields and handlers through FormClass().
// NOLINTNEXTLINE(cppcoreguidelines-special-member-functions): TObject forbids copies
class TForm : public TControl {
public:
  using TControl::TControl;
  ~TForm() override;

  static const char* StaticClassName() noexcept { return "TForm"; }

  // Reads the form's description from the executable, applies it and creates the window
  // with all its controls. Called once, by TApplication::CreateForm.
  void Create();

  TFormBorderStyle BorderStyle() const noexcept { return borderStyle_; }
  TPosition Position() const noexcept { return position_; }
  const TColor& Color() const noexcept { return color_; }
  const TFont& FormFont() const noexcept { return font_; }
  // The client area's size: a form's bounds are its frame's place and this size.
  int ClientWidth() const noexcept { return Width(); }
  int ClientHeight() const noexcept { return Height(); }
  int PixelsPerInch() const noexcept { return pixelsPerInch_; }

  // The form's window as its backend made it; null until the form is created.
  TFormPeer* FormPeer() const noexcept;

  // The backend reports that the user closed the window.
  void Closed();
  // The backend reports that the window has reached a screen of another density: the form
  // lays itself out for it as it does at start-up.
  void ChangeDensity(int ScreenPixelsPerInch);
  // What ChangeDensity would make of the form, without making it: the font at the density,
  // and the client area where a line of text in that font is LineHeight pixels high.
  TFont FontAt(int ScreenPixelsPerInch) const;
  TSize ClientSizeAt(int ScreenPixelsPerInch, int LineHeight) const;
  void Show();
  // Every control on the form settles (TControl::Settle): a press is about to be handled.
  void SettleControls();

  // A readout of the form shows a new result. The press that brought it announces it with
  // the others it brought, once its handler is done (AnnounceResults), each with its caption.
  void ResultShown(const TLabel& Readout);
  void AnnounceResults();

  bool SetProperty(std::string_view Property, const TPropertyValue& Value) override;
  void CreatePeer(TFormPeer& ParentPeer) override;

protected:
  virtual const TFormClass& FormClass() const = 0;

private:
  void CreateWindowAndControls();
  std::vector<TControl*> Controls() const;
  int FontHeightAt(int ScreenPixelsPerInch) const;
  void LayOutFor(int ScreenPixelsPerInch);
  int LayoutTextHeight(int ScreenPixelsPerInch, int LineHeight) const;
  TSize ScaledClientSize(int Multiplier, int Divider) const;
  void ScaleControls(int Multiplier, int Divider);
  static int PositiveInteger(const TPropertyValue& Value);
  [[noreturn]] static void RefuseOuterSize(std::string_view Property);

  TFormBorderStyle borderStyle_ = TFormBorderStyle::bsSizeable;
  TPosition position_ = TPosition::poDefaultPosOnly;
  TColor color_ = TColorRole::ButtonFace;
  TFont font_;
  std::vector<const TLabel*> newResults_; // in the order shown, each once
  int pixelsPerInch_ = 96;                // the density the layout is laid out for now...
  int textHeight_ = 13;                   // ...and the height of a line of text in its font there
  // What the description made the layout for, kept while the form follows the screen's.
  struct TDesign {
    int PixelsPerInch, TextHeight, FontHeight;
    TSize ClientSize;
  } design_{};
};

// The application: it owns the forms, runs the message loop and shows the errors that
// event handlers raise.
class TApplication : public TComponent {
public:
  using TComponent::TComponent;

  // Brings up the backend's toolkit (Backend::Initialize), once: a second call does nothing
  // until DestroyComponents has taken the toolkit down with the rest.
  void Initialize();
  void DestroyComponents() noexcept override;
  // Creates a form of class T owned by the application; the first one becomes the main
  // form. On failure Reference is left empty and the error passes to the caller.
  template <class T> void CreateForm(T*& Reference);
  // Shows the main form and dispatches events until it is closed, or hands them to a
  // platform loop that runs on after the start-up code (LoopRunsOn).
  void Run();
  void Terminate();

  TForm* MainForm() const noexcept { return mainForm_; }
  bool LoopRunsOn() const noexcept { return loopRunsOn_; }
  // The executable's file name without its folder, cut at its first '.', every character
  // after the first in lower case.
  std::string Title() const;

  // Runs an event's handler; an error it raises is shown to the user and the program
  // carries on.
  void Dispatch(const std::function<void()>& Handler) noexcept;
  void ShowException(const std::exception& Error) noexcept;

private:
  void AdoptCreatedForm(TForm& Form);

  TForm* mainForm_ = nullptr;
  bool initialized_ = false;
  bool loopRunsOn_ = false;
};

// The one application object, alive from start-up to the end of the process.
extern TApplication* Application;

template <class T> void TApplication::CreateForm(T*& Reference) {
  Reference = &CreateOwned<T>(*this);
  try {
    Reference->Create();
  } catch (...) {
    T* failed = Reference;
    Reference = nullptr;
    RemoveComponent(*failed); // destroyed here, before the error travels on
    throw;
  }
  AdoptCreatedForm(*Reference);
}

// The title rule for an executable path, separated out for its tests.
std::string ApplicationTitleOf(const std::string& ExecutablePath);
