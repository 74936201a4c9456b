#include "form.h"

#include "TestHooks.h"

#include "Backend.h"
#include "Forms.h"
#include "SysUtils.h"
#include "childwindow.h"
#include "oserror.h"
#include "text.h"
#include "toolkit.h"

#include <algorithm>
#include <cstdlib>
#include <initializer_list>

namespace Win32Backend {

namespace {

constexpr wchar_t formClassName[] = L"SpanuloForm";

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

HICON LoadMainIcon(int Size) {
  auto* icon = static_cast<HICON>(
      LoadImageW(GetModuleHandleW(nullptr), L"MAINICON", IMAGE_ICON, Size, Size, LR_SHARED));
  if (!icon) ThrowLastError("LoadImageW", "the icon MAINICON");
  return icon;
}

TUniqueFont FontOfFace(const TFont& Font, const std::wstring& Face) {
  const auto has = [&](TFontStyle Style) { return Font.Style.contains(Style) ? TRUE : FALSE; };
  // GDI asks for a cell's height as a positive number, the characters' as a negative one.
  const int height = Font.HeightIncludesLeading ? Font.PixelHeight : -Font.PixelHeight;
  SetLastError(ERROR_SUCCESS); // GDI does not always set a code
  TUniqueFont font(CreateFontW(
      height, 0, 0, 0, has(TFontStyle::Bold) ? FW_BOLD : FW_NORMAL, has(TFontStyle::Italic),
      has(TFontStyle::Underline), has(TFontStyle::StrikeOut), DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
      CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, VARIABLE_PITCH | FF_SWISS, Face.c_str()));
  if (!font) ThrowLastError("CreateFontW", "the font " + Font.Name);
  return font;
}

// Whether the system draws Font in Face itself, at the height asked for. A bitmap face comes
// in a few sizes only: one within a pixel of the height keeps its hand-drawn letters, but
// where it has none so near, the text would stay small while the layout grows.
bool DrawsAsAsked(HDC DC, HFONT Font, const std::wstring& Face, const TFont& Asked) {
  const TSelection selected(DC, Font);
  wchar_t realised[LF_FACESIZE] = L"";
  if (!GetTextFaceW(DC, LF_FACESIZE, realised) || lstrcmpiW(realised, Face.c_str()) != 0)
    return false; // not installed: the font mapper took another
  TEXTMETRICW metrics{};
  if (!GetTextMetricsW(DC, &metrics)) ThrowLastError("GetTextMetricsW", "the form's font");
  if (metrics.tmPitchAndFamily & (TMPF_VECTOR | TMPF_TRUETYPE)) return true;
  const int reached =
      Asked.HeightIncludesLeading ? metrics.tmHeight : metrics.tmHeight - metrics.tmInternalLeading;
  return std::abs(reached - Asked.PixelHeight) <= 1;
}

struct TNarrowest {
  std::wstring Face;
  LONG AverageWidth = 0, Height = 1;
};

int CALLBACK NoteIfNarrower(const LOGFONTW* Face, const TEXTMETRICW* Metrics, DWORD Type,
                            LPARAM Narrowest) {
  auto& narrowest = *reinterpret_cast<TNarrowest*>(Narrowest);
  const bool sansSerif =
      (Face->lfPitchAndFamily & 0xF0) == FF_SWISS && (Face->lfPitchAndFamily & 0x03) != FIXED_PITCH;
  const bool scalable = !(Type & RASTER_FONTTYPE);
  const bool vertical = Face->lfFaceName[0] == L'@';
  if (!sansSerif || !scalable || vertical || Metrics->tmHeight <= 0) return 1;
  if (narrowest.Face.empty() ||
      Metrics->tmAveCharWidth * narrowest.Height < narrowest.AverageWidth * Metrics->tmHeight)
    narrowest = {Face->lfFaceName, Metrics->tmAveCharWidth, Metrics->tmHeight};
  return 1;
}

// Of the scalable sans-serif faces that write the system's own script, the one whose letters
// are narrowest for their height; empty where there is none, and the font mapper chooses.
std::wstring NarrowestSansSerif(HDC DC) {
  CHARSETINFO script{};
  LOGFONTW wanted{};
  wanted.lfCharSet = TranslateCharsetInfo(reinterpret_cast<DWORD*>(static_cast<UINT_PTR>(GetACP())),
                                          &script, TCI_SRCCODEPAGE)
                         ? static_cast<BYTE>(script.ciCharset)
                         : ANSI_CHARSET;
  TNarrowest narrowest;
  EnumFontFamiliesExW(DC, &wanted, NoteIfNarrower, reinterpret_cast<LPARAM>(&narrowest), 0);
  return narrowest.Face;
}

// The form's font where the system has it, at the height asked for. "MS Sans Serif" is
// missing from some systems, and as a bitmap face it has no size for the denser screens: its
// TrueType successor or Tahoma keeps the layout's proportions at every height. Failing
// those, the narrowest sans-serif face stands in: any wider, and the captions would run into
// the results beside them.
TUniqueFont CreateFormFont(const TFont& Font) {
  const TWindowDC screen(nullptr);
  for (const std::wstring& face :
       {Widen(Font.Name), std::wstring(L"Microsoft Sans Serif"), std::wstring(L"Tahoma")}) {
    TUniqueFont font = FontOfFace(Font, face);
    if (DrawsAsAsked(screen.Handle(), font.get(), face, Font)) return font;
  }
  return FontOfFace(Font, NarrowestSansSerif(screen.Handle()));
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
      quitAfterPaint_(TestHooks::Active(TestHooks::TFault::QuitAfterPaint)) {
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
  const SIZE outer = OuterSize({Form.ClientWidth(), Form.ClientHeight()});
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

SIZE TNativeForm::OuterSize(const TSize& Client) const {
  RECT rect{0, 0, Client.Width, Client.Height};
  if (!AdjustWindowRectEx(&rect, style_, FALSE, exStyle_))
    ThrowLastError("AdjustWindowRectEx", "the form's frame");
  return {rect.right - rect.left, rect.bottom - rect.top};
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
  TEXTMETRICW metrics{};
  if (!GetTextMetricsW(dc.Handle(), &metrics)) ThrowLastError("GetTextMetricsW", "the form's font");
  return {extent.cx, metrics.tmHeight};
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
  for (HWND child = GetWindow(handle_, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
    SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(font.get()), TRUE);
  font_ = std::move(font);
}

// Centred on the screen by half the difference of the sizes, but never beyond its left or
// top edge, so that the caption stays reachable on a screen smaller than the window.
// The results' labels are live regions, whose events tell of each new one; where the system
// has UI Automation's notifications, they tell it as one message too.
void TNativeForm::Announce(const std::string& Message) noexcept {
  try {
    RaiseNotification(handle_, Widen(Message));
  } catch (...) {
    ReportAccessibilityFailure(form_.Name(), "the announcement could not be made");
  }
}

void TNativeForm::Show() {
  RECT window{};
  if (!GetWindowRect(handle_, &window))
    ThrowLastError("GetWindowRect", "the window of form " + form_.Name());
  const int width = window.right - window.left;
  const int height = window.bottom - window.top;
  if (form_.Position() == TPosition::poScreenCenter) {
    PlaceFrame({std::max(0, (GetSystemMetrics(SM_CXSCREEN) - width) / 2),
                std::max(0, (GetSystemMetrics(SM_CYSCREEN) - height) / 2), width, height});
  } else if (form_.Position() == TPosition::poDesigned) {
    PlaceFrame({form_.Left(), form_.Top(), width, height});
  }
  ShowWindow(handle_, StartupShowCommand());
  if (!UpdateWindow(handle_)) ThrowLastError("UpdateWindow", "the window of form " + form_.Name());
}

// Asked for every message the loop takes: the class's procedure tells, with nothing to look up.
bool TNativeForm::IsFormWindow(HWND Window) noexcept {
  return Window && reinterpret_cast<WNDPROC>(GetClassLongPtrW(Window, GCLP_WNDPROC)) == WindowProc;
}

LRESULT CALLBACK TNativeForm::WindowProc(HWND Window, UINT Message, WPARAM WParam, LPARAM LParam) {
  if (Message == WM_NCCREATE) {
    auto* created =
        static_cast<TNativeForm*>(reinterpret_cast<CREATESTRUCTW*>(LParam)->lpCreateParams);
    created->handle_ = Window;
    SetWindowLongPtrW(Window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(created));
  }
  auto* form = reinterpret_cast<TNativeForm*>(GetWindowLongPtrW(Window, GWLP_USERDATA));
  if (!form) return DefWindowProcW(Window, Message, WParam, LParam);
  try {
    return form->Dispatch(Message, WParam, LParam);
  } catch (const std::exception& error) {
    // Nothing may unwind through the system's code; the application shows what went wrong.
    Application->ShowException(error);
  } catch (...) {
    Application->ShowException(Exception("an unknown error occurred"));
  }
  return 0;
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
// monitor of another density the window takes the place the system suggests, and the form
// lays itself out for that density as it does at start-up.
LRESULT TNativeForm::OnDensityChanged(int PixelsPerInch, const RECT* Suggested) {
  if (Suggested)
    SetBounds({Suggested->left, Suggested->top, Suggested->right - Suggested->left,
               Suggested->bottom - Suggested->top});
  form_.ChangeDensity(PixelsPerInch);
  return 0;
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

// Labels are drawn in the form's text colour straight onto the form's background.
LRESULT TNativeForm::OnControlColor(HDC DC) {
  SetTextColor(DC, ColorRefOf(form_.FormFont().Color));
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

HWND MainWindow() noexcept {
  const TForm* form = Application->MainForm();
  TFormPeer* window = form ? form->FormPeer() : nullptr;
  return window ? TNativeForm::Of(*window).Handle() : nullptr;
}

bool HandleDialogKeys(MSG& Message) {
  const HWND root = Message.hwnd ? GetAncestor(Message.hwnd, GA_ROOT) : nullptr;
  return TNativeForm::IsFormWindow(root) && IsDialogMessageW(root, &Message);
}

} // namespace Win32Backend

std::unique_ptr<TFormPeer> Backend::CreateFormPeer(TForm& Form) {
  return std::make_unique<Win32Backend::TNativeForm>(Form);
}
