#include "form.h"

#include "TestHooks.h"

#include "Backend.h"
#include "Forms.h"
#include "SysUtils.h"
#include "application.h"
#include "childwindow.h"
#include "font.h"
#include "oserror.h"
#include "text.h"
#include "toolkit.h"

#include <algorithm>

namespace Win32Backend {

namespace {

constexpr wchar_t formClassName[] = L"SpanuloForm";
// WM_GETDPISCALEDSIZE, from Windows 10 1703 on: the headers give it only to programs that
// need that version.
constexpr UINT GetScaledSizeMessage = 0x02E4;

struct TFrame {
  DWORD Style, ExStyle;
};

TFrame FrameOf(TFormBorderStyle Border) {
  switch (Border) {
  case TFormBorderStyle::bsNone:
    return {WS_POPUP, 0};
  case TFormBorderStyle::bsSingle:
    return {WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX, 0};
  case TFormBorderStyle::bsDialog:
    return {WS_POPUP | WS_CAPTION | WS_SYSMENU, WS_EX_DLGMODALFRAME | WS_EX_WINDOWEDGE};
  case TFormBorderStyle::bsToolWindow:
    return {WS_POPUP | WS_CAPTION | WS_SYSMENU, WS_EX_TOOLWINDOW};
  case TFormBorderStyle::bsSizeToolWin:
    return {WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME, WS_EX_TOOLWINDOW};
  case TFormBorderStyle::bsSizeable:
    break;
  }
  return {WS_OVERLAPPEDWINDOW, 0};
}

int SystemColorIndex(TColorRole Role) {
  switch (Role) {
  case TColorRole::ButtonFace:
    return COLOR_BTNFACE;
  case TColorRole::WindowText:
    break;
  }
  return COLOR_WINDOWTEXT;
}

COLORREF ColorRefOf(const TColor& Color) {
  if (const auto* role = std::get_if<TColorRole>(&Color))
    return GetSysColor(SystemColorIndex(*role));
  const TRgb& rgb = std::get<TRgb>(Color);
  return RGB(rgb.Red, rgb.Green, rgb.Blue);
}

// Under high contrast the theme guarantees only its own pairs of colours: a label's text, on
// the face of a dialog, is drawn in the pair of a button's face and text.
bool HighContrast() noexcept {
  HIGHCONTRASTW contrast{};
  contrast.cbSize = sizeof contrast;
  return SystemParametersInfoW(SPI_GETHIGHCONTRAST, sizeof contrast, &contrast, 0) &&
         (contrast.dwFlags & HCF_HIGHCONTRASTON);
}

COLORREF TextColorOf(const TColor& Color) {
  if (std::holds_alternative<TColorRole>(Color) && HighContrast())
    return GetSysColor(COLOR_BTNTEXT);
  return ColorRefOf(Color);
}

HICON LoadMainIcon(int Size) {
  auto* icon = static_cast<HICON>(
      LoadImageW(GetModuleHandleW(nullptr), L"MAINICON", IMAGE_ICON, Size, Size, LR_SHARED));
  if (!icon) ThrowLastError("LoadImageW", "the icon MAINICON");
  return icon;
}

// The density of the monitor Window is on: the window's own from Windows 10 1607 on, the
// monitor's from 8.1 on, and on older systems the one the user signed in at, which is then
// every monitor's.
int DensityOf(HWND Window) {
  using TGetDpiForWindow = UINT(WINAPI*)(HWND);
  const HMODULE user32 = GetModuleHandleW(L"user32.dll");
  if (const auto forWindow =
          AsFunction<TGetDpiForWindow>(ProcedureIfPresent(user32, "GetDpiForWindow")))
    if (const UINT density = forWindow(Window)) return static_cast<int>(density);
  using TGetDpiForMonitor = HRESULT(WINAPI*)(HMONITOR, int, UINT*, UINT*);
  constexpr int effectiveDensity = 0; // MDT_EFFECTIVE_DPI
  const TUniqueModule shcore = LoadSystemLibraryIfPresent(L"shcore.dll");
  if (const auto forMonitor =
          AsFunction<TGetDpiForMonitor>(ProcedureIfPresent(shcore.get(), "GetDpiForMonitor"))) {
    UINT x = 0;
    UINT y = 0;
    if (SUCCEEDED(forMonitor(MonitorFromWindow(Window, MONITOR_DEFAULTTONEAREST), effectiveDensity,
                             &x, &y)) &&
        y > 0)
      return static_cast<int>(y);
  }
  return Backend::ScreenDensity().PixelsPerInch;
}

// The work area (the screen less the task bar) of the monitor the program starts on: the
// one the user is working on, with the window that was in front, or else the mouse, on it.
RECT StartWorkArea(HWND Self) {
  HMONITOR monitor = nullptr;
  if (const HWND front = GetForegroundWindow(); front && front != Self)
    monitor = MonitorFromWindow(front, MONITOR_DEFAULTTONULL);
  POINT cursor{};
  if (!monitor && GetCursorPos(&cursor))
    monitor = MonitorFromPoint(cursor, MONITOR_DEFAULTTOPRIMARY);
  if (!monitor) monitor = MonitorFromWindow(Self, MONITOR_DEFAULTTOPRIMARY);
  MONITORINFO info{};
  info.cbSize = sizeof info;
  if (!GetMonitorInfoW(monitor, &info)) ThrowLastError("GetMonitorInfoW", "the start monitor");
  return info.rcWork;
}

// The start-up show command the process was given, as the form honours it: maximized, or
// minimized without taking the activation; anything else shows the window normally.
int StartupShowCommand() {
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  GetStartupInfoW(&startup);
  if (!(startup.dwFlags & STARTF_USESHOWWINDOW)) return SW_SHOWNORMAL;
  switch (startup.wShowWindow) {
  case SW_SHOWMAXIMIZED:
  case SW_SHOWMINNOACTIVE:
    return startup.wShowWindow;
  default:
    return SW_SHOWNORMAL;
  }
}

} // namespace

ATOM TNativeForm::RegisterWindowClass() {
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = WindowProc;
  windowClass.hInstance = GetModuleHandleW(nullptr);
  windowClass.hIcon = LoadMainIcon(GetSystemMetrics(SM_CXICON));
  windowClass.hIconSm = LoadMainIcon(GetSystemMetrics(SM_CXSMICON));
  windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  windowClass.lpszClassName = formClassName;
  const ATOM registered = RegisterClassExW(&windowClass);
  if (!registered) ThrowLastError("RegisterClassExW", "the form's window class");
  return registered;
}

TNativeForm::TNativeForm(TForm& Form)
    : form_(Form), style_(FrameOf(Form.BorderStyle()).Style | WS_CLIPCHILDREN),
      exStyle_(FrameOf(Form.BorderStyle()).ExStyle), font_(CreateFormFont(Form.FormFont())),
      quitAfterPaint_(TestHooks::Active(TestHooks::TSwitch::QuitAfterPaint)) {
  if (const auto* role = std::get_if<TColorRole>(&Form.Color())) {
    SetLastError(ERROR_SUCCESS);
    background_ = GetSysColorBrush(SystemColorIndex(*role));
    if (!background_) ThrowLastError("GetSysColorBrush", "the form's colour");
  } else {
    SetLastError(ERROR_SUCCESS);
    backgroundOwned_.reset(CreateSolidBrush(ColorRefOf(Form.Color())));
    if (!backgroundOwned_) ThrowLastError("CreateSolidBrush", "the form's colour");
    background_ = backgroundOwned_.get();
  }
  const SIZE outer = OuterSize({Form.ClientWidth(), Form.ClientHeight()}, 0);
  window_.reset(CreateWindowExW(exStyle_, MAKEINTATOM(Toolkit().FormClass()),
                                Widen(Form.Caption()).c_str(), style_, CW_USEDEFAULT, CW_USEDEFAULT,
                                outer.cx, outer.cy, nullptr, nullptr, GetModuleHandleW(nullptr),
                                this));
  if (!window_) ThrowLastError("CreateWindowExW", "the window of form " + Form.Name());
}

// One DestroyWindow takes the children with it, which saves the system a round of messages
// and repaints for each control that would go on its own. The controls' peers find their
// windows gone and leave them be.
void TNativeForm::ReleaseWindows() noexcept {
  if (!handle_) return;
  SetWindowLongPtrW(handle_, GWLP_USERDATA, 0);
  window_.reset();
  handle_ = nullptr;
}

TNativeForm::~TNativeForm() {
  // The messages that DestroyWindow sends come when this object is half gone: the window
  // answers them by default.
  if (handle_) SetWindowLongPtrW(handle_, GWLP_USERDATA, 0);
}

TNativeForm& TNativeForm::Of(TFormPeer& Peer) {
  // Every form peer of this backend is a TNativeForm; a control has no other parent.
  return static_cast<TNativeForm&>(Peer);
}

// With a Density, the frame as the system draws it there (from Windows 10 1607 on; before,
// as it draws it now); without, at the density of the sign-in.
SIZE TNativeForm::OuterSize(const TSize& Client, int Density) const {
  RECT rect{0, 0, Client.Width, Client.Height};
  using TAdjustForDensity = BOOL(WINAPI*)(RECT*, DWORD, BOOL, DWORD, UINT);
  const auto adjustForDensity = AsFunction<TAdjustForDensity>(
      ProcedureIfPresent(GetModuleHandleW(L"user32.dll"), "AdjustWindowRectExForDpi"));
  if (Density && !adjustForDensity) {
    const SIZE frame = FrameSize();
    return {Client.Width + frame.cx, Client.Height + frame.cy};
  }
  if (Density ? !adjustForDensity(&rect, style_, FALSE, exStyle_, static_cast<UINT>(Density))
              : !AdjustWindowRectEx(&rect, style_, FALSE, exStyle_))
    ThrowLastError("AdjustWindowRectEx", "the form's frame");
  return {rect.right - rect.left, rect.bottom - rect.top};
}

int TNativeForm::PixelsPerInch() const {
  return DensityOf(handle_);
}

void TNativeForm::SetBounds(const TRect& Bounds) {
  const SIZE frame = FrameSize();
  PlaceFrame({Bounds.Left, Bounds.Top, Bounds.Width + frame.cx, Bounds.Height + frame.cy});
}

void TNativeForm::PlaceFrame(const TRect& Frame) {
  if (!SetWindowPos(handle_, nullptr, Frame.Left, Frame.Top, Frame.Width, Frame.Height,
                    SWP_NOZORDER | SWP_NOACTIVATE))
    ThrowLastError("SetWindowPos", "the window of form " + form_.Name());
}

void TNativeForm::SetText(const std::string& Text) {
  SetTextOf(handle_, Text, "the window of form " + form_.Name());
}

TSize TNativeForm::TextExtent(const std::string& Text) const {
  const TWindowDC dc(handle_);
  const TSelection selected(dc.Handle(), font_.get());
  const std::wstring wide = Widen(Text);
  SIZE extent{};
  SetLastError(ERROR_SUCCESS);
  if (!GetTextExtentPoint32W(dc.Handle(), wide.c_str(), static_cast<int>(wide.size()), &extent))
    ThrowLastError("GetTextExtentPoint32W", "the form's font");
  // The line's height, whatever the text: an empty caption keeps a label one line high.
  return {extent.cx, LineHeight(dc.Handle())};
}

int TNativeForm::LineHeight(HDC DC) {
  TEXTMETRICW metrics{};
  if (!GetTextMetricsW(DC, &metrics)) ThrowLastError("GetTextMetricsW", "the form's font");
  return metrics.tmHeight;
}

// The frame's width and height as the window has it: on a monitor of another density than
// the system's, the system draws it to that density, and the metrics that AdjustWindowRectEx
// goes by are not the monitor's.
SIZE TNativeForm::FrameSize() const {
  RECT outer{};
  RECT client{};
  if (!GetWindowRect(handle_, &outer))
    ThrowLastError("GetWindowRect", "the window of form " + form_.Name());
  if (!GetClientRect(handle_, &client))
    ThrowLastError("GetClientRect", "the window of form " + form_.Name());
  return {(outer.right - outer.left) - client.right, (outer.bottom - outer.top) - client.bottom};
}

void TNativeForm::SetClientSize(const TSize& Size) {
  const SIZE frame = FrameSize();
  if (!SetWindowPos(handle_, nullptr, 0, 0, Size.Width + frame.cx, Size.Height + frame.cy,
                    SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE))
    ThrowLastError("SetWindowPos", "the window of form " + form_.Name());
}

// The controls take the new font before the old one goes: they draw in it until then.
void TNativeForm::SetFont(const TFont& Font) {
  TUniqueFont font = CreateFormFont(Font);
  TellControls(WM_SETFONT, reinterpret_cast<WPARAM>(font.get()), TRUE);
  font_ = std::move(font);
}

// The results' labels are live regions: each new result is news of its own label, with its
// caption, which is how Windows documents a program's news for Narrator. One message more
// for the whole press would have it said twice.
void TNativeForm::Announce(const std::string& /*Message*/) noexcept {}

// Centred on the work area of the monitor the program starts on by half the difference of
// the sizes, but never beyond its left or top edge, so that the caption stays reachable on
// a screen smaller than the window.
void TNativeForm::Show() {
  RECT window{};
  if (!GetWindowRect(handle_, &window))
    ThrowLastError("GetWindowRect", "the window of form " + form_.Name());
  const int width = window.right - window.left;
  const int height = window.bottom - window.top;
  if (form_.Position() == TPosition::poScreenCenter) {
    const RECT area = StartWorkArea(handle_);
    PlaceFrame({area.left + std::max(0L, (area.right - area.left - width) / 2),
                area.top + std::max(0L, (area.bottom - area.top - height) / 2), width, height});
  } else if (form_.Position() == TPosition::poDesigned) {
    PlaceFrame({form_.Left(), form_.Top(), width, height});
  }
  ShowWindow(handle_, StartupShowCommand());
  // A window of our own class has no dialog's start: its focus rectangle shows as the system
  // decides from the last input (after a key, at once; after a click, once a key is pressed).
  SendMessageW(handle_, WM_CHANGEUISTATE,
               MAKEWPARAM(UIS_INITIALIZE, UISF_HIDEFOCUS | UISF_HIDEACCEL), 0);
  if (!UpdateWindow(handle_)) ThrowLastError("UpdateWindow", "the window of form " + form_.Name());
}

// Asked for every message the loop takes: the class's procedure tells, with nothing to look up.
bool TNativeForm::IsFormWindow(HWND Window) noexcept {
  return Window && reinterpret_cast<WNDPROC>(GetClassLongPtrW(Window, GCLP_WNDPROC)) == WindowProc;
}

LRESULT CALLBACK TNativeForm::WindowProc(HWND Window, UINT Message, WPARAM WParam,
                                         LPARAM LParam) noexcept {
  if (Message == WM_NCCREATE) {
    auto* created =
        static_cast<TNativeForm*>(reinterpret_cast<CREATESTRUCTW*>(LParam)->lpCreateParams);
    created->handle_ = Window;
    SetWindowLongPtrW(Window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(created));
  }
  auto* form = reinterpret_cast<TNativeForm*>(GetWindowLongPtrW(Window, GWLP_USERDATA));
  if (!form) return DefWindowProcW(Window, Message, WParam, LParam);
  return CatchingAll([&] { return form->Dispatch(Message, WParam, LParam); }, LRESULT{0});
}

LRESULT TNativeForm::Dispatch(UINT Message, WPARAM WParam, LPARAM LParam) {
  switch (Message) {
  case WM_CLOSE:
    // The application decides what closing means; the window goes when the form does.
    form_.Closed();
    return 0;
  case WM_COMMAND:
    return OnCommand(WParam, LParam);
  case WM_NOTIFY:
    return OnNotify(LParam);
  case WM_CTLCOLORSTATIC:
  case WM_CTLCOLORBTN:
    return OnControlColor(reinterpret_cast<HDC>(WParam));
  case WM_ERASEBKGND:
    return OnEraseBackground(reinterpret_cast<HDC>(WParam));
  case WM_ACTIVATE:
    return OnActivate(WParam, LParam);
  case WM_SETFOCUS:
    FocusControl();
    return 0;
  case DM_GETDEFID:
    return OnGetDefaultId();
  case WM_PAINT:
    return OnPaint();
  case WM_DPICHANGED:
    return OnDensityChanged(HIWORD(WParam), reinterpret_cast<const RECT*>(LParam));
  case GetScaledSizeMessage:
    return OnScaledSizeAsked(static_cast<int>(WParam), reinterpret_cast<SIZE*>(LParam));
  case WM_SYSCOLORCHANGE:
    return OnSystemColorsChanged();
  case WM_SETTINGCHANGE:
    return OnSettingChanged(WParam, LParam);
  }
  return DefWindowProcW(handle_, Message, WParam, LParam);
}

// The form paints nothing of its own beyond its background. In the benchmark build its first
// paint ends the run, once every control on it has painted too: the controls' own paints
// come after their parent's, so they are made to happen now.
LRESULT TNativeForm::OnPaint() {
  const LRESULT result = DefWindowProcW(handle_, WM_PAINT, 0, 0);
  if (quitAfterPaint_) {
    RedrawWindow(handle_, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    TestHooks::FirstPaintDone();
    Backend::QuitMessageLoop();
  }
  return result;
}

// The system stretches no window of a program that follows each monitor's density: on a
// monitor of another density the form lays itself out for that density as it does at
// start-up, and the window takes the rectangle the system suggests as it stands (from
// Windows 10 1703 on the system has asked beforehand what size the layout will have there;
// a window placed elsewhere could be sent back and forth between two monitors at an edge).
LRESULT TNativeForm::OnDensityChanged(int PixelsPerInch, const RECT* Suggested) {
  form_.ChangeDensity(PixelsPerInch);
  if (Suggested)
    PlaceFrame({Suggested->left, Suggested->top, Suggested->right - Suggested->left,
                Suggested->bottom - Suggested->top});
  return 0;
}

// The size, frame included, the window will have at PixelsPerInch: that of the layout in the
// font of that density.
LRESULT TNativeForm::OnScaledSizeAsked(int PixelsPerInch, SIZE* Size) {
  if (!Size || PixelsPerInch <= 0) return FALSE;
  const TUniqueFont font = CreateFormFont(form_.FontAt(PixelsPerInch));
  const TWindowDC dc(handle_);
  const TSelection selected(dc.Handle(), font.get());
  *Size = OuterSize(form_.ClientSizeAt(PixelsPerInch, LineHeight(dc.Handle())), PixelsPerInch);
  return TRUE;
}

// Common controls keep the colours they were made with until told: with high contrast
// switched on or off, every control on the form hears of the change, and all is drawn again.
LRESULT TNativeForm::OnSystemColorsChanged() {
  TellControls(WM_SYSCOLORCHANGE, 0, 0);
  RedrawWindow(handle_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
  return 0;
}

// Only top-level windows hear of a change of the user's settings: the controls are told as
// they are of the colours. The pickers follow a change of the regional formats. Where the
// system's metrics changed (the caption's font, the frame's width), the font is made again
// and the layout keeps its client area within the frame the system now draws.
LRESULT TNativeForm::OnSettingChanged(WPARAM Setting, LPARAM Area) {
  TellControls(WM_SETTINGCHANGE, Setting, Area);
  if (Setting == SPI_SETNONCLIENTMETRICS) form_.ChangeDensity(DensityOf(handle_));
  return 0;
}

void TNativeForm::TellControls(UINT Message, WPARAM WParam, LPARAM LParam) const {
  for (HWND child = GetWindow(handle_, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
    SendMessageW(child, Message, WParam, LParam);
}

// Only what a control of ours sends is a command: the dialog keys' IDOK and IDCANCEL, which
// come with no control, press nothing.
LRESULT TNativeForm::OnCommand(WPARAM WParam, LPARAM LParam) {
  auto* const control = reinterpret_cast<HWND>(LParam);
  if (!control || GetParent(control) != handle_) return 0;
  if (TChildWindow* child = TChildWindow::Of(control)) child->Command(HIWORD(WParam));
  return 0;
}

LRESULT TNativeForm::OnNotify(LPARAM LParam) {
  const auto& header = *reinterpret_cast<const NMHDR*>(LParam);
  if (GetParent(header.hwndFrom) != handle_) return 0;
  TChildWindow* child = TChildWindow::Of(header.hwndFrom);
  return child ? child->Notify(header) : 0;
}

// Labels are drawn in the form's text colour straight onto the form's background, read
// afresh each time, so that they follow a change of the system's colours.
LRESULT TNativeForm::OnControlColor(HDC DC) {
  SetTextColor(DC, TextColorOf(form_.FormFont().Color));
  SetBkMode(DC, TRANSPARENT);
  return reinterpret_cast<LRESULT>(background_);
}

LRESULT TNativeForm::OnEraseBackground(HDC DC) {
  RECT client{};
  GetClientRect(handle_, &client);
  FillRect(DC, &client, background_);
  return 1;
}

// The form has no default button of its own: the dialog keys ask for one when Enter is
// pressed and when the focus moves, and the button with the focus is the one, as long as
// it has it. With the focus on a picker there is none, and Enter presses nothing.
LRESULT TNativeForm::OnGetDefaultId() {
  const HWND focus = GetFocus();
  if (!focus || GetParent(focus) != handle_) return 0;
  const TChildWindow* control = TChildWindow::Of(focus);
  if (!control || !control->TakesEnter()) return 0;
  return MAKELRESULT(GetDlgCtrlID(focus), DC_HASDEFID);
}

// A window of our own class gets none of a dialog's focus handling, so it keeps the
// control that had the focus when the user switched away and gives it back on return.
LRESULT TNativeForm::OnActivate(WPARAM WParam, LPARAM LParam) {
  if (LOWORD(WParam) == WA_INACTIVE) {
    const HWND focus = GetFocus();
    if (focus && IsChild(handle_, focus)) focused_ = focus;
  }
  return DefWindowProcW(handle_, WM_ACTIVATE, WParam, LParam);
}

void TNativeForm::FocusControl() {
  HWND target = focused_ && IsWindow(focused_) ? focused_ : nullptr;
  if (!target) target = GetNextDlgTabItem(handle_, nullptr, FALSE);
  if (target) SetFocus(target);
}

} // namespace Win32Backend

std::unique_ptr<TFormPeer> Backend::CreateFormPeer(TForm& Form) {
  return std::make_unique<Win32Backend::TNativeForm>(Form);
}
