#include "Backend.h"
#include "SysUtils.h"
#include "oserror.h"
#include "text.h"

// The description is stored as it was written, UTF-8 text, among the RCDATA resources.
std::string Backend::LoadFormResource(const std::string& Name) {
  const HMODULE module = GetModuleHandleW(nullptr);
  const HRSRC found = FindResourceW(module, Win32Backend::Widen(Name).c_str(), RT_RCDATA);
  if (!found) throw ResourceNotFound(Name);
  const HGLOBAL loaded = LoadResource(module, found);
  if (!loaded) Win32Backend::ThrowLastError("LoadResource", "the resource " + Name);
  const void* bytes = LockResource(loaded);
  if (!bytes) Win32Backend::ThrowLastError("LockResource", "the resource " + Name);
  return std::string(static_cast<const char*>(bytes), SizeofResource(module, found));
}
