// Owners of the native handles the backend creates: each is released exactly once, by
// whoever holds it, and a moved-from owner holds nothing.
#pragma once

#include "native.h"

#include <memory>
#include <string>
#include <type_traits>

namespace Win32Backend {

struct TWindowDestroyer {
  // A child window may already be gone with its parent, which destroys its children.
  void operator()(HWND Window) const noexcept {
    if (IsWindow(Window)) DestroyWindow(Window);
  }
};
using TUniqueWindow = std::unique_ptr<std::remove_pointer_t<HWND>, TWindowDestroyer>;

struct TGdiObjectDeleter {
  void operator()(HGDIOBJ Object) const noexcept { DeleteObject(Object); }
};
using TUniqueFont = std::unique_ptr<std::remove_pointer_t<HFONT>, TGdiObjectDeleter>;
using TUniqueBrush = std::unique_ptr<std::remove_pointer_t<HBRUSH>, TGdiObjectDeleter>;

struct TModuleFreer {
  void operator()(HMODULE Module) const noexcept { FreeLibrary(Module); }
};
using TUniqueModule = std::unique_ptr<std::remove_pointer_t<HMODULE>, TModuleFreer>;

// A library from the system folder only: one of the same name beside the program is never
// it. Null where the system has none of that name (an older Windows); throws EOSError when it
// has but cannot load it.
TUniqueModule LoadSystemLibraryIfPresent(const std::wstring& Name);
// The same, but a missing library is an EOSError too.
TUniqueModule LoadSystemLibrary(const std::wstring& Name);

// The function Name of a library's, or null where the library has none of that name.
FARPROC ProcedureIfPresent(HMODULE Module, const char* Name) noexcept;
// The same, where a missing function is an EOSError that names Library!Name.
FARPROC Procedure(HMODULE Module, const char* Name, const char* Library);

// A library's function as the type it has, through the one cast that every function type
// converts through without a warning; null stays null.
template <class TFunction> TFunction AsFunction(FARPROC Found) noexcept {
  return reinterpret_cast<TFunction>(reinterpret_cast<void (*)()>(Found));
}
template <class TFunction>
TFunction Resolve(const TUniqueModule& Module, const char* Name, const char* Library) {
  return AsFunction<TFunction>(Procedure(Module.get(), Name, Library));
}

// A window's device context, released when it goes out of scope.
class TWindowDC {
public:
  // Window null: the screen.
  explicit TWindowDC(HWND Window);
  TWindowDC(const TWindowDC&) = delete;
  TWindowDC& operator=(const TWindowDC&) = delete;
  ~TWindowDC() { ReleaseDC(window_, dc_); }
  HDC Handle() const noexcept { return dc_; }

private:
  HWND window_;
  HDC dc_ = nullptr;
};

// A GDI object selected into a device context for one scope; the previous one comes back.
class TSelection {
public:
  TSelection(HDC DC, HGDIOBJ Object);
  TSelection(const TSelection&) = delete;
  TSelection& operator=(const TSelection&) = delete;
  ~TSelection() { SelectObject(dc_, previous_); }

private:
  HDC dc_;
  HGDIOBJ previous_ = nullptr;
};

} // namespace Win32Backend
