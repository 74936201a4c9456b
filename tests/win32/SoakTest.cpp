// A long run of random settings and clicks on the real controls of the Windows program,
// each result checked against a reference of its own, and the process's resources compared
// before and after.
//
//   win32_soak_test <Spanulo.test.exe> [--iterations=N] [--seed=S] [--input-pause=MS]
//                   [--seconds=N] [gtest options]
//
// Every iteration prints nothing unless a result is wrong; the seed is printed first, so a
// failing run can be replayed with --seed.
//
// The storm (--gtest_filter=Storm.*) gives bursts of random keys and clicks at full speed
// instead, then a press of each button, and checks each result against what the pickers
// show as another process reads their texts; it lasts --seconds (SPANULO_STORM_SECONDS
// when not given, else 60). It stops at the first mismatch, or with SPANULO_STORM_KEEP_GOING
// set in the environment goes on and counts them; SPANULO_STORM_TRACE prints every action
// with what the pickers then show.
#include "Driver.h"

#include <gtest/gtest.h>

#include <psapi.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

using namespace Driver;
using enum TControlName;
namespace chrono = std::chrono;

namespace {

struct TSoakOptions {
  long Iterations = 100;
  std::uint32_t Seed = 1;
  long InputPause = 30;   // milliseconds after each input, as the other UI tests give
  long StormSeconds = -1; // -1: SPANULO_STORM_SECONDS, else 60
};

TSoakOptions& Options() {
  static TSoakOptions options;
  return options;
}

// What Wine's picker lets a user type in: it refuses anything before the first day of the
// Gregorian calendar in Britain, and the last day of 9999 too.
constexpr chrono::sys_days FirstReachableDay{chrono::year{1752} / chrono::September / 14};
constexpr chrono::sys_days LastReachableDay{chrono::year{9999} / chrono::December / 30};

// Iterations before the first resource reading: the first calculations fill the program's
// caches (fonts, the pickers' drop-down, the heap's free lists).
constexpr long WarmUpIterations = 10;

// A result that is not shown by then is wrong; long, because a loaded machine is slow.
constexpr auto ResultTimeout = 10s;

TDateParts PartsOf(chrono::sys_days Day) {
  const chrono::year_month_day date{Day};
  return {static_cast<int>(date.year()), static_cast<std::uint16_t>(unsigned{date.month()}),
          static_cast<std::uint16_t>(unsigned{date.day()})};
}

chrono::sys_days DayOf(const TDateParts& Date) {
  return chrono::sys_days{chrono::year{Date.Year} / chrono::month{Date.Month} /
                          chrono::day{Date.Day}};
}

std::int64_t MillisecondsOf(const TTimeParts& Time) {
  return ((Time.Hour * 60 + Time.Minute) * 60 + Time.Second) * 1000LL + Time.Millisecond;
}

// The five labels' texts for the pickers' values, computed with the calendar of the
// standard library and plain integer arithmetic, not with the program's routines.
struct TExpected {
  std::string Days = "0", Hours = "0", Minutes = "0", Seconds = "0", Milliseconds = "0";
};

std::string DaysBetween(const TDateParts& First, const TDateParts& Second) {
  return std::to_string((DayOf(Second) - DayOf(First)).count());
}

void SetTimeResults(TExpected& Expected, const TTimeParts& First, const TTimeParts& Second) {
  const std::int64_t apart = std::llabs(MillisecondsOf(Second) - MillisecondsOf(First));
  Expected.Hours = std::to_string(apart / 3'600'000);
  Expected.Minutes = std::to_string(apart / 60'000);
  Expected.Seconds = std::to_string(apart / 1'000);
  Expected.Milliseconds = std::to_string(apart);
}

// Random values across the whole reachable range, and now and then a second date close to
// the first, where month ends and leap days lie.
class TRandomValues {
public:
  explicit TRandomValues(std::uint32_t Seed) : engine_(Seed) {}

  bool Chance(int Percent) {
    return std::uniform_int_distribution<int>(1, 100)(engine_) <= Percent;
  }

  TDateParts Date() {
    const auto first = FirstReachableDay.time_since_epoch().count();
    const auto last = LastReachableDay.time_since_epoch().count();
    return PartsOf(chrono::sys_days{
        chrono::days{std::uniform_int_distribution<decltype(first)>(first, last)(engine_)}});
  }

  TDateParts DateNear(const TDateParts& Other) {
    const chrono::sys_days day =
        DayOf(Other) + chrono::days{std::uniform_int_distribution<int>(-800, 800)(engine_)};
    return PartsOf(std::clamp(day, FirstReachableDay, LastReachableDay));
  }

  TTimeParts Time() {
    const int second = std::uniform_int_distribution<int>(0, 86'399)(engine_);
    return {static_cast<std::uint16_t>(second / 3600), static_cast<std::uint16_t>(second / 60 % 60),
            static_cast<std::uint16_t>(second % 60), 0};
  }

private:
  std::mt19937 engine_;
};

// What the process holds. Wine answers GetGuiResources with 0 and ERROR_CALL_NOT_IMPLEMENTED:
// there the memory figures are the measure, and the object counts are reported as not
// counted rather than as zero.
struct TResources {
  bool GuiCounted = false;
  DWORD GdiObjects = 0, UserObjects = 0;
  SIZE_T PrivateBytes = 0, WorkingSet = 0;
};

TResources ResourcesOf(HANDLE Process) {
  TResources resources;
  SetLastError(ERROR_SUCCESS);
  resources.GdiObjects = GetGuiResources(Process, GR_GDIOBJECTS);
  resources.UserObjects = GetGuiResources(Process, GR_USEROBJECTS);
  resources.GuiCounted = GetLastError() != ERROR_CALL_NOT_IMPLEMENTED;
  PROCESS_MEMORY_COUNTERS memory{};
  memory.cb = sizeof memory;
  if (!GetProcessMemoryInfo(Process, &memory, sizeof memory))
    throw std::runtime_error("GetProcessMemoryInfo failed for Spanulo.test.exe: error " +
                             std::to_string(GetLastError()));
  resources.PrivateBytes = memory.PagefileUsage;
  resources.WorkingSet = memory.WorkingSetSize;
  return resources;
}

void Print(const char* When, const TResources& Resources) {
  if (Resources.GuiCounted)
    std::printf("soak: %s: %lu GDI objects, %lu USER objects, ", When, Resources.GdiObjects,
                Resources.UserObjects);
  else
    std::printf("soak: %s: GDI and USER objects not counted by this system, ", When);
  std::printf("%llu KiB private, %llu KiB working set\n",
              static_cast<unsigned long long>(Resources.PrivateBytes / 1024),
              static_cast<unsigned long long>(Resources.WorkingSet / 1024));
  std::fflush(stdout);
}

class SoakTest : public testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(program.Window()) << "the main window did not appear";
    ASSERT_TRUE(program.CameToFront()) << "the main window did not come to the front";
  }

  // One iteration: for each group, maybe set some of its pickers, maybe press its button;
  // then every label must show what the reference says.
  void Iterate(long Iteration) {
    unanswered.clear();
    if (random.Chance(75)) ChangeDates();
    if (random.Chance(75)) ChangeTimes();
    if (random.Chance(75)) Press(Button1, expected.Days = DaysBetween(dates[0], dates[1]));
    if (random.Chance(75)) {
      SetTimeResults(expected, times[0], times[1]);
      Press(Button2, expected.Milliseconds);
    }
    Check(Iteration);
  }

  void ChangeDates() {
    const bool nearby = random.Chance(25);
    if (random.Chance(75)) SetDate(DateTimePicker1, dates[0] = random.Date());
    if (random.Chance(75))
      SetDate(DateTimePicker2, dates[1] = nearby ? random.DateNear(dates[0]) : random.Date());
  }

  void ChangeTimes() {
    if (random.Chance(75)) SetTime(DateTimePicker3, times[0] = random.Time());
    if (random.Chance(75)) SetTime(DateTimePicker4, times[1] = random.Time());
  }

  void SetDate(TControlName Picker, const TDateParts& Date) {
    Expect(Picker, SetPickerDate(Control(Picker), Date), "the picker refused the date");
  }

  void SetTime(TControlName Picker, const TTimeParts& Time) {
    Expect(Picker, SetPickerTime(Control(Picker), Time), "the picker refused the time");
  }

  // A picker that shows something else leaves the reference behind: nothing after it counts.
  void Expect(TControlName Picker, const std::string& Shown, const char* What) {
    if (!WaitUntil([&] { return program.Text(Picker) == Shown; }, ResultTimeout))
      throw std::runtime_error(std::string(What) + ": it shows " + program.Text(Picker) + ", not " +
                               Shown);
  }

  // The button is clicked and its last label awaited: the others are written before it.
  void Press(TControlName Button, const std::string& LastResult) {
    Click(Control(Button));
    if (!WaitUntil(
            [&] {
              return program.Text(Button == Button1 ? lblDays : lblMilliseconds) == LastResult;
            },
            ResultTimeout))
      unanswered += Button == Button1 ? " Button1" : " Button2";
  }

  void Check(long Iteration) {
    const std::pair<TControlName, const std::string&> labels[] = {
        {lblDays, expected.Days},
        {lblHours, expected.Hours},
        {lblMinutes, expected.Minutes},
        {lblSeconds, expected.Seconds},
        {lblMilliseconds, expected.Milliseconds}};
    bool wrong = !unanswered.empty();
    for (const auto& [label, text] : labels)
      wrong |= program.Text(label) != text;
    if (!wrong) return;
    ++mismatches;
    ADD_FAILURE() << "iteration " << Iteration << ": dates " << ShortDateText(dates[0]) << " to "
                  << ShortDateText(dates[1]) << ", times " << TimeText(times[0]) << " to "
                  << TimeText(times[1]) << "; shown " << program.Text(lblDays) << ' '
                  << program.Text(lblHours) << ' ' << program.Text(lblMinutes) << ' '
                  << program.Text(lblSeconds) << ' ' << program.Text(lblMilliseconds)
                  << ", expected " << expected.Days << ' ' << expected.Hours << ' '
                  << expected.Minutes << ' ' << expected.Seconds << ' ' << expected.Milliseconds
                  << (unanswered.empty() ? "" : "; not answered in time:") << unanswered;
    // What the labels show is now the reference's starting point, so one fault is reported
    // once, not at every later iteration.
    expected = {program.Text(lblDays), program.Text(lblHours), program.Text(lblMinutes),
                program.Text(lblSeconds), program.Text(lblMilliseconds)};
  }

  HWND Control(TControlName Name) { return program.Control(Name); }

  TProgram program;
  TRandomValues random{Options().Seed};
  TDateParts dates[2] = {{2000, 6, 16}, {2000, 6, 16}};
  TTimeParts times[2] = {{12, 0, 0, 0}, {12, 0, 0, 0}};
  TExpected expected;
  std::string unanswered; // the buttons of this iteration whose result never came
  long mismatches = 0;
};

TEST_F(SoakTest, RandomSettingsAndClicksAlwaysShowTheReferenceResults) {
  const long iterations = Options().Iterations;
  std::printf("soak: seed %" PRIu32 ", %ld iterations (replay with --seed=%" PRIu32 ")\n",
              Options().Seed, iterations, Options().Seed);
  std::fflush(stdout);
  const long warmUp = std::min(WarmUpIterations, iterations);
  long iteration = 0;
  for (; iteration < warmUp; ++iteration)
    Iterate(iteration);
  const TResources before = ResourcesOf(program.ProcessHandle());
  const auto start = chrono::steady_clock::now();
  for (; iteration < iterations; ++iteration)
    Iterate(iteration);
  const chrono::duration<double> took = chrono::steady_clock::now() - start;
  const TResources after = ResourcesOf(program.ProcessHandle());

  const long measured = iterations - warmUp;
  std::printf("soak: %ld iterations, %ld mismatches; %ld after the warm-up took %.1f s, %.0f ms "
              "each\n",
              iterations, mismatches, measured, took.count(),
              measured ? 1000 * took.count() / static_cast<double>(measured) : 0.0);
  Print("after the warm-up", before);
  Print("at the end", after);
  EXPECT_EQ(mismatches, 0);
  // Any leak of a GDI or USER object per calculation would grow by about the iteration count.
  if (before.GuiCounted) {
    EXPECT_LE(after.GdiObjects, before.GdiObjects + 2);
    EXPECT_LE(after.UserObjects, before.UserObjects + 2);
  }
  // Over hundreds of iterations the private bytes have not moved by a single page after the
  // warm-up; the heap grows in steps of 64 KiB, so four steps is noise no steady leak stays
  // under for long.
  EXPECT_LE(after.PrivateBytes, before.PrivateBytes + 256 * 1024);
}

// ---------------------------------------------------------------------------------------
// The storm

// The keys of a burst: what a user's fingers find on a picker and around it.
struct TStormKey {
  const char* Name;
  WORD Modifier; // 0: none
  WORD Key;
};
constexpr auto StormKeys = std::to_array<TStormKey>({
    {"0", 0, '0'},
    {"1", 0, '1'},
    {"2", 0, '2'},
    {"3", 0, '3'},
    {"4", 0, '4'},
    {"5", 0, '5'},
    {"6", 0, '6'},
    {"7", 0, '7'},
    {"8", 0, '8'},
    {"9", 0, '9'},
    {"A", 0, 'A'},
    {"P", 0, 'P'},
    {"X", 0, 'X'},
    {"/", 0, VK_OEM_2},
    {".", 0, VK_OEM_PERIOD},
    {"-", 0, VK_OEM_MINUS},
    {":", VK_SHIFT, VK_OEM_1},
    {",", 0, VK_OEM_COMMA},
    {"Left", 0, VK_LEFT},
    {"Right", 0, VK_RIGHT},
    {"Up", 0, VK_UP},
    {"Down", 0, VK_DOWN},
    {"PageUp", 0, VK_PRIOR},
    {"PageDown", 0, VK_NEXT},
    {"Home", 0, VK_HOME},
    {"End", 0, VK_END},
    {"Tab", 0, VK_TAB},
    {"Shift+Tab", VK_SHIFT, VK_TAB},
    {"Alt+Down", VK_MENU, VK_DOWN},
    {"F4", 0, VK_F4},
    {"Esc", 0, VK_ESCAPE},
    {"Enter", 0, VK_RETURN},
    {"Space", 0, VK_SPACE},
    {"Backspace", 0, VK_BACK},
    {"Delete", 0, VK_DELETE},
    {"Ctrl+Z", VK_CONTROL, 'Z'},
    {"Ctrl+A", VK_CONTROL, 'A'},
    {"Ctrl+X", VK_CONTROL, 'X'},
    {"Ctrl+V", VK_CONTROL, 'V'},
});

// A burst's input reaches the program as fast as this; the presses come at a user's pace.
constexpr auto BurstPause = 3ms;

long StormSeconds() {
  if (Options().StormSeconds >= 0) return Options().StormSeconds;
  const char* set = std::getenv("SPANULO_STORM_SECONDS");
  return set && *set ? std::strtol(set, nullptr, 10) : 60;
}

class Storm : public SoakTest {
protected:
  // Bursts of 3 to 25 keys and clicks, in the window and in a calendar that has dropped
  // down, and Esc after them, as in every round a user would close what is open.
  void Burst() {
    actions.clear();
    SetInputPause(BurstPause);
    const int count = std::uniform_int_distribution<int>(3, 25)(engine);
    for (int i = 0; i < count; ++i) {
      RandomAction();
      Trace();
    }
    Key({"Esc", 0, VK_ESCAPE});
    SetInputPause(chrono::milliseconds{Options().InputPause});
    CloseTheCalendar();
  }

  // Wine's calendar stays open on Esc, and once it has lost the mouse capture, on a click
  // beside it too; a click that closes it goes no further. The user who sees it open before
  // pressing a button closes it with its picker's drop-down arrow, as it opened. A menu of
  // the calendar's closes on Esc.
  // The form owns the calendar; it drops down below the edge of its picker.
  HWND PickerOf(HWND Calendar) {
    RECT calendar{};
    GetWindowRect(Calendar, &calendar);
    const auto distance = [&](TControlName Picker) {
      RECT picker{};
      GetWindowRect(Control(Picker), &picker);
      return std::abs(calendar.top - picker.bottom) + std::abs(calendar.left - picker.left);
    };
    return Control(distance(DateTimePicker1) <= distance(DateTimePicker2) ? DateTimePicker1
                                                                          : DateTimePicker2);
  }

  void CloseTheCalendar() {
    for (int i = 0; i < 5; ++i) {
      const HWND calendar = program.WaitForWindowOfClass(L"SysMonthCal32", 0ms);
      if (program.WaitForWindowOfClass(L"#32768", 0ms)) {
        Key({"Esc", 0, VK_ESCAPE});
      } else if (calendar) {
        const HWND picker = PickerOf(calendar);
        const auto [width, height] = ClientSize(picker);
        actions += " click(arrow)";
        ClickAt(picker, {width - 8, height / 2});
      } else {
        return;
      }
    }
    throw std::runtime_error("the calendar did not close:" + actions);
  }

  // With SPANULO_STORM_TRACE set, every action is printed with what the pickers then show,
  // for a replayed seed to show where a picker went astray.
  void Trace() {
    if (!std::getenv("SPANULO_STORM_TRACE")) return;
    std::this_thread::sleep_for(30ms);
    std::printf("storm:%s -> %s | %s | %s | %s\n", actions.c_str(),
                program.Text(DateTimePicker1).c_str(), program.Text(DateTimePicker2).c_str(),
                program.Text(DateTimePicker3).c_str(), program.Text(DateTimePicker4).c_str());
  }

  void RandomAction() {
    const int roll = std::uniform_int_distribution<int>(1, 100)(engine);
    if (roll <= 70) {
      Key(StormKeys[std::uniform_int_distribution<std::size_t>(0, StormKeys.size() - 1)(engine)]);
      return;
    }
    // A calendar is looked for at once: if none is open, the click goes to the window.
    const HWND calendar =
        roll <= 85 ? nullptr : program.WaitForWindowOfClass(L"SysMonthCal32", 0ms);
    const HWND target = calendar ? calendar : program.Window();
    const auto [width, height] = ClientSize(target);
    const POINT at{std::uniform_int_distribution<LONG>(0, std::max<LONG>(width - 1, 0))(engine),
                   std::uniform_int_distribution<LONG>(0, std::max<LONG>(height - 1, 0))(engine)};
    actions += (calendar ? " click-calendar(" : " click(") + std::to_string(at.x) + "," +
               std::to_string(at.y) + ")";
    ClickAt(target, at);
  }

  void Key(const TStormKey& Key) {
    actions += std::string(" ") + Key.Name;
    if (Key.Modifier)
      PressChord(Key.Modifier, Key.Key);
    else
      PressKey(Key.Key);
  }

  // By a click, or now and then by the keyboard: Tab until the button has the focus, then
  // Space or Enter. Each Tab is given the time to arrive; a focus that Tab does not bring
  // round to the button (it stays in a calendar's menu) leaves the press to a click.
  void PressButton(TControlName Button) {
    const bool byKeyboard = std::uniform_int_distribution<int>(1, 100)(engine) <= 20;
    const bool enter = std::uniform_int_distribution<int>(0, 1)(engine) == 1;
    if (byKeyboard && TabTo(Button)) {
      actions += enter ? " Enter" : " Space";
      PressKey(enter ? VK_RETURN : VK_SPACE);
      return;
    }
    actions += Button == Button1 ? " click(Button1)" : " click(Button2)";
    Click(Control(Button));
  }

  bool TabTo(TControlName Button) {
    const auto focused = [&] { return program.FocusedWindow() == Control(Button); };
    for (int i = 0; i < 8 && !focused(); ++i) {
      actions += " Tab";
      PressKey(VK_TAB);
      WaitUntil(focused, 300ms);
    }
    return focused();
  }

  // The group's pickers' texts and results, once two readings a moment apart agree.
  std::vector<std::string> Settled(const std::vector<TControlName>& Controls) {
    std::vector<std::string> previous;
    for (int i = 0; i < 100; ++i) {
      std::this_thread::sleep_for(40ms);
      std::vector<std::string> reading;
      for (TControlName control : Controls)
        reading.push_back(program.Text(control));
      if (reading == previous) return reading;
      previous = std::move(reading);
    }
    throw std::runtime_error("the window never settled");
  }

  // Whether the results of the group are what its pickers show; reports them when not.
  bool Agrees(int Group, long Round) {
    const std::vector<TControlName> controls =
        Group == 0 ? std::vector{DateTimePicker1, DateTimePicker2, lblDays}
                   : std::vector{DateTimePicker3, DateTimePicker4, lblHours,
                                 lblMinutes,      lblSeconds,      lblMilliseconds};
    const std::vector<std::string> shown = Settled(controls);
    std::vector<std::string> wanted;
    if (Group == 0) {
      const auto first = ShownDate(shown[0]), second = ShownDate(shown[1]);
      if (first && second) wanted = {DaysBetween(*first, *second)};
    } else {
      const auto first = ShownTime(shown[0]), second = ShownTime(shown[1]);
      if (first && second) {
        TExpected wantedTimes;
        SetTimeResults(wantedTimes, *first, *second);
        wanted = {wantedTimes.Hours, wantedTimes.Minutes, wantedTimes.Seconds,
                  wantedTimes.Milliseconds};
      }
    }
    const std::vector<std::string> results(shown.begin() + 2, shown.end());
    if (results == wanted) return true;
    std::string report = "round " + std::to_string(Round) + ": the pickers show \"" + shown[0] +
                         "\" and \"" + shown[1] + "\"; the results are";
    for (const std::string& result : results)
      report += " " + result;
    report += ", not";
    for (const std::string& result : wanted)
      report += " " + result;
    ADD_FAILURE() << report << "\nthe round's actions:" << actions;
    return false;
  }

  std::mt19937 engine{Options().Seed};
  std::string actions;
};

void PrintWorkingSet(const char* When, HANDLE Process) {
  std::printf("storm: %s: %llu KiB working set\n", When,
              static_cast<unsigned long long>(ResourcesOf(Process).WorkingSet / 1024));
  std::fflush(stdout);
}

TEST_F(Storm, EveryResultBelongsToTheValuesThePickersShow) {
  const long seconds = StormSeconds();
  std::printf("storm: seed %" PRIu32 ", %ld s (replay with --seed=%" PRIu32 ")\n", Options().Seed,
              seconds, Options().Seed);
  PrintWorkingSet("at the start", program.ProcessHandle());
  const auto end = chrono::steady_clock::now() + chrono::seconds{seconds};
  long round = 0, presses = 0, disagreements = 0;
  const bool keepGoing = std::getenv("SPANULO_STORM_KEEP_GOING") != nullptr;
  while (chrono::steady_clock::now() < end && (disagreements == 0 || keepGoing)) {
    ++round;
    Burst();
    for (int group = 0; group < 2 && (disagreements == 0 || keepGoing); ++group) {
      PressButton(group == 0 ? Button1 : Button2);
      ++presses;
      if (!Agrees(group, round)) ++disagreements;
    }
    ASSERT_TRUE(program.Running()) << "the program ended in round " << round << ":" << actions;
  }
  std::printf("storm: seed %" PRIu32 ": %ld rounds, %ld presses, %ld mismatches\n", Options().Seed,
              round, presses, disagreements);
  PrintWorkingSet("at the end", program.ProcessHandle());
}

bool ParseOption(const std::string& Argument, const char* Name, long& Value) {
  const std::string prefix = std::string("--") + Name + "=";
  if (Argument.rfind(prefix, 0) != 0) return false;
  const char* digits = Argument.c_str() + prefix.size();
  char* end = nullptr;
  errno = 0;
  Value = std::strtol(digits, &end, 10);
  if (end == digits || *end != '\0' || errno == ERANGE || Value < 0)
    throw std::invalid_argument(Argument + ": not a whole number of zero or more");
  return true;
}

} // namespace

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  if (argc < 2) {
    std::fprintf(stderr, "usage: win32_soak_test <path of Spanulo.test.exe> [--iterations=N] "
                         "[--seed=S] [--input-pause=MS] [--seconds=N] [gtest options]\n");
    return 2;
  }
  SetProgramPath(argv[1]);
  try {
    for (int i = 2; i < argc; ++i) {
      long value = 0;
      if (ParseOption(argv[i], "iterations", value))
        Options().Iterations = value;
      else if (ParseOption(argv[i], "seed", value))
        Options().Seed = static_cast<std::uint32_t>(value);
      else if (ParseOption(argv[i], "input-pause", value))
        Options().InputPause = value;
      else if (ParseOption(argv[i], "seconds", value))
        Options().StormSeconds = value;
      else
        throw std::invalid_argument(std::string(argv[i]) + ": not an option of the soak test");
    }
  } catch (const std::invalid_argument& error) {
    std::fprintf(stderr, "win32_soak_test: %s\n", error.what());
    return 2;
  }
  SetInputPause(chrono::milliseconds{Options().InputPause});
  return RUN_ALL_TESTS();
}
