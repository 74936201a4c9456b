// The Windows program as a screen reader meets it: its controls' accessible objects, asked
// for from this process as an assistive technology asks (AccessibleObjectFromWindow), and
// the events it raises when a result comes.
#include "Driver.h"
#include "Scenarios.h"

#include <gtest/gtest.h>

#include <oleacc.h>

#include <cctype>
#include <memory>
#include <string>
#include <vector>

using namespace Driver;
using enum TControlName;

namespace {

constexpr DWORD LiveRegionChanged = 0x8019; // EVENT_OBJECT_LIVEREGIONCHANGED

struct TComRelease {
  void operator()(IUnknown* Object) const noexcept { Object->Release(); }
};
using TAccessible = std::unique_ptr<IAccessible, TComRelease>;

struct TBstrFree {
  void operator()(BSTR Text) const noexcept { SysFreeString(Text); }
};

VARIANT Self() {
  VARIANT self{};
  self.vt = VT_I4;
  self.lVal = CHILDID_SELF;
  return self;
}

// What a screen reader reads of a window's client area.
struct TAccessibleView {
  std::string Name, Value;
  LONG Role = 0;
};

// A text that an accessible object gives, as Get asks it for.
template <class TGet> std::string Text(TGet Get) {
  BSTR raw = nullptr;
  const HRESULT result = Get(&raw);
  const std::unique_ptr<OLECHAR, TBstrFree> owned(raw);
  return result == S_OK && raw ? Narrow(raw) : std::string();
}

TAccessibleView ViewOf(HWND Window) {
  void* object = nullptr;
  const HRESULT found =
      AccessibleObjectFromWindow(Window, OBJID_CLIENT, __uuidof(IAccessible), &object);
  if (FAILED(found) || !object) {
    ADD_FAILURE() << "AccessibleObjectFromWindow failed for " << ClassOf(Window) << ": 0x"
                  << std::hex << found;
    return {};
  }
  const TAccessible accessible(static_cast<IAccessible*>(object));
  TAccessibleView view;
  view.Name = Text([&](BSTR* Name) { return accessible->get_accName(Self(), Name); });
  view.Value = Text([&](BSTR* Value) { return accessible->get_accValue(Self(), Value); });
  VARIANT role{};
  if (accessible->get_accRole(Self(), &role) == S_OK && role.vt == VT_I4) view.Role = role.lVal;
  return view;
}

// The windows whose live regions changed, as the events came in.
std::vector<HWND>& LiveRegionChanges() {
  static std::vector<HWND> changes;
  return changes;
}

void CALLBACK NoteLiveRegionChange(HWINEVENTHOOK, DWORD Event, HWND Window, LONG Object, LONG,
                                   DWORD, DWORD) {
  if (Event == LiveRegionChanged && Object == OBJID_CLIENT) LiveRegionChanges().push_back(Window);
}

// Waits as WaitUntil does, taking in the events that come meanwhile.
bool PumpUntil(const std::function<bool()>& Condition, std::chrono::milliseconds Timeout = 5s) {
  const auto deadline = std::chrono::steady_clock::now() + Timeout;
  for (;;) {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
      DispatchMessageW(&message);
    if (Condition()) return true;
    if (std::chrono::steady_clock::now() > deadline) return false;
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
  }
}

// Run as it is, and with every way the system's annotations can answer: E_INVALIDARG (a
// property the system does not know), E_NOTIMPL (as Wine answers anyway), and success.
class AccessibilityTest : public testing::TestWithParam<const char*> {
protected:
  void SetUp() override {
    ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
    ASSERT_TRUE(program.Window()) << "the main window did not appear";
    ASSERT_TRUE(program.CameToFront()) << "the main window did not come to the front";
  }
  void TearDown() override {
    // Whatever failed, the user never sees it in a box.
    EXPECT_FALSE(program.WaitForWindowOfClass(L"#32770", 200ms)) << "an error box appeared";
    CoUninitialize();
  }

  TAccessibleView View(TControlName Name) { return ViewOf(program.Control(Name)); }
  // Where annotations are said to be made, the system's own objects answer; Wine's ignore
  // them, and know a control only by its window's text.
  static bool SystemAnswers() { return std::string(GetParam()) == "annotation-succeeds"; }

  TProgram program{GetParam()};
};

struct TNamedControl {
  TControlName Control;
  const char* Name;
  LONG Role;
};

} // namespace

TEST_P(AccessibilityTest, PickersAndButtonsAreToldApartByNameAndRole) {
  if (SystemAnswers()) {
    EXPECT_EQ(View(Button1).Name, "Calculate");
    EXPECT_EQ(View(DateTimePicker1).Name, ShortDateText(Scenarios::StartDate));
    return;
  }
  const TNamedControl controls[] = {
      {DateTimePicker1, "First date", ROLE_SYSTEM_COMBOBOX},
      {DateTimePicker2, "Second date", ROLE_SYSTEM_COMBOBOX},
      {DateTimePicker3, "First time", ROLE_SYSTEM_TEXT},
      {DateTimePicker4, "Second time", ROLE_SYSTEM_TEXT},
      {Button1, "Calculate days between the dates", ROLE_SYSTEM_PUSHBUTTON},
      {Button2, "Calculate the time difference", ROLE_SYSTEM_PUSHBUTTON}};
  for (const TNamedControl& control : controls) {
    const TAccessibleView view = View(control.Control);
    EXPECT_EQ(view.Name, control.Name);
    EXPECT_EQ(view.Role, control.Role) << control.Name;
  }
  // A picker's value is what it shows; a button still shows its own caption.
  EXPECT_EQ(View(DateTimePicker1).Value, ShortDateText(Scenarios::StartDate));
  EXPECT_EQ(View(DateTimePicker4).Value, TimeText(Scenarios::StartTime));
  EXPECT_EQ(program.Text(Button1), "Calculate");
  EXPECT_EQ(program.Text(Button2), "Calculate");
}

TEST_P(AccessibilityTest, EachResultIsHeardWithItsCaptionAndAnnouncedWhenItComes) {
  // Through the system's own objects, the result is what the label shows.
  const auto named = [](const std::string& Caption, std::string_view Result) {
    return SystemAnswers() ? std::string(Result) : Caption + ": " + std::string(Result);
  };
  const TNamedControl captions[] = {{Label1, "Days between:", ROLE_SYSTEM_STATICTEXT},
                                    {Label2, "Hours", ROLE_SYSTEM_STATICTEXT},
                                    {Label8, "Milliseconds", ROLE_SYSTEM_STATICTEXT}};
  for (const TNamedControl& caption : captions) {
    EXPECT_EQ(View(caption.Control).Name, caption.Name);
    if (!SystemAnswers()) {
      EXPECT_EQ(View(caption.Control).Role, caption.Role) << caption.Name;
    }
  }
  EXPECT_EQ(View(lblDays).Name, named("Days between", "0"));
  if (!SystemAnswers()) {
    EXPECT_EQ(View(lblDays).Role, ROLE_SYSTEM_STATICTEXT);
  }
  EXPECT_EQ(View(lblMilliseconds).Name, named("Milliseconds", "0"));

  const HWINEVENTHOOK hook =
      SetWinEventHook(LiveRegionChanged, LiveRegionChanged, nullptr, NoteLiveRegionChange,
                      program.ProcessId(), 0, WINEVENT_OUTOFCONTEXT);
  ASSERT_TRUE(hook) << "SetWinEventHook failed: error " << GetLastError();
  LiveRegionChanges().clear();
  const auto announced = [&](TControlName Name) {
    return PumpUntil([&] {
      for (HWND window : LiveRegionChanges())
        if (window == program.Control(Name)) return true;
      return false;
    });
  };

  const Scenarios::TDateCase& dates = Scenarios::DateCases[0];
  const std::string firstValue = View(DateTimePicker2).Value;
  SetPickerDate(program.Control(DateTimePicker1), dates.First);
  SetPickerDate(program.Control(DateTimePicker2), dates.Second);
  if (!SystemAnswers()) {
    // A picker's value is what it shows now, not what it showed when first asked.
    EXPECT_EQ(firstValue, ShortDateText(Scenarios::StartDate));
    EXPECT_EQ(View(DateTimePicker2).Value, ShortDateText(dates.Second));
  }
  Click(program.Control(Button1));
  EXPECT_TRUE(announced(lblDays)) << "no live region change for the days between";
  EXPECT_EQ(View(lblDays).Name, named("Days between", dates.Days));
  EXPECT_EQ(View(lblHours).Name, named("Hours", "0"));

  const Scenarios::TTimeCase& times = Scenarios::TimeCases[1];
  SetPickerTime(program.Control(DateTimePicker3), times.First);
  SetPickerTime(program.Control(DateTimePicker4), times.Second);
  Click(program.Control(Button2));
  for (TControlName result : {lblHours, lblMinutes, lblSeconds, lblMilliseconds})
    EXPECT_TRUE(announced(result)) << "no live region change for result " << int(result);
  EXPECT_EQ(View(lblHours).Name, named("Hours", times.Hours));
  EXPECT_EQ(View(lblMinutes).Name, named("Minutes", times.Minutes));
  EXPECT_EQ(View(lblSeconds).Name, named("Seconds", times.Seconds));
  EXPECT_EQ(View(lblMilliseconds).Name, named("Milliseconds", times.Milliseconds));
  // The captions and what the labels show are as they were.
  EXPECT_EQ(View(Label4).Name, "Minutes");
  EXPECT_EQ(program.Text(lblMinutes), times.Minutes);

  // The same result again is news to the user who pressed for it.
  LiveRegionChanges().clear();
  Click(program.Control(Button1));
  EXPECT_TRUE(announced(lblDays)) << "no live region change for the repeated result";
  UnhookWinEvent(hook);
}

INSTANTIATE_TEST_SUITE_P(Annotations, AccessibilityTest,
                         testing::Values("", "annotation-invalid-arg", "annotation-not-implemented",
                                         "annotation-succeeds"),
                         [](const testing::TestParamInfo<const char*>& Info) {
                           const std::string name = *Info.param ? Info.param : "as-it-is";
                           std::string identifier;
                           for (char c : name)
                             identifier += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                           return identifier;
                         });
