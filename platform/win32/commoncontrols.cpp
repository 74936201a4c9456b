// The common controls are loaded at run time, not imported: were the loader to look for
// them, a system without them would refuse the program before it runs, showing nothing.
// Loaded here, their absence is an error like any other failed start-up, in the
// "Application Error" box.
#include "commoncontrols.h"

#include "Classes.h"
#include "native.h"
#include "oserror.h"

#include <memory>
#include <type_traits>

namespace {

struct TModuleFreer {
  void operator()(HMODULE Module) const noexcept { FreeLibrary(Module); }
};
using TUniqueModule = std::unique_ptr<std::remove_pointer_t<HMODULE>, TModuleFreer>;

constexpr const char* Purpose = "comctl32.dll, the common controls";

// The manifest's dependency on the common controls 6 makes them part of the process's
// activation context, which every LoadLibrary consults first: the name alone loads version 6
// from the side-by-side store where the system has it, and the older system copy elsewhere.
TUniqueModule LoadLibraryOfCommonControls() {
  TUniqueModule module(LoadLibraryW(L"comctl32.dll"));
  if (!module) Win32::ThrowLastError("LoadLibraryW", Purpose);
  return module;
}

void RegisterClasses(HMODULE Module) {
  using TInitCommonControlsEx = BOOL(WINAPI*)(const INITCOMMONCONTROLSEX*);
  // Through a pointer to a function without parameters, which converts to any other.
  const auto procedure =
      reinterpret_cast<void (*)()>(GetProcAddress(Module, "InitCommonControlsEx"));
  if (!procedure) Win32::ThrowLastError("GetProcAddress(InitCommonControlsEx)", Purpose);
  INITCOMMONCONTROLSEX controls{};
  controls.dwSize = sizeof controls;
  controls.dwICC = ICC_DATE_CLASSES | ICC_STANDARD_CLASSES;
  SetLastError(ERROR_SUCCESS); // it does not always say why it failed
  if (!reinterpret_cast<TInitCommonControlsEx>(procedure)(&controls))
    Win32::ThrowLastError("InitCommonControlsEx",
                          "the date and time picker and the standard controls");
}

// Owned by the application object, created before any form: the library stays loaded until
// every window of its classes has been destroyed.
class TCommonControls : public TComponent {
public:
  explicit TCommonControls(TComponent* AOwner)
      : TComponent(AOwner), module_(LoadLibraryOfCommonControls()) {
    RegisterClasses(module_.get());
  }

private:
  TUniqueModule module_;
};

} // namespace

void Win32::LoadCommonControls(TComponent& Owner) {
  CreateOwned<TCommonControls>(Owner);
}
