#include "Forms.h"

#include "Backend.h"
#include "FormReader.h"
#include "SysUtils.h"
#include "TestHooks.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdio>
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

// What the "bad-form" test fault does to the description: a class name no reader knows.
std::string CorruptedForTest(std::string Text) {
  const std::string known = "TDateTimePicker";
  if (const auto at = Text.find(known); at != std::string::npos)
    Text.replace(at, known.size(), "TDateTimePickr");
  return Text;
}
} // namespace

TApplication* Application = &TheApplication();

// ---------------------------------------------------------------------------------------
// TFormClass

std::string TFormClass::ResourceName() const {
  std::string name = className_;
  std::transform(name.begin(), name.end(), name.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return name;
}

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

// ---------------------------------------------------------------------------------------
// TForm

TForm::~TForm() {
  // The controls' windows go before the form's own, which holds them.
  DestroyComponents();
}

void TForm::Create() {
  if (TestHooks::Active("out-of-memory")) TestHooks::RunOutOfMemory();
  const TFormClass& formClass = FormClass();
  std::string text = Backend::LoadFormResource(formClass.ResourceName());
  if (TestHooks::Active("bad-form")) text = CorruptedForTest(std::move(text));
  ReadForm(text, *this, formClass);
  CreateWindowAndControls();
}

void TForm::CreateWindowAndControls() {
  const int screenPixelsPerInch = Backend::ScreenPixelsPerInch();
  const bool otherDensity = screenPixelsPerInch != pixelsPerInch_;
  if (otherDensity) font_.Height = MulDiv(font_.Height, screenPixelsPerInch, pixelsPerInch_);
  peer_ = Backend::CreateFormPeer(*this);
  if (!peer_) throw EOSError("the window of form '" + Name() + "' was not created");
  if (otherDensity) ApplyDensity(screenPixelsPerInch);

  std::vector<TControl*> controls = Controls();
  // Windows and widgets take their tab order from the order of creation.
  const auto place = [](const TControl* c) {
    return c->TakesFocus() ? (c->TabOrder() < 0 ? INT_MAX - 1 : c->TabOrder()) : INT_MAX;
  };
  std::stable_sort(controls.begin(), controls.end(),
                   [&](const TControl* a, const TControl* b) { return place(a) < place(b); });
  for (TControl* control : controls)
    control->CreatePeer(*peer_);
}

// The font has been scaled by the densities; when its text height then differs from the
// one the layout was made for, the layout follows the text.
void TForm::ApplyDensity(int ScreenPixelsPerInch) {
  const int measured = peer_->TextExtent("0").Height;
  if (measured > 0 && measured != textHeight_) ScaleControls(measured, textHeight_);
  pixelsPerInch_ = ScreenPixelsPerInch;
  textHeight_ = measured;
}

void TForm::ScaleControls(int Multiplier, int Divider) {
  clientWidth_ = MulDiv(clientWidth_, Multiplier, Divider);
  clientHeight_ = MulDiv(clientHeight_, Multiplier, Divider);
  peer_->SetClientSize({clientWidth_, clientHeight_});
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
  if (!peer_) throw EInvalidOperation("form '" + Name() + "' has no window to show");
  peer_->Show();
}

void TForm::Closed() {
  Application->Dispatch([this] {
    if (Application->MainForm() == this) Application->Terminate();
  });
}

bool TForm::SetProperty(std::string_view Property, const TPropertyValue& Value) {
  if (Property.starts_with("Font.")) return font_.SetProperty(Property.substr(5), Value);
  if (Property == "BorderStyle") {
    borderStyle_ = static_cast<TFormBorderStyle>(Value.AsEnum(
        {"bsNone", "bsSingle", "bsSizeable", "bsDialog", "bsToolWindow", "bsSizeToolWin"}));
  } else if (Property == "Position") {
    position_ = static_cast<TPosition>(Value.AsEnum(
        {"poDesigned", "poDefault", "poDefaultPosOnly", "poDefaultSizeOnly", "poScreenCenter"}));
  } else if (Property == "Color") {
    color_ = ColorFromDescription(Value);
  } else if (Property == "ClientWidth") {
    clientWidth_ = PositiveInteger(Value);
  } else if (Property == "ClientHeight") {
    clientHeight_ = PositiveInteger(Value);
  } else if (Property == "PixelsPerInch") {
    pixelsPerInch_ = PositiveInteger(Value);
  } else if (Property == "TextHeight") {
    textHeight_ = PositiveInteger(Value);
  } else if (Property == "OldCreateOrder") {
    oldCreateOrder_ = Value.AsBoolean();
  } else {
    return TControl::SetProperty(Property, Value);
  }
  return true;
}

int TForm::PositiveInteger(const TPropertyValue& Value) {
  const int number = Value.AsInteger();
  if (number <= 0) throw EReadError("expected a positive number, found " + Value.Describe());
  return number;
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

void TApplication::DestroyComponents() noexcept {
  mainForm_ = nullptr;
  TComponent::DestroyComponents();
}

void TApplication::AdoptCreatedForm(TForm& Form) {
  if (!mainForm_) mainForm_ = &Form;
}

void TApplication::Run() {
  if (!mainForm_) return;
  mainForm_->Show();
  Backend::RunMessageLoop();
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
    std::fprintf(stderr, "%s\n(and the error box could not be shown: %s)\n", Error.what(),
                 boxError.what());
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
