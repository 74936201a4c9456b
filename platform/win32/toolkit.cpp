// The common controls are loaded at run time, not imported: were the loader to look for
// them, a system without them would refuse the program before it runs, showing nothing.
// Loaded by the toolkit, their absence is an error like any other failed start-up, in the
// "Application Error" box.
#include "toolkit.h"

#include "Forms.h"
#include "SysUtils.h"
#include "form.h"
#include "oserror.h"

namespace Win32Backend {

namespace {

// The one toolkit, for the window procedures and the answers to assistive technologies,
// which the system calls with nothing of the program's in hand. The application object
// owns it; the slot only finds it.
TToolkit* current = nullptr;

constexpr const char* Purpose = "comctl32.dll, the common controls";

// The manifest's dependency on the common controls 6 puts them in the process's
// activation context, which every LoadLibrary consults first: the name alone loads version 6
// from the side-by-side store where the system has it, and the older system copy elsewhere.
TUniqueModule LoadLibraryOfCommonControls() {
  TUniqueModule module(LoadLibraryW(L"comctl32.dll"));
  if (!module) ThrowLastError("LoadLibraryW", Purpose);
  return module;
}

// The common controls' classes and then the forms'; the last is the toolkit's to keep.
ATOM RegisterClasses(HMODULE Module) {
  using TInitCommonControlsEx = BOOL(WINAPI*)(const INITCOMMONCONTROLSEX*);
  const auto initialize =
      AsFunction<TInitCommonControlsEx>(Procedure(Module, "InitCommonControlsEx", "comctl32"));
  INITCOMMONCONTROLSEX controls{};
  controls.dwSize = sizeof controls;
  controls.dwICC = ICC_DATE_CLASSES | ICC_STANDARD_CLASSES;
  SetLastError(ERROR_SUCCESS); // it does not always say why it failed
  if (!initialize(&controls))
    ThrowLastError("InitCommonControlsEx", "the date and time picker and the standard controls");
  return TNativeForm::RegisterWindowClass();
}

// A 32-bit program on 64-bit Windows 7 may have an exception raised in a window procedure
// that the system called swallowed by the system, which then carries on as if the procedure
// had returned: the program would go on in a state nobody knows. The program asks, where the
// system lets it (Windows 7 with its updates on), that such a crash ends it as any other.
void CrashInCallbacksAsAnywhere() {
  using TGetPolicy = BOOL(WINAPI*)(DWORD*);
  using TSetPolicy = BOOL(WINAPI*)(DWORD);
  constexpr DWORD callbackFilterEnabled = 0x1; // PROCESS_CALLBACK_FILTER_ENABLED
  const HMODULE kernel32 = GetModuleHandleW(L"kernel32.dll");
  const auto get =
      AsFunction<TGetPolicy>(ProcedureIfPresent(kernel32, "GetProcessUserModeExceptionPolicy"));
  const auto set =
      AsFunction<TSetPolicy>(ProcedureIfPresent(kernel32, "SetProcessUserModeExceptionPolicy"));
  DWORD flags = 0;
  if (!get || !set || !get(&flags)) return; // a system that swallows nothing
  if (!set(flags & ~callbackFilterEnabled))
    ThrowLastError("SetProcessUserModeExceptionPolicy", "crashes in window procedures");
}

} // namespace

// The library stays loaded until every window of its classes has been destroyed: the forms
// go before the toolkit, which was made before them.
TToolkit::TToolkit(TComponent* AOwner)
    : TComponent(AOwner), commonControls_(LoadLibraryOfCommonControls()),
      formClass_(RegisterClasses(commonControls_.get())) {
  CrashInCallbacksAsAnywhere();
  current = this; // only a whole toolkit is ever found
}

TToolkit::~TToolkit() {
  current = nullptr;
  accessibility_.reset();
  UnregisterClassW(MAKEINTATOM(formClass_), GetModuleHandleW(nullptr));
}

TAccessibilityLibrary* TToolkit::Accessibility() noexcept {
  if (!accessibility_ && !accessibilityFailed_) {
    try {
      accessibility_ = LoadAccessibilityLibrary();
    } catch (const std::exception& error) {
      accessibilityFailed_ = true;
      ReportAccessibilityFailure("the program", error.what());
    } catch (...) {
      accessibilityFailed_ = true;
      ReportAccessibilityFailure("the program", "an unknown error occurred");
    }
  }
  return accessibility_.get();
}

TToolkit& Toolkit() {
  if (!current) throw EInvalidOperation("the Windows toolkit has not been brought up");
  return *current;
}

} // namespace Win32Backend
