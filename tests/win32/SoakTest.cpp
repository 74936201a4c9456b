// A long run of random settings and clicks on the real controls of the Windows program,
// each result checked against a reference of its own, and the process's resources compared
// before and after.
//
//   win32_soak_test <Spanulo.test.exe> [--iterations=N] [--seed=S] [--input-pause=MS]
//                   [gtest options]
//
// Every iteration prints nothing unless a result is wrong; the seed is printed first, so a
// failing run can be replayed with --seed.
#include "Driver.h"

#include <gtest/gtest.h>

#include <psapi.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <stdexcept>
#include <string>
#include <utility>

using namespace Driver;
using enum TControlName;
namespace chrono = std::chrono;

namespace {

struct TSoakOptions {
  long Iterations = 100;
  std::uint32_t Seed = 1;
  long InputPause = 30; // milliseconds after each input, as the other UI tests give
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
                         "[--seed=S] [--input-pause=MS] [gtest options]\n");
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
