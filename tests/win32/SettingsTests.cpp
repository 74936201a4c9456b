// The program as the user's settings change while it runs (the regional formats, the frame
// the system draws) and as the last input leaves the focus cues when it starts.
#include "Driver.h"
#include "RegionalFormats.h"
#include "Scenarios.h"

#include <gtest/gtest.h>

#include <psapi.h>

#include <string>

using namespace Driver;
using enum TControlName;

namespace {

// The user's formats of RegionalFormats.h, in this process and in the registry, as long as
// the object lives.
class TRegionalFormats {
public:
  TRegionalFormats()
      : shortDate_(LocaleText(LOCALE_SSHORTDATE)), time_(LocaleText(LOCALE_STIMEFORMAT)) {
    SetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SSHORTDATE, RegionalFormats::ShortDate);
    SetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_STIMEFORMAT, RegionalFormats::Time);
  }
  TRegionalFormats(const TRegionalFormats&) = delete;
  TRegionalFormats& operator=(const TRegionalFormats&) = delete;
  ~TRegionalFormats() {
    SetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SSHORTDATE, shortDate_.c_str());
    SetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_STIMEFORMAT, time_.c_str());
  }

private:
  std::wstring shortDate_, time_;
};

std::wstring ModuleName(HANDLE Process, HMODULE Module) {
  wchar_t name[MAX_PATH] = L"";
  GetModuleBaseNameW(Process, Module, name, MAX_PATH);
  return name;
}

// Where Function, of a system library in this process, lies in the program: as far into
// that library as it is loaded there.
LPTHREAD_START_ROUTINE InProgram(HANDLE Process, FARPROC Function) {
  const auto address = reinterpret_cast<const char*>(Function);
  HMODULE own = nullptr;
  GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS |
                         GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                     reinterpret_cast<LPCWSTR>(address), &own);
  const std::wstring library = ModuleName(GetCurrentProcess(), own);
  HMODULE modules[512] = {};
  DWORD bytes = 0;
  EnumProcessModules(Process, modules, sizeof modules, &bytes);
  for (DWORD i = 0; i < bytes / sizeof(HMODULE) && i < std::size(modules); ++i)
    if (lstrcmpiW(ModuleName(Process, modules[i]).c_str(), library.c_str()) == 0)
      return reinterpret_cast<LPTHREAD_START_ROUTINE>(reinterpret_cast<const char*>(modules[i]) +
                                                      (address - reinterpret_cast<char*>(own)));
  return nullptr;
}

// Loads the library at Path into the program, in a thread of the program's own, as a
// debugger does; true once it is loaded.
bool LoadIntoProgram(HANDLE Process, const std::wstring& Path) {
  const LPTHREAD_START_ROUTINE load =
      InProgram(Process, GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "LoadLibraryW"));
  const SIZE_T size = (Path.size() + 1) * sizeof(wchar_t);
  void* remote = VirtualAllocEx(Process, nullptr, size, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
  if (!load || !remote || !WriteProcessMemory(Process, remote, Path.c_str(), size, nullptr))
    return false;
  DWORD loaded = 0;
  if (const HANDLE thread = CreateRemoteThread(Process, nullptr, 0, load, remote, 0, nullptr)) {
    if (WaitForSingleObject(thread, 10'000) == WAIT_OBJECT_0) GetExitCodeThread(thread, &loaded);
    CloseHandle(thread);
  }
  VirtualFreeEx(Process, remote, 0, MEM_RELEASE);
  return loaded != 0;
}

std::wstring BesideTheTests(const std::wstring& Name) {
  wchar_t path[MAX_PATH] = L"";
  GetModuleFileNameW(nullptr, path, MAX_PATH);
  std::wstring folder = path;
  return folder.substr(0, folder.find_last_of(L'\\') + 1) + Name;
}

// What the system tells every top-level window when the user has changed a setting.
void BroadcastSettingChange(WPARAM Setting, const wchar_t* Area) {
  DWORD_PTR answer = 0;
  SendMessageTimeoutW(HWND_BROADCAST, WM_SETTINGCHANGE, Setting, reinterpret_cast<LPARAM>(Area),
                      SMTO_ABORTIFHUNG, 5000, &answer);
}

class SettingChanges : public testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(program.Window()) << "the main window did not appear";
    ASSERT_TRUE(program.CameToFront()) << "the main window did not come to the front";
  }
  bool Shows(TControlName Name, const std::string& Text) {
    return WaitUntil([&] { return program.Text(Name) == Text; });
  }

  TProgram program;
};

} // namespace

// Told that the regional formats changed, each picker shows its value in the new ones, and
// is worked in them as before.
TEST_F(SettingChanges, ThePickersFollowTheUsersNewFormats) {
  const std::string date = program.Text(DateTimePicker1), time = program.Text(DateTimePicker3);
  const TRegionalFormats formats;
  ASSERT_NE(ShortDateText(Scenarios::StartDate), date) << "the new formats are the old ones";
  ASSERT_TRUE(
      LoadIntoProgram(program.ProcessHandle(), BesideTheTests(L"win32_regional_formats.dll")))
      << "the program did not take the new formats";
  EXPECT_EQ(program.Text(DateTimePicker2), date) << "the picker changed before it was told";

  BroadcastSettingChange(0, L"intl");
  for (TControlName picker : {DateTimePicker1, DateTimePicker2})
    EXPECT_TRUE(Shows(picker, ShortDateText(Scenarios::StartDate))) << program.Text(picker);
  for (TControlName picker : {DateTimePicker3, DateTimePicker4})
    EXPECT_TRUE(Shows(picker, TimeText(Scenarios::StartTime))) << program.Text(picker);
  EXPECT_NE(program.Text(DateTimePicker4), time);

  const Scenarios::TDateCase& dates = Scenarios::DateCases[0];
  EXPECT_TRUE(Shows(DateTimePicker1, SetPickerDate(program.Control(DateTimePicker1), dates.First)));
  EXPECT_TRUE(
      Shows(DateTimePicker2, SetPickerDate(program.Control(DateTimePicker2), dates.Second)));
  Click(program.Control(Button1));
  EXPECT_TRUE(Shows(lblDays, std::string(dates.Days))) << program.Text(lblDays);
}

// Where the system's metrics change, the frame it then draws takes its room from the client
// area (as here, where the window is made smaller by as much): the layout keeps its own.
TEST_F(SettingChanges, TheClientAreaStaysTheLayoutsWhenTheFrameChanges) {
  const HWND window = program.Window();
  const auto client = ClientSize(window);
  const RECT button = BoundsOnForm(program.Control(Button2));
  RECT outer{};
  GetWindowRect(window, &outer);
  SetWindowPos(window, nullptr, 0, 0, outer.right - outer.left - 8, outer.bottom - outer.top - 8,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  ASSERT_NE(ClientSize(window), client);

  BroadcastSettingChange(SPI_SETNONCLIENTMETRICS, L"WindowMetrics");
  EXPECT_TRUE(WaitUntil([&] { return ClientSize(window) == client; }))
      << "the client area is " << ClientSize(window).first << " x " << ClientSize(window).second;
  const RECT placed = BoundsOnForm(program.Control(Button2));
  EXPECT_TRUE(EqualRect(&placed, &button)) << "the layout moved";
  EXPECT_EQ(program.Text(DateTimePicker1), ShortDateText(Scenarios::StartDate));
}

namespace {
// Whether this system hides focus cues until the keyboard is used: Windows does unless the
// user asked to see them always; Wine 8 draws every cue and keeps no state of them.
bool HidesCuesUntilAKey() {
  BOOL always = TRUE;
  SystemParametersInfoW(SPI_GETKEYBOARDCUES, 0, &always, 0);
  const HWND probe =
      CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
  SendMessageW(probe, WM_CHANGEUISTATE, MAKEWPARAM(UIS_SET, UISF_HIDEFOCUS), 0);
  const bool kept = (SendMessageW(probe, WM_QUERYUISTATE, 0, 0) & UISF_HIDEFOCUS) != 0;
  DestroyWindow(probe);
  return !always && kept;
}
} // namespace

// The focused control shows its focus rectangle from the start where the program was started
// from the keyboard, and once a key is pressed where it was started with the mouse.
TEST(FocusCues, StartAsTheLastInputLeavesThem) {
  if (!HidesCuesUntilAKey()) GTEST_SKIP() << "this system shows the focus cues always";
  for (const bool fromTheKeyboard : {false, true}) {
    SCOPED_TRACE(fromTheKeyboard ? "started from the keyboard" : "started with the mouse");
    if (fromTheKeyboard) {
      PressKey(VK_SHIFT);
    } else {
      ClickAt(GetDesktopWindow(), {1, 1});
    }
    TProgram program;
    ASSERT_TRUE(program.Window());
    const auto hidden = [&] {
      return (SendMessageW(program.Window(), WM_QUERYUISTATE, 0, 0) & UISF_HIDEFOCUS) != 0;
    };
    EXPECT_TRUE(WaitUntil([&] { return hidden() != fromTheKeyboard; }));
    if (!fromTheKeyboard) {
      ASSERT_TRUE(program.CameToFront());
      PressKey(VK_TAB);
      EXPECT_TRUE(WaitUntil([&] { return !hidden(); })) << "a key left the cues hidden";
    }
  }
}
