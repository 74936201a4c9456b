#include "accessible.h"

#include "SysUtils.h"
#include "TestHooks.h"
#include "handles.h"
#include "oserror.h"
#include "text.h"
#include "toolkit.h"

#include <oleacc.h>

#include <atomic>
#include <exception>
#include <memory>
#include <string>
#include <type_traits>

namespace Win32Backend {

namespace {

// Identifiers that the headers of this compiler lack or give only as link-time data.
constexpr GUID AccPropServicesClass = {
    0xb5f8350b, 0x0548, 0x48b1, {0xa6, 0xee, 0x88, 0xbd, 0x00, 0xb4, 0xa5, 0xe7}};
constexpr GUID AccPropServicesInterface = {
    0x6e26e776, 0x04f0, 0x495d, {0x80, 0xe4, 0x33, 0x30, 0x35, 0x2e, 0x31, 0x69}};
constexpr GUID NameProperty = {
    0x608d3df8, 0x8128, 0x4aa7, {0xa4, 0x28, 0xf5, 0x5e, 0x49, 0x26, 0x72, 0x91}};
constexpr GUID RoleProperty = {
    0xcb905ff2, 0x7bd1, 0x4c05, {0xb3, 0xc8, 0xe6, 0xc2, 0x41, 0x36, 0x4d, 0x70}};
constexpr GUID ValueProperty = {
    0x123fe443, 0x211a, 0x4615, {0x95, 0x27, 0xc4, 0x5a, 0x7e, 0x93, 0x71, 0x7a}};
constexpr GUID LiveSettingProperty = {
    0xc12bcd8e, 0x2a8e, 0x4950, {0x8a, 0xe7, 0x36, 0x25, 0x11, 0x1d, 0x58, 0xeb}};
constexpr GUID PropertyServerInterface = {
    0x76c0dbbb, 0x15e0, 0x4e7b, {0xb6, 0x1b, 0x20, 0xee, 0xea, 0x20, 0x01, 0xe0}};
constexpr LONG PoliteLiveSetting = 1;
constexpr DWORD LiveRegionChangedEvent = 0x8019; // from Windows 8 on; earlier ones ignore it
constexpr int PropertyIdentifier = 0;            // AutomationIdentifierType_Property

// UI Automation's, looked up at run time: a program that imported it would not start on a
// system without it.
using TUiaLookupId = int(WINAPI*)(int Type, const GUID* Id);

// NOLINTBEGIN(cppcoreguidelines-pro-type-union-access): VARIANT is the union COM passes.
VARIANT IntegerVariant(LONG Value) {
  VARIANT variant{};
  variant.vt = VT_I4;
  variant.lVal = Value;
  return variant;
}

bool HoldsInteger(const VARIANT& Variant, LONG Value) {
  return Variant.vt == VT_I4 && Variant.lVal == Value;
}
// NOLINTEND(cppcoreguidelines-pro-type-union-access)

bool IsSelf(const VARIANT& Child) {
  return HoldsInteger(Child, CHILDID_SELF);
}

// The library, or null for whatever keeps it away (missing, or there and failing to load),
// never an error: without it only UI Automation's extras go unsaid.
TUniqueModule TryLoadSystemLibrary(const std::wstring& Name) {
  try {
    return LoadSystemLibraryIfPresent(Name);
  } catch (const std::exception&) {
    return nullptr;
  }
}

LONG SystemRole(TAccessibleRole Role) {
  switch (Role) {
  case TAccessibleRole::PushButton:
    return ROLE_SYSTEM_PUSHBUTTON;
  case TAccessibleRole::ComboBox:
    return ROLE_SYSTEM_COMBOBOX;
  case TAccessibleRole::Text:
    return ROLE_SYSTEM_TEXT;
  case TAccessibleRole::StaticText:
    break;
  }
  return ROLE_SYSTEM_STATICTEXT;
}

// What an annotation returned, or what the test build makes it return.
HRESULT AnnotationResult(const std::function<HRESULT()>& Annotate) {
  if (TestHooks::Active(TestHooks::TSwitch::AnnotationInvalidArgument)) return E_INVALIDARG;
  if (TestHooks::Active(TestHooks::TSwitch::AnnotationNotImplemented)) return E_NOTIMPL;
  if (TestHooks::Active(TestHooks::TSwitch::AnnotationSucceeds)) return S_OK;
  return Annotate();
}

void ThrowIfFailed(HRESULT Result, const char* Call, const std::string& Purpose) {
  if (FAILED(Result)) ThrowOSError(Call, Purpose, static_cast<DWORD>(Result));
}

} // namespace

// The system's COM, OLE automation, accessibility and UI Automation, loaded on the first
// question of an assistive technology, with the thread's COM apartment that marshals the
// answers to it.
class TAccessibilityLibrary {
public:
  TAccessibilityLibrary()
      : ole32_(LoadSystemLibrary(L"ole32.dll")), oleaut32_(LoadSystemLibrary(L"oleaut32.dll")),
        oleacc_(LoadSystemLibrary(L"oleacc.dll")),
        automation_(TryLoadSystemLibrary(L"uiautomationcore.dll")),
        coInitializeEx_(Resolve<decltype(&CoInitializeEx)>(ole32_, "CoInitializeEx", "ole32")),
        coUninitialize_(Resolve<decltype(&CoUninitialize)>(ole32_, "CoUninitialize", "ole32")),
        coCreateInstance_(
            Resolve<decltype(&CoCreateInstance)>(ole32_, "CoCreateInstance", "ole32")),
        sysAllocStringLen_(
            Resolve<decltype(&SysAllocStringLen)>(oleaut32_, "SysAllocStringLen", "oleaut32")),
        sysFreeString_(Resolve<decltype(&SysFreeString)>(oleaut32_, "SysFreeString", "oleaut32")),
        createStdAccessibleObject_(Resolve<decltype(&CreateStdAccessibleObject)>(
            oleacc_, "CreateStdAccessibleObject", "oleacc")),
        lresultFromObject_(
            Resolve<decltype(&LresultFromObject)>(oleacc_, "LresultFromObject", "oleacc")),
        objectFromLresult_(
            Resolve<decltype(&ObjectFromLresult)>(oleacc_, "ObjectFromLresult", "oleacc")),
        lookupId_(AsFunction<TUiaLookupId>(ProcedureIfPresent(automation_.get(), "UiaLookupId"))),
        apartment_(*this) {}

  TComPtr<IAccessible> StandardObject(HWND Window, const std::string& Purpose) const {
    void* object = nullptr;
    ThrowIfFailed(createStdAccessibleObject_(Window, OBJID_CLIENT, __uuidof(IAccessible), &object),
                  "CreateStdAccessibleObject", Purpose);
    return TComPtr<IAccessible>(static_cast<IAccessible*>(object));
  }

  LRESULT ResultFromObject(IAccessible& Object, WPARAM Flags, const std::string& Purpose) const {
    const LRESULT result = lresultFromObject_(__uuidof(IAccessible), Flags, &Object);
    ThrowIfFailed(result < 0 ? static_cast<HRESULT>(result) : S_OK, "LresultFromObject", Purpose);
    return result;
  }

  // The object of an answer of the window's own, which can be taken once only: one that is
  // not passed on is given back with it, or it would live on.
  TComPtr<IAccessible> ObjectOfAnswer(LRESULT Answer, WPARAM Flags) const noexcept {
    void* object = nullptr;
    if (FAILED(objectFromLresult_(Answer, __uuidof(IAccessible), Flags, &object))) return nullptr;
    return TComPtr<IAccessible>(static_cast<IAccessible*>(object));
  }

  BSTR NewString(const std::wstring& Text) const {
    return sysAllocStringLen_(Text.data(), static_cast<UINT>(Text.size()));
  }
  void FreeString(BSTR Text) const { sysFreeString_(Text); }

  // The system's objects for the window take the facts from now on: its name, and where the
  // system knows none, its role and its value (what it shows, asked of it each time). Any
  // failure leaves the window as it was and is returned; E_INVALIDARG for the live setting
  // alone is a system that knows no live regions (before Windows 8), whose events still go out.
  HRESULT Annotate(HWND Window, const TAccessibleFacts& Facts, bool RoleUnknown,
                   bool ValueUnknown) {
    HRESULT result = Services();
    if (SUCCEEDED(result) && !Facts.Name.empty()) result = AnnotateName(Window, Facts.Name);
    if (SUCCEEDED(result) && RoleUnknown)
      result = AnnotationResult([&] {
        return services_->SetHwndProp(Window, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF,
                                      RoleProperty, IntegerVariant(SystemRole(Facts.Role)));
      });
    if (SUCCEEDED(result) && ValueUnknown) result = AnnotateValue(Window);
    if (SUCCEEDED(result) && Facts.Live && KnowsLiveSetting()) {
      const HRESULT live = AnnotationResult([&] {
        return services_->SetHwndProp(Window, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF,
                                      LiveSettingProperty, IntegerVariant(PoliteLiveSetting));
      });
      if (live != E_INVALIDARG) result = live;
    }
    if (FAILED(result)) Withdraw(Window);
    return result;
  }

  HRESULT AnnotateName(HWND Window, const std::wstring& Name) {
    return AnnotationResult([&] {
      return services_->SetHwndPropStr(Window, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF,
                                       NameProperty, Name.c_str());
    });
  }

  void Withdraw(HWND Window) noexcept {
    static constexpr GUID properties[] = {NameProperty, RoleProperty, ValueProperty,
                                          LiveSettingProperty};
    if (services_)
      services_->ClearHwndProps(Window, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF, properties,
                                static_cast<int>(std::size(properties)));
  }

  // Where the system's object gives no value: what the window shows, asked of it each time.
  HRESULT AnnotateValue(HWND Window);

private:
  HRESULT Services() {
    if (services_) return S_OK;
    void* services = nullptr;
    const HRESULT result = coCreateInstance_(AccPropServicesClass, nullptr, CLSCTX_INPROC_SERVER,
                                             AccPropServicesInterface, &services);
    if (SUCCEEDED(result)) services_.reset(static_cast<IAccPropServices*>(services));
    return result;
  }

  // LiveSetting is a property of UI Automation from Windows 8 on; earlier ones know no id.
  bool KnowsLiveSetting() const noexcept {
    return lookupId_ && lookupId_(PropertyIdentifier, &LiveSettingProperty) != 0;
  }

  // The thread's single-threaded apartment, in which the answers live and are called; left
  // with the toolkit, which cuts off whatever answers an assistive technology still holds.
  class TApartment {
  public:
    explicit TApartment(const TAccessibilityLibrary& Library) : library_(Library) {
      const HRESULT result = library_.coInitializeEx_(nullptr, COINIT_APARTMENTTHREADED);
      // A thread that COM already serves in another mode serves the answers as well.
      joined_ = result != RPC_E_CHANGED_MODE;
      if (joined_) ThrowIfFailed(result, "CoInitializeEx", "the answers to assistive technologies");
    }
    TApartment(const TApartment&) = delete;
    TApartment& operator=(const TApartment&) = delete;
    ~TApartment() {
      if (joined_) library_.coUninitialize_();
    }

  private:
    const TAccessibilityLibrary& library_;
    bool joined_ = false;
  };

  // Released in the reverse order: the services and the apartment before the libraries.
  TUniqueModule ole32_, oleaut32_, oleacc_, automation_;
  decltype(&CoInitializeEx) coInitializeEx_;
  decltype(&CoUninitialize) coUninitialize_;
  decltype(&CoCreateInstance) coCreateInstance_;
  decltype(&SysAllocStringLen) sysAllocStringLen_;
  decltype(&SysFreeString) sysFreeString_;
  decltype(&CreateStdAccessibleObject) createStdAccessibleObject_;
  decltype(&LresultFromObject) lresultFromObject_;
  decltype(&ObjectFromLresult) objectFromLresult_;
  TUiaLookupId lookupId_;
  TApartment apartment_;
  TComPtr<IAccPropServices> services_;
};

void TAccessibilityLibraryFree::operator()(TAccessibilityLibrary* Library) const noexcept {
  std::default_delete<TAccessibilityLibrary>()(Library);
}

TUniqueAccessibilityLibrary LoadAccessibilityLibrary() {
  return TUniqueAccessibilityLibrary(std::make_unique<TAccessibilityLibrary>().release());
}

namespace {

std::wstring WindowText(HWND Window) {
  std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(Window)) + 1, L'\0');
  text.resize(
      static_cast<std::size_t>(GetWindowTextW(Window, text.data(), static_cast<int>(text.size()))));
  return text;
}

// The reference count of a COM object of ours, which the last Release deletes, and the
// answer of its QueryInterface.
template <class TObject> class TComObject {
protected:
  ULONG AddReference() noexcept { return ++references_; }
  ULONG ReleaseReference() noexcept {
    const ULONG left = --references_;
    if (left == 0) {
      const std::unique_ptr<TObject> last(static_cast<TObject*>(this)); // COM's ownership ends
    }
    return left;
  }
  // Interface, with a reference of its own; E_NOINTERFACE where it is null.
  HRESULT Offer(IUnknown* Interface, void** Object) noexcept {
    if (!Object) return E_POINTER;
    *Object = Interface;
    if (!Interface) return E_NOINTERFACE;
    AddReference();
    return S_OK;
  }

private:
  std::atomic<ULONG> references_{1};
};

// A new string of what Text() gives, for an answer to COM, which the caller frees: null where
// there is no memory for the text or its copy. No exception may pass into COM, which calls on
// behalf of the assistive technology.
template <class TText>
BSTR NewAnswer(const TAccessibilityLibrary& Library, const TText& Text) noexcept {
  try {
    return Library.NewString(Text());
  } catch (...) {
    return nullptr;
  }
}

// Gives the system's objects a window's value, asked of the window each time, so that it
// follows every change; no value once the window has gone.
class TValueServer final : public IAccPropServer, TComObject<TValueServer> {
public:
  TValueServer(HWND Window, const TAccessibilityLibrary& Library)
      : window_(Window), library_(Library) {}
  TValueServer(const TValueServer&) = delete;
  TValueServer& operator=(const TValueServer&) = delete;
  // Virtual only for the analysis: the one deletion is Release's, of this very class.
  virtual ~TValueServer() = default;

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID Id, void** Object) override {
    const bool known =
        IsEqualIID(Id, __uuidof(IUnknown)) || IsEqualIID(Id, PropertyServerInterface);
    return Offer(known ? static_cast<IAccPropServer*>(this) : nullptr, Object);
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return AddReference(); }
  ULONG STDMETHODCALLTYPE Release() override { return ReleaseReference(); }

  // NOLINTBEGIN(cppcoreguidelines-pro-type-union-access): VARIANT is the union COM passes.
  HRESULT STDMETHODCALLTYPE GetPropValue(const BYTE* /*Identity*/, DWORD /*IdentityLength*/,
                                         MSAAPROPID Property, VARIANT* Value,
                                         BOOL* HasProperty) override {
    if (!Value || !HasProperty) return E_POINTER;
    Value->vt = VT_EMPTY;
    *HasProperty = FALSE;
    if (!IsEqualGUID(Property, ValueProperty) || !IsWindow(window_)) return S_OK;
    Value->bstrVal = NewAnswer(library_, [this] { return WindowText(window_); });
    if (!Value->bstrVal) return E_OUTOFMEMORY;
    Value->vt = VT_BSTR;
    *HasProperty = TRUE;
    return S_OK;
  }
  // NOLINTEND(cppcoreguidelines-pro-type-union-access)

private:
  friend TComObject<TValueServer>;
  HWND window_;
  const TAccessibilityLibrary& library_;
};

} // namespace

HRESULT TAccessibilityLibrary::AnnotateValue(HWND Window) {
  const TComPtr<IAccPropServer> server = NewValueServer(Window, *this);
  return AnnotationResult([&] {
    return services_->SetHwndPropServer(Window, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF,
                                        &ValueProperty, 1, server.get(), ANNO_THIS);
  });
}

TComPtr<IAccPropServer> NewValueServer(HWND Window, const TAccessibilityLibrary& Library) {
  return TComPtr<IAccPropServer>(new TValueServer(Window, Library));
}

namespace {

// The system's standard object for a window's client area, with the facts of ours over it:
// the name, the role where the system knows none but "client", and the shown text as the
// value of a picker. Everything else is the standard object's.
class TAccessibleControl final : public IAccessible,
                                 public IOleWindow,
                                 TComObject<TAccessibleControl> {
public:
  TAccessibleControl(HWND Window, TComPtr<IAccessible> Standard,
                     std::shared_ptr<const TAccessibleFacts> Facts,
                     const TAccessibilityLibrary& Library)
      : window_(Window), standard_(std::move(Standard)), facts_(std::move(Facts)),
        library_(Library) {}
  TAccessibleControl(const TAccessibleControl&) = delete;
  TAccessibleControl& operator=(const TAccessibleControl&) = delete;
  // Virtual only for the analysis: the one deletion is Release's, of this very class.
  virtual ~TAccessibleControl() = default;

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID Id, void** Object) override {
    IUnknown* found = nullptr;
    if (IsEqualIID(Id, __uuidof(IUnknown)) || IsEqualIID(Id, __uuidof(IDispatch)) ||
        IsEqualIID(Id, __uuidof(IAccessible)))
      found = static_cast<IAccessible*>(this);
    else if (IsEqualIID(Id, __uuidof(IOleWindow)))
      found = static_cast<IOleWindow*>(this);
    return Offer(found, Object);
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return AddReference(); }
  ULONG STDMETHODCALLTYPE Release() override { return ReleaseReference(); }

  HRESULT STDMETHODCALLTYPE get_accName(VARIANT Child, BSTR* Name) override {
    if (!IsSelf(Child) || facts_->Name.empty()) return standard_->get_accName(Child, Name);
    if (!Name) return E_POINTER;
    return AnswerText([this]() -> const std::wstring& { return facts_->Name; }, *Name);
  }

  HRESULT STDMETHODCALLTYPE get_accRole(VARIANT Child, VARIANT* Role) override {
    const HRESULT result = standard_->get_accRole(Child, Role);
    if (result == S_OK && IsSelf(Child) && HoldsInteger(*Role, ROLE_SYSTEM_CLIENT))
      *Role = IntegerVariant(SystemRole(facts_->Role));
    return result;
  }

  HRESULT STDMETHODCALLTYPE get_accValue(VARIANT Child, BSTR* Value) override {
    if (!Value) return E_POINTER;
    const HRESULT result = standard_->get_accValue(Child, Value);
    const bool hasValue = result == S_OK && *Value && **Value;
    if (hasValue || !IsSelf(Child) || !facts_->TextIsValue || !IsWindow(window_)) return result;
    if (SUCCEEDED(result)) library_.FreeString(*Value);
    return AnswerText([this] { return WindowText(window_); }, *Value);
  }

  // IOleWindow: the window the object stands for, as WindowFromAccessibleObject asks.
  HRESULT STDMETHODCALLTYPE GetWindow(HWND* Window) override {
    if (!Window) return E_POINTER;
    *Window = window_;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE ContextSensitiveHelp(BOOL /*EnterMode*/) override { return E_NOTIMPL; }

  // The rest is the standard object's.
  HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* Count) override {
    return standard_->GetTypeInfoCount(Count);
  }
  HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT Index, LCID Locale, ITypeInfo** Info) override {
    return standard_->GetTypeInfo(Index, Locale, Info);
  }
  HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID Id, LPOLESTR* Names, UINT Count, LCID Locale,
                                          DISPID* Ids) override {
    return standard_->GetIDsOfNames(Id, Names, Count, Locale, Ids);
  }
  HRESULT STDMETHODCALLTYPE Invoke(DISPID Member, REFIID Id, LCID Locale, WORD Flags,
                                   DISPPARAMS* Parameters, VARIANT* Result, EXCEPINFO* Exception,
                                   UINT* ArgumentError) override {
    return standard_->Invoke(Member, Id, Locale, Flags, Parameters, Result, Exception,
                             ArgumentError);
  }
  HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** Parent) override {
    return standard_->get_accParent(Parent);
  }
  HRESULT STDMETHODCALLTYPE get_accChildCount(LONG* Count) override {
    return standard_->get_accChildCount(Count);
  }
  HRESULT STDMETHODCALLTYPE get_accChild(VARIANT Child, IDispatch** Object) override {
    return standard_->get_accChild(Child, Object);
  }
  HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT Child, BSTR* Description) override {
    return standard_->get_accDescription(Child, Description);
  }
  HRESULT STDMETHODCALLTYPE get_accState(VARIANT Child, VARIANT* State) override {
    return standard_->get_accState(Child, State);
  }
  HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT Child, BSTR* Help) override {
    return standard_->get_accHelp(Child, Help);
  }
  HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* File, VARIANT Child, LONG* Topic) override {
    return standard_->get_accHelpTopic(File, Child, Topic);
  }
  HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT Child, BSTR* Shortcut) override {
    return standard_->get_accKeyboardShortcut(Child, Shortcut);
  }
  HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* Child) override {
    return standard_->get_accFocus(Child);
  }
  HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* Children) override {
    return standard_->get_accSelection(Children);
  }
  HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT Child, BSTR* Action) override {
    return standard_->get_accDefaultAction(Child, Action);
  }
  HRESULT STDMETHODCALLTYPE accSelect(LONG Flags, VARIANT Child) override {
    return standard_->accSelect(Flags, Child);
  }
  HRESULT STDMETHODCALLTYPE accLocation(LONG* Left, LONG* Top, LONG* Width, LONG* Height,
                                        VARIANT Child) override {
    return standard_->accLocation(Left, Top, Width, Height, Child);
  }
  HRESULT STDMETHODCALLTYPE accNavigate(LONG Direction, VARIANT Start, VARIANT* End) override {
    return standard_->accNavigate(Direction, Start, End);
  }
  HRESULT STDMETHODCALLTYPE accHitTest(LONG Left, LONG Top, VARIANT* Child) override {
    return standard_->accHitTest(Left, Top, Child);
  }
  HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT Child) override {
    return standard_->accDoDefaultAction(Child);
  }
  HRESULT STDMETHODCALLTYPE put_accName(VARIANT Child, BSTR Name) override {
    return standard_->put_accName(Child, Name);
  }
  HRESULT STDMETHODCALLTYPE put_accValue(VARIANT Child, BSTR Value) override {
    return standard_->put_accValue(Child, Value);
  }

private:
  friend TComObject<TAccessibleControl>;

  // Answer becomes a new string of what Text() gives, which the caller frees; E_OUTOFMEMORY,
  // as for a string COM cannot allocate, where there is no memory for the text or its copy.
  template <class TText> HRESULT AnswerText(const TText& Text, BSTR& Answer) const noexcept {
    Answer = NewAnswer(library_, Text);
    return Answer ? S_OK : E_OUTOFMEMORY;
  }

  HWND window_;
  TComPtr<IAccessible> standard_;
  std::shared_ptr<const TAccessibleFacts> facts_; // outlives the window, if it must
  const TAccessibilityLibrary& library_;
};

// What the system's own object of a window tells beyond the window's text: a role other than
// "client", and a value. A native picker has an object of its own, given back at once; other
// windows have the standard object, which knows a picker only as a client area.
struct TSystemKnowledge {
  bool Role, Value;
};

TSystemKnowledge WhatTheSystemKnows(const TAccessibilityLibrary& Library, HWND Window, WPARAM Flags,
                                    const std::string& Purpose,
                                    const std::function<LRESULT()>& System) {
  const LRESULT own = System();
  TComPtr<IAccessible> object = own > 0 ? Library.ObjectOfAnswer(own, Flags) : nullptr;
  if (!object) object = Library.StandardObject(Window, Purpose);
  VARIANT role{};
  const bool client = object->get_accRole(IntegerVariant(CHILDID_SELF), &role) == S_OK &&
                      HoldsInteger(role, ROLE_SYSTEM_CLIENT);
  BSTR value = nullptr;
  const bool valued =
      object->get_accValue(IntegerVariant(CHILDID_SELF), &value) == S_OK && value && *value;
  if (value) Library.FreeString(value);
  return {own > 0 || !client, valued};
}

void Decide(TAccessibilityLibrary& Library, HWND Window, WPARAM Flags, TAccessibleFacts& Facts,
            const std::string& Purpose, const std::function<LRESULT()>& System) {
  const TSystemKnowledge known = WhatTheSystemKnows(Library, Window, Flags, Purpose, System);
  const HRESULT annotated =
      Library.Annotate(Window, Facts, !known.Role, Facts.TextIsValue && !known.Value);
  if (SUCCEEDED(annotated)) {
    Facts.Answer = TAccessibleFacts::TAnswer::Annotated;
    return;
  }
  // Wine keeps no annotations; other failures are reported, and the object of ours serves.
  if (annotated != E_NOTIMPL)
    ReportAccessibilityFailure(Purpose, OSErrorMessage("IAccPropServices", "its annotations",
                                                       static_cast<DWORD>(annotated)));
  Facts.Answer = TAccessibleFacts::TAnswer::Wrapped;
}

LRESULT WrappedAnswer(const TAccessibilityLibrary& Library, HWND Window, WPARAM Flags,
                      const std::shared_ptr<TAccessibleFacts>& Facts, const std::string& Purpose) {
  const TComPtr<IAccessible> answer(
      new TAccessibleControl(Window, Library.StandardObject(Window, Purpose), Facts, Library));
  return Library.ResultFromObject(*answer, Flags, Purpose);
}

} // namespace

LRESULT AnswerClientObjectRequest(HWND Window, WPARAM Flags,
                                  const std::shared_ptr<TAccessibleFacts>& Facts,
                                  const std::string& Purpose,
                                  const std::function<LRESULT()>& SystemAnswer) noexcept {
  using enum TAccessibleFacts::TAnswer;
  try {
    TAccessibilityLibrary* library = Facts->Answer == System ? nullptr : Toolkit().Accessibility();
    if (!library) Facts->Answer = System;
    if (Facts->Answer == Undecided) Decide(*library, Window, Flags, *Facts, Purpose, SystemAnswer);
    if (Facts->Answer == Wrapped) return WrappedAnswer(*library, Window, Flags, Facts, Purpose);
  } catch (const std::exception& error) {
    ReportAccessibilityFailure(Purpose, error.what());
    Facts->Answer = System;
  } catch (...) {
    ReportAccessibilityFailure(Purpose, "an unknown error occurred");
    Facts->Answer = System;
  }
  try {
    return SystemAnswer();
  } catch (...) {
    return 0;
  }
}

// Told where someone who looks for it sees it (a debugger, a system trace): an error box in
// the middle of a screen reader's question would be worse than a missing name.
void ReportAccessibilityFailure(const std::string& Purpose, const std::string& What) noexcept {
  try {
    OutputDebugStringW(Widen("Spanulo: the accessibility of " + Purpose + ": " + What).c_str());
  } catch (...) {
    OutputDebugStringW(L"Spanulo: an accessibility failure could not be described");
  }
}

namespace {
// A name the system's objects cannot be told any more is told by the object of ours, over
// objects that have forgotten the old one.
void Rename(HWND Window, TAccessibleFacts& Facts, const std::string& Purpose) {
  TAccessibilityLibrary* library = Toolkit().LoadedAccessibility();
  const HRESULT renamed = library ? library->AnnotateName(Window, Facts.Name) : E_UNEXPECTED;
  if (SUCCEEDED(renamed)) return;
  if (library) library->Withdraw(Window);
  Facts.Answer = TAccessibleFacts::TAnswer::Wrapped;
  ReportAccessibilityFailure(Purpose, OSErrorMessage("IAccPropServices::SetHwndPropStr",
                                                     "its new name", static_cast<DWORD>(renamed)));
}
} // namespace

void NotifyNameChange(HWND Window, TAccessibleFacts& Facts, const std::string& Purpose) noexcept {
  try {
    if (Facts.Answer == TAccessibleFacts::TAnswer::Annotated) Rename(Window, Facts, Purpose);
  } catch (...) {
    Facts.Answer = TAccessibleFacts::TAnswer::Wrapped;
    ReportAccessibilityFailure(Purpose, "its new name could not be told");
  }
  NotifyWinEvent(EVENT_OBJECT_NAMECHANGE, Window, OBJID_CLIENT, CHILDID_SELF);
  if (Facts.Live) NotifyWinEvent(LiveRegionChangedEvent, Window, OBJID_CLIENT, CHILDID_SELF);
}

void WithdrawAnnotations(HWND Window, TAccessibleFacts& Facts) noexcept {
  if (Facts.Answer != TAccessibleFacts::TAnswer::Annotated) return;
  try {
    if (TAccessibilityLibrary* library = Toolkit().LoadedAccessibility()) library->Withdraw(Window);
  } catch (...) {
    // No toolkit, so no annotations either.
  }
  Facts.Answer = TAccessibleFacts::TAnswer::Undecided;
}

} // namespace Win32Backend
