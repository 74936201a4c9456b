// Owners of the native handles the backend creates: each is released exactly once, by
// whoever holds it, and a moved-from owner holds nothing.
#pragma once

#include "native.h"

#include <memory>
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
