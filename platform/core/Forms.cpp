#include "Forms.h"

#include "Backend.h"
#include "FormReader.h"
#include "StdCtrls.h"
#include "SysUtils.h"
#include "TestHooks.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdio>
#include <initializer_list>
#include <new>
#include <vector>

namespace {
// The application object lives as long as the process and is never destroyed by the exit
// handlers: RunProgram destroys what it owns before the process ends, and a toolkit that
// ends the process from another thread (Qt does when the X server goes away) must not find
// the main thread's windows being torn down under it.
TApplication& TheApplication() {
  alignas(TApplication) static unsigned char storage[sizeof(TApplication)];
  static auto* const application = new (storage) TApplication(nullptr);
  return *application;
}

} // namespace

TApplication* Application = &TheApplication();

// ---------------------------------------------------------------------------------------
// TFormClass

void TFormClass::BindField(TForm& Form, TComponent& Component) const {
  const auto field = fields_.find(Component.Name());
  if (field == fields_.end())
    throw EReadError("the form class " + className_ + " has no field named " + Component.Name());
  if (!field->second.Bind(Form, Component))
    throw EReadError("the field " + Component.Name() + " of " + className_ + " is a " +
                     field->second.ClassName + ", not what the description makes it");
}

void TFormClass::CheckAllFieldsBound(const std::set<std::string>& Bound) const {
  std::string missing;
  for (const auto& [name, binding] : fields_)
    if (!Bound.contains(name)) missing += (missing.empty() ? "" : ", ") + name;
  if (!missing.empty())
    throw EReadError("the description has no component for the field(s) " + missing + " of " +
                     className_);
}

TNotifyEvent TFormClass::Handler(TForm& Form, const std::string& Name) const {
  const auto handler = handlers_.find(Name);
  if (handler == handlers_.end())
    throw EReadError("the form class " + className_ + " has no handler named " + Name);
  return handler->second(Form);
}

namespace {
template <class T>
T& ComponentOfForm(TForm& Form, const std::string& ClassName, const std::string& Name,
                   const char* Kind) {
  T* found = dynamic_cast<T*>(Form.FindComponent(Name));
  if (!found)
    throw EReadError("the form class " + ClassName + " makes " + Name +
                     " known to assistive technologies, but its description has no " + Kind +
                     " of that name");
  return *found;
}
} // namespace

void TFormClass::ApplyAccessibility(TForm& Form) const {
  for (const auto& [component, name] : accessibleNames_)
    ComponentOfForm<TControl>(Form, className_, component, "control").SetAccessibleName(name);
  for (const auto& [result, caption] : readouts_)
    ComponentOfForm<TLabel>(Form, className_, result, "label")
        .SetCaptionLabel(ComponentOfForm<TLabel>(Form, className_, caption, "label"));
}

// ---------------------------------------------------------------------------------------
// TForm

namespace {

constexpr auto BorderStyleNames = std::to_array<TEnumName<TFormBorderStyle>>(
    {{"bsNone", TFormBorderStyle::bsNone, TFeature::FrameNone},
     {"bsSingle", TFormBorderStyle::bsSingle, TFeature::FrameSingle},
     {"bsSizeable", TFormBorderStyle::bsSizeable, TFeature::FrameSizeable},
     {"bsDialog", TFormBorderStyle::bsDialog, TFeature::FrameDialog},
     {"bsToolWindow", TFormBorderStyle::bsToolWindow, TFeature::FrameToolWindow},
     {"bsSizeToolWin", TFormBorderStyle::bsSizeToolWin, TFeature::FrameSizeableToolWindow}});

constexpr auto PositionNames = std::to_array<TEnumName<TPosition>>(
    {{"poDesigned", TPosition::poDesigned, TFeature::PlacedAsDesigned},
     {"poDefault", TPosition::poDefault, TFeature::PlacedByThePlatform},
     {"poDefaultPosOnly", TPosition::poDefaultPosOnly, TFeature::PlacedByThePlatform},
     {"poDefaultSizeOnly", TPosition::poDefaultSizeOnly, TFeature::PlacedByThePlatform},
     {"poScreenCenter", TPosition::poScreenCenter, TFeature::CentredOnTheScreen}});

} // namespace

TForm::~TForm() {
  // The controls go in the order of their destruction, before the form, which holds them;
  // their windows may have gone with the form's already.
  if (FormPeer()) FormPeer()->ReleaseWindows();
  DestroyComponents();
}

void TForm::Create() {
  if (TestHooks::Active(TestHooks::TSwitch::OutOfMemory)) TestHooks::RunOutOfMemory();
  const TFormClass& formClass = FormClass();
  const std::string text =
      TestHooks::DescriptionForTest(Backend::LoadFormResource(formClass.ClassName()));
  ReadForm(text, *this, formClass);
  formClass.ApplyAccessibility(*this);
  CreateWindowAndControls();
}

TFormPeer* TForm::FormPeer() const noexcept {
  // The only peer a form ever attaches is the one CreateFormPeer made.
  return static_cast<TFormPeer*>(Peer());
}

void TForm::CreateWindowAndControls() {
  design_ = {pixelsPerInch_, textHeight_, font_.PixelHeight, {ClientWidth(), ClientHeight()}};
  // Where the toolkit scales whole windows itself, its pixels are as dense as the design's.
  const Backend::TScreenDensity screen = Backend::ScreenDensity();
  int density = screen.ToolkitScales ? design_.PixelsPerInch : screen.PixelsPerInch;
  font_.PixelHeight = FontHeightAt(density);
  AttachPeer(Backend::CreateFormPeer(*this));
  // The window is made at the screen's density, and then knows its monitor's: where that is
  // another, the layout is made for the monitor's.
  if (const int own = FormPeer()->PixelsPerInch(); !screen.ToolkitScales && own != density) {
    density = own;
    font_ = FontAt(density);
    FormPeer()->SetFont(font_);
  }
  LayOutFor(density);

  std::vector<TControl*> controls = Controls();
  // Windows and widgets take their tab order from the order of creation.
  const auto place = [](const TControl* c) {
    return c->TakesFocus() ? (c->TabOrder() < 0 ? INT_MAX - 1 : c->TabOrder()) : INT_MAX;
  };
  std::stable_sort(controls.begin(), controls.end(),
                   [&](const TControl* a, const TControl* b) { return place(a) < place(b); });
  for (TControl* control : controls)
    control->CreatePeer(*FormPeer());
}

void TForm::ChangeDensity(int ScreenPixelsPerInch) {
  if (!FormPeer()) throw EInvalidOperation("form '" + Name() + "' has no window to lay out");
  font_ = FontAt(ScreenPixelsPerInch);
  FormPeer()->SetFont(font_);
  LayOutFor(ScreenPixelsPerInch);
}

// The font grows with the density, in proportion to the one the layout was made for.
int TForm::FontHeightAt(int ScreenPixelsPerInch) const {
  if (ScreenPixelsPerInch <= 0)
    throw EInvalidOperation("form '" + Name() + "' cannot be laid out for a screen of " +
                            IntToStr(ScreenPixelsPerInch) + " pixels per inch");
  return ScaledBy(design_.FontHeight, ScreenPixelsPerInch, design_.PixelsPerInch);
}

// At the density the layout was made for, it stays as made, whatever the font. At another,
// when the font's text height differs from the one the layout was made for, the layout
// follows the text. Each density's layout is made afresh from the description, so that a
// window moved from screen to screen and back never drifts by a pixel of rounding.
void TForm::LayOutFor(int ScreenPixelsPerInch) {
  textHeight_ = LayoutTextHeight(ScreenPixelsPerInch, FormPeer()->TextExtent("0").Height);
  pixelsPerInch_ = ScreenPixelsPerInch;
  ScaleControls(textHeight_, design_.TextHeight);
}

int TForm::LayoutTextHeight(int ScreenPixelsPerInch, int LineHeight) const {
  const bool followsText = ScreenPixelsPerInch != design_.PixelsPerInch && LineHeight > 0 &&
                           LineHeight != design_.TextHeight;
  return followsText ? LineHeight : design_.TextHeight;
}

TFont TForm::FontAt(int ScreenPixelsPerInch) const {
  TFont font = font_;
  font.PixelHeight = FontHeightAt(ScreenPixelsPerInch);
  return font;
}

TSize TForm::ClientSizeAt(int ScreenPixelsPerInch, int LineHeight) const {
  return ScaledClientSize(LayoutTextHeight(ScreenPixelsPerInch, LineHeight), design_.TextHeight);
}

TSize TForm::ScaledClientSize(int Multiplier, int Divider) const {
  return {ScaledBy(design_.ClientSize.Width, Multiplier, Divider),
          ScaledBy(design_.ClientSize.Height, Multiplier, Divider)};
}

// The client area and every control; the frame stays where it is.
void TForm::ScaleControls(int Multiplier, int Divider) {
  const TSize client = ScaledClientSize(Multiplier, Divider);
  FormPeer()->SetClientSize(client);
  RecordBounds({Left(), Top(), client.Width, client.Height});
  for (TControl* control : Controls())
    control->ScaleBy(Multiplier, Divider);
}

// The controls the form owns and holds, in the order of creation.
std::vector<TControl*> TForm::Controls() const {
  std::vector<TControl*> controls;
  for (int i = 0; i < ComponentCount(); ++i)
    if (auto* control = dynamic_cast<TControl*>(Components(i));
        control && control->Parent() == this)
      controls.push_back(control);
  return controls;
}

void TForm::Show() {
  if (!FormPeer()) throw EInvalidOperation("form '" + Name() + "' has no window to show");
  FormPeer()->Show();
}

void TForm::SettleControls() {
  for (TControl* control : Controls())
    control->Settle();
}

void TForm::ResultShown(const TLabel& Readout) {
  // A result set twice in one press is heard once, as it stands now.
  if (std::find(newResults_.begin(), newResults_.end(), &Readout) == newResults_.end())
    newResults_.push_back(&Readout);
}

void TForm::AnnounceResults() {
  std::vector<const TLabel*> results;
  results.swap(newResults_);
  if (results.empty() || !FormPeer()) return;
  std::string message;
  for (const TLabel* result : results)
    message += (message.empty() ? "" : ", ") + result->AccessibleName();
  FormPeer()->Announce(message);
}

void TForm::Closed() {
  Application->Dispatch([this] {
    if (Application->MainForm() == this) Application->Terminate();
  });
}

bool TForm::SetProperty(std::string_view Property, const TPropertyValue& Value) {
  using F = TForm;
  static constexpr auto properties = std::to_array<TProperty<F>>({
      {"BorderStyle",
       [](F& Form, const TPropertyValue& V) { Form.borderStyle_ = V.AsEnum(BorderStyleNames); }},
      {"Position",
       [](F& Form, const TPropertyValue& V) { Form.position_ = V.AsEnum(PositionNames); }},
      {"Color", [](F& Form, const TPropertyValue& V) { Form.color_ = ColorFromDescription(V); }},
      {"ClientWidth",
       [](F& Form, const TPropertyValue& V) {
         Form.RecordBounds({Form.Left(), Form.Top(), PositiveInteger(V), Form.Height()});
       }},
      {"ClientHeight",
       [](F& Form, const TPropertyValue& V) {
         Form.RecordBounds({Form.Left(), Form.Top(), Form.Width(), PositiveInteger(V)});
       }},
      {"PixelsPerInch",
       [](F& Form, const TPropertyValue& V) { Form.pixelsPerInch_ = PositiveInteger(V); }},
      {"TextHeight",
       [](F& Form, const TPropertyValue& V) { Form.textHeight_ = PositiveInteger(V); }},
      // No form of ours handles a creation or destruction event, which is all the order of
      // those two would change.
      {"OldCreateOrder", [](F&, const TPropertyValue& V) { V.AsBoolean(); }},
      // A form's size is its client area's; the frame around it is the platform's.
      {"Width", [](F&, const TPropertyValue&) { RefuseOuterSize("Width"); }},
      {"Height", [](F&, const TPropertyValue&) { RefuseOuterSize("Height"); }},
  });
  if (Property.starts_with("Font.")) return font_.SetProperty(Property.substr(5), Value);
  return SetByTable(properties, *this, Property, Value) || TControl::SetProperty(Property, Value);
}

int TForm::PositiveInteger(const TPropertyValue& Value) {
  const int number = Value.AsInteger();
  if (number <= 0) throw EReadError("expected a positive number, found " + Value.Written());
  return number;
}

void TForm::RefuseOuterSize(std::string_view Property) {
  throw EReadError("a form's size is given as ClientWidth and ClientHeight, not as " +
                   std::string(Property));
}

void TForm::CreatePeer(TFormPeer& /*ParentPeer*/) {
  throw EInvalidOperation("a form is a top-level window and has no parent");
}

// ---------------------------------------------------------------------------------------
// TApplication

void TApplication::Initialize() {
  if (initialized_) return;
  Backend::Initialize();
  initialized_ = true;
}

// Everything the application owns goes, the toolkit's own objects too: Initialize brings
// them back.
void TApplication::DestroyComponents() noexcept {
  mainForm_ = nullptr;
  TComponent::DestroyComponents();
  initialized_ = false;
}

void TApplication::AdoptCreatedForm(TForm& Form) {
  if (!mainForm_) mainForm_ = &Form;
}

void TApplication::Run() {
  if (!mainForm_) return;
  mainForm_->Show();
  loopRunsOn_ = Backend::RunMessageLoop() == Backend::TMessageLoop::RunsOn;
}

void TApplication::Terminate() {
  Backend::QuitMessageLoop();
}

std::string TApplication::Title() const {
  return ApplicationTitleOf(Backend::ExecutablePath());
}

void TApplication::Dispatch(const std::function<void()>& Handler) noexcept {
  try {
    Handler();
  } catch (const std::exception& error) {
    ShowException(error);
  } catch (...) {
    ShowException(Exception("an unknown error occurred"));
  }
}

void TApplication::ShowException(const std::exception& Error) noexcept {
  const auto* own = dynamic_cast<const Exception*>(&Error);
  try {
    Backend::ShowErrorBox(Backend::TErrorBox::Application, Title(),
                          WithFullStop(own ? own->Message() : Error.what()));
  } catch (const std::exception& boxError) {
    // The box itself failed: the standard error stream is the last place to tell.
    // Unformatted, so that no formatting code is linked for this one line.
    for (const char* part :
         {Error.what(), "\n(and the error box could not be shown: ", boxError.what(), ")\n"})
      std::fputs(part, stderr);
  }
}

std::string ApplicationTitleOf(const std::string& ExecutablePath) {
  const auto slash = ExecutablePath.find_last_of("/\\");
  std::string name = ExecutablePath.substr(slash == std::string::npos ? 0 : slash + 1);
  if (const auto dot = name.find('.'); dot != std::string::npos) name.resize(dot);
  if (!name.empty())
    std::transform(name.begin() + 1, name.end(), name.begin() + 1,
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return name;
}
