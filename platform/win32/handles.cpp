/*
 * Acquires device contexts, GDI selections, system libraries and their functions, and turns a
 * failed call into an exception. A constructor that throws leaves no object, so its destructor
 * never releases or restores a handle that was not obtained. The lookups come in pairs: one
 * returns null for an absence, the other throws.
 */
#include "handles.h"

#include "oserror.h"
#include "text.h"

namespace Win32Backend {

TWindowDC::TWindowDC(HWND Window) : window_(Window) {
  // Assigned here, not initialized: the error code must be cleared before the call.
  SetLastError(ERROR_SUCCESS);
  dc_ = GetDC(Window); // NOLINT(cppcoreguidelines-prefer-member-initializer)
  if (!dc_) ThrowLastError("GetDC", Window ? "a window" : "the screen");
}

TSelection::TSelection(HDC DC, HGDIOBJ Object) : dc_(DC) {
  SetLastError(ERROR_SUCCESS);
  previous_ = SelectObject(DC, Object); // NOLINT(cppcoreguidelines-prefer-member-initializer)
  if (!previous_ || previous_ == HGDI_ERROR) ThrowLastError("SelectObject", "a font");
}

TUniqueModule LoadSystemLibraryIfPresent(const std::wstring& Name) {
  std::wstring path(MAX_PATH, L'\0');
  const UINT length = GetSystemDirectoryW(path.data(), MAX_PATH);
  // On success the length leaves out the terminating null; a buffer too small yields the size
  // needed instead, hence the upper bound.
  if (length == 0 || length >= MAX_PATH)
    ThrowLastError("GetSystemDirectoryW", "the folder of " + Narrow(Name));
  // Drops the unused nulls, which would otherwise end the path before the name:
  // "C:\Windows\system32" leaves 19 characters.
  path.resize(length);
  TUniqueModule module(LoadLibraryW((path + L'\\' + Name).c_str()));
  if (!module && GetLastError() != ERROR_MOD_NOT_FOUND)
    ThrowLastError("LoadLibraryW", Narrow(Name));
  return module;
}

TUniqueModule LoadSystemLibrary(const std::wstring& Name) {
  TUniqueModule module = LoadSystemLibraryIfPresent(Name);
  if (!module) ThrowOSError("LoadLibraryW", Narrow(Name), ERROR_MOD_NOT_FOUND);
  return module;
}

FARPROC ProcedureIfPresent(HMODULE Module, const char* Name) noexcept {
  return Module ? GetProcAddress(Module, Name) : nullptr;
}

FARPROC Procedure(HMODULE Module, const char* Name, const char* Library) {
  const FARPROC found = GetProcAddress(Module, Name);
  if (!found) ThrowLastError("GetProcAddress", std::string(Library) + "!" + Name);
  return found;
}

} // namespace Win32Backend
