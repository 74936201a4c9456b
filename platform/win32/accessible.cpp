#include "accessible.h"

#include "Forms.h"
#include "SysUtils.h"
#include "handles.h"
#include "oserror.h"
#include "text.h"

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
constexpr GUID LiveSettingProperty = {
    0xc12bcd8e, 0x2a8e, 0x4950, {0x8a, 0xe7, 0x36, 0x25, 0x11, 0x1d, 0x58, 0xeb}};
constexpr LONG PoliteLiveSetting = 1;
constexpr DWORD LiveRegionChangedEvent = 0x8019; // from Windows 8 on; earlier ones ignore it

struct TComRelease {
  void operator()(IUnknown* Object) const noexcept { Object->Release(); }
};
template <class T> using TComPtr = std::unique_ptr<T, TComRelease>;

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

void ThrowIfFailed(HRESULT Result, const char* Call, const std::string& Purpose) {
  if (FAILED(Result)) ThrowOSError(Call, Purpose, static_cast<DWORD>(Result));
}

// The system's COM, OLE automation and accessibility, loaded on the first question of an
// assistive technology, with the thread's COM apartment that marshals the answers to it.
class TAccessibilityLibrary {
public:
  TAccessibilityLibrary()
      : ole32_(LoadSystemLibrary(L"ole32.dll")), oleaut32_(LoadSystemLibrary(L"oleaut32.dll")),
        oleacc_(LoadSystemLibrary(L"oleacc.dll")),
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

  BSTR NewString(const std::wstring& Text) const {
    return sysAllocStringLen_(Text.data(), static_cast<UINT>(Text.size()));
  }
  void FreeString(BSTR Text) const { sysFreeString_(Text); }

  void DeclareLiveRegion(HWND Window, const std::string& Purpose) {
    const HRESULT result = PropertyServices(Purpose).SetHwndProp(
        Window, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF, LiveSettingProperty,
        IntegerVariant(PoliteLiveSetting));
    // Wine keeps no annotations; the live region's events still go out to what follows them.
    if (result != E_NOTIMPL) ThrowIfFailed(result, "IAccPropServices::SetHwndProp", Purpose);
  }

  void WithdrawLiveRegion(HWND Window) noexcept {
    if (propertyServices_)
      propertyServices_->ClearHwndProps(Window, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF,
                                        &LiveSettingProperty, 1);
  }

private:
  IAccPropServices& PropertyServices(const std::string& Purpose) {
    if (!propertyServices_) {
      void* services = nullptr;
      ThrowIfFailed(coCreateInstance_(AccPropServicesClass, nullptr, CLSCTX_INPROC_SERVER,
                                      AccPropServicesInterface, &services),
                    "CoCreateInstance", "the accessibility property services, for " + Purpose);
      propertyServices_.reset(static_cast<IAccPropServices*>(services));
    }
    return *propertyServices_;
  }

  // The thread's single-threaded apartment, in which the answers live and are called; left
  // as the process ends, which cuts off whatever answers an assistive technology still holds.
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
  TUniqueModule ole32_, oleaut32_, oleacc_;
  decltype(&CoInitializeEx) coInitializeEx_;
  decltype(&CoUninitialize) coUninitialize_;
  decltype(&CoCreateInstance) coCreateInstance_;
  decltype(&SysAllocStringLen) sysAllocStringLen_;
  decltype(&SysFreeString) sysFreeString_;
  decltype(&CreateStdAccessibleObject) createStdAccessibleObject_;
  decltype(&LresultFromObject) lresultFromObject_;
  TApartment apartment_;
  TComPtr<IAccPropServices> propertyServices_;
};

TAccessibilityLibrary& Library() {
  static TAccessibilityLibrary library;
  return library;
}

LONG SystemRole(TAccessibleRole Role) {
  switch (Role) {
  case TAccessibleRole::PushButton:
    return ROLE_SYSTEM_PUSHBUTTON;
  case TAccessibleRole::DropDownList:
    return ROLE_SYSTEM_DROPLIST;
  case TAccessibleRole::SpinButton:
    return ROLE_SYSTEM_SPINBUTTON;
  case TAccessibleRole::StaticText:
    break;
  }
  return ROLE_SYSTEM_STATICTEXT;
}

std::wstring WindowText(HWND Window) {
  std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(Window)) + 1, L'\0');
  text.resize(
      static_cast<std::size_t>(GetWindowTextW(Window, text.data(), static_cast<int>(text.size()))));
  return text;
}

// The system's standard object for a window's client area, with the facts of ours over it:
// the name, the role where the system knows none but "client", and the shown text as the
// value of a picker. Everything else is the standard object's.
class TAccessibleControl final : public IAccessible, public IOleWindow {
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
    if (!Object) return E_POINTER;
    if (IsEqualIID(Id, __uuidof(IUnknown)) || IsEqualIID(Id, __uuidof(IDispatch)) ||
        IsEqualIID(Id, __uuidof(IAccessible))) {
      *Object = static_cast<IAccessible*>(this);
    } else if (IsEqualIID(Id, __uuidof(IOleWindow))) {
      *Object = static_cast<IOleWindow*>(this);
    } else {
      *Object = nullptr;
      return E_NOINTERFACE;
    }
    AddRef();
    return S_OK;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
  ULONG STDMETHODCALLTYPE Release() override {
    const ULONG left = --references_;
    if (left == 0) {
      const std::unique_ptr<TAccessibleControl> last(this); // COM's own ownership ends here
    }
    return left;
  }

  HRESULT STDMETHODCALLTYPE get_accName(VARIANT Child, BSTR* Name) override {
    if (!IsSelf(Child) || facts_->Name.empty()) return standard_->get_accName(Child, Name);
    if (!Name) return E_POINTER;
    *Name = library_.NewString(facts_->Name);
    return *Name ? S_OK : E_OUTOFMEMORY;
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
    *Value = library_.NewString(WindowText(window_));
    return *Value ? S_OK : E_OUTOFMEMORY;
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
  std::atomic<ULONG> references_{1};
  HWND window_;
  TComPtr<IAccessible> standard_;
  std::shared_ptr<const TAccessibleFacts> facts_; // outlives the window, if it must
  const TAccessibilityLibrary& library_;
};

// A failure of the answers, shown once, after the request that met it.
std::exception_ptr& Failure() {
  static std::exception_ptr failure;
  return failure;
}

} // namespace

LRESULT AnswerClientObjectRequest(HWND Window, WPARAM Flags,
                                  const std::shared_ptr<TAccessibleFacts>& Facts,
                                  const std::string& Purpose,
                                  const std::function<LRESULT()>& Fallback) {
  if (Failure()) return Fallback();
  try {
    TAccessibilityLibrary& library = Library();
    if (Facts->Live && !Facts->LiveDeclared) {
      library.DeclareLiveRegion(Window, Purpose);
      Facts->LiveDeclared = true;
    }
    const TComPtr<IAccessible> answer(
        new TAccessibleControl(Window, library.StandardObject(Window, Purpose), Facts, library));
    return library.ResultFromObject(*answer, Flags, Purpose);
  } catch (...) {
    // An error box now would hold up the assistive technology that waits for the answer.
    Failure() = std::current_exception();
    PostMessageW(Window, AccessibilityFailureMessage, 0, 0);
  }
  return Fallback();
}

void ShowAccessibilityFailure() noexcept {
  try {
    if (Failure()) std::rethrow_exception(Failure());
  } catch (const std::exception& error) {
    Application->ShowException(error);
  } catch (...) {
    Application->ShowException(Exception("an unknown error occurred"));
  }
}

void NotifyNameChange(HWND Window, const TAccessibleFacts& Facts) noexcept {
  NotifyWinEvent(EVENT_OBJECT_NAMECHANGE, Window, OBJID_CLIENT, CHILDID_SELF);
  if (Facts.Live) NotifyWinEvent(LiveRegionChangedEvent, Window, OBJID_CLIENT, CHILDID_SELF);
}

void WithdrawLiveRegion(HWND Window, TAccessibleFacts& Facts) noexcept {
  if (!Facts.LiveDeclared) return;
  Library().WithdrawLiveRegion(Window);
  Facts.LiveDeclared = false;
}

} // namespace Win32Backend
