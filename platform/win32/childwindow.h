// A control's native window on its form: created on the form's window with the form's font,
// placed by the control's bounds, and told of the notifications the form receives for it.
#pragma once

#include "Peers.h"
#include "accessible.h"
#include "handles.h"

#include "native.h"

#include <memory>
#include <string>

class TControl;

namespace Win32Backend {

struct TWindowKind {
  const wchar_t* ClassName;
  DWORD Style; // besides WS_CHILD | WS_VISIBLE
  DWORD ExStyle;
  TAccessibleRole Role;
  bool TextIsValue; // its text is what it holds, not its name (see TAccessibleFacts)
};

class TChildWindow {
public:
  TChildWindow(TControl& Control, TFormPeer& Parent, const TWindowKind& Kind);
  TChildWindow(const TChildWindow&) = delete;
  TChildWindow& operator=(const TChildWindow&) = delete;
  virtual ~TChildWindow();

  // The control behind a window of ours (one whose procedure is ours), or null for any
  // other window.
  static TChildWindow* Of(HWND Window) noexcept;

  // What the form's window receives from this one: WM_COMMAND's notification code and
  // WM_NOTIFY's header.
  virtual void Command(WORD /*Code*/) {}
  // Whether Enter presses this control while it has the focus.
  virtual bool TakesEnter() const noexcept { return false; }
  virtual LRESULT Notify(const NMHDR& /*Header*/) { return 0; }

protected:
  // Told once the system's procedure has taken a new font (WM_SETFONT), and a change of the
  // user's settings that the form passes on (WM_SETTINGCHANGE; Area is its lParam's name of
  // what changed, or null). The font is the form's, which stays until every control has it.
  virtual void FontChanged(HFONT /*Font*/) {}
  virtual void SettingChanged(const wchar_t* /*Area*/) {}

  HWND Handle() const noexcept { return window_.get(); }
  const std::string& Name() const noexcept { return name_; }
  void Move(const TRect& Bounds);
  void ChangeText(const std::string& Text);
  // Assistive technologies call the control Name from now on, and hear of the change.
  void ChangeAccessibleName(const std::string& Name);
  // The window shows results: each name it is given from now on is announced as news.
  void MakeLiveRegion() noexcept { accessible_->Live = true; }

private:
  // The system's window procedure of the control's class answers all but what assistive
  // technologies ask of the client area.
  static LRESULT CALLBACK WindowProc(HWND Window, UINT Message, WPARAM WParam,
                                     LPARAM LParam) noexcept;
  LRESULT Dispatch(UINT Message, WPARAM WParam, LPARAM LParam);

  std::string name_;
  std::shared_ptr<TAccessibleFacts> accessible_; // shared with the answers given out
  TUniqueWindow window_;
  WNDPROC systemProc_ = nullptr;
};

// A peer of the class library whose bounds and text are those of its window.
template <class TPeer> class TNativeControl : public TPeer, public TChildWindow {
public:
  using TChildWindow::TChildWindow;
  void SetBounds(const TRect& Bounds) override { Move(Bounds); }
  void SetText(const std::string& Text) override { ChangeText(Text); }
  void SetAccessibleName(const std::string& Name) override { ChangeAccessibleName(Name); }
};

// Sets the text of a window of ours (SetWindowTextW); Purpose names it in the error.
void SetTextOf(HWND Window, const std::string& Text, const std::string& Purpose);

} // namespace Win32Backend
