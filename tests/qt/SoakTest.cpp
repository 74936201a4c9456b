// Thousands of random dates and times typed into the real pickers and both buttons clicked,
// every answer checked against a reference that shares no code with the program, and the
// process's resident memory compared before and after: a slow leak or a wrong answer for a
// rare date shows here long before a user meets it.
//
// SPANULO_SOAK_ITERATIONS sets the number of rounds (10,000 by default) and
// SPANULO_SOAK_SEED the seed; the seed in use is printed, so a failure can be replayed.
#include "MainWindowFixture.h"
#include "UserActions.h"

#include <gtest/gtest.h>

#include <malloc.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <random>
#include <string>

using namespace UserActions;

namespace {

std::uint64_t Setting(const char* Name, std::uint64_t Default) {
  const char* value = std::getenv(Name);
  if (!value || !*value) return Default;
  char* end = nullptr;
  const std::uint64_t number = std::strtoull(value, &end, 10);
  if (*end != '\0') throw std::invalid_argument(std::string(Name) + " is not a number: " + value);
  return number;
}

// What the process holds in memory now, in bytes. Freed memory goes back to the system
// first, so that the figure shows what is still held rather than what malloc keeps for later.
std::int64_t ResidentBytes() {
  malloc_trim(0);
  std::ifstream statm("/proc/self/statm");
  std::int64_t sizePages = 0, residentPages = 0;
  if (!(statm >> sizePages >> residentPages))
    throw std::runtime_error("cannot read the resident size from /proc/self/statm");
  return residentPages * sysconf(_SC_PAGESIZE);
}

double MiB(std::int64_t Bytes) {
  return static_cast<double>(Bytes) / (1024.0 * 1024.0);
}

// The reference: the standard library's proleptic Gregorian calendar for the days, plain
// millisecond arithmetic for the times.
std::string ReferenceDays(QDate First, QDate Second) {
  using namespace std::chrono;
  const auto dayNumber = [](QDate D) {
    return sys_days(year_month_day(year(D.year()), month(static_cast<unsigned>(D.month())),
                                   day(static_cast<unsigned>(D.day()))));
  };
  return std::to_string((dayNumber(Second) - dayNumber(First)).count());
}

std::vector<QString> ReferenceTimes(QTime First, QTime Second) {
  const auto ms = [](QTime T) {
    return ((T.hour() * 60LL + T.minute()) * 60 + T.second()) * 1000 + T.msec();
  };
  const long long difference = std::llabs(ms(Second) - ms(First));
  return {QString::number(difference / 3'600'000), QString::number(difference / 60'000),
          QString::number(difference / 1'000), QString::number(difference)};
}

// Dates across the whole range the picker offers, with its first and last days, the ends of
// months and the leap days drawn far more often than chance would draw them.
class TDraw {
public:
  TDraw(std::uint64_t Seed, QDate FirstDay, QDate LastDay)
      : random_(Seed), first_(FirstDay), last_(LastDay) {}

  QDate Date() {
    const qint64 span = first_.daysTo(last_);
    switch (Below(8)) {
    case 0:
      return first_.addDays(Below(3));
    case 1:
      return last_.addDays(-Below(3));
    case 2: { // the last day of a month, or the first of the next
      const QDate monthEnd = first_.addDays(Below(span - 31)).addMonths(1);
      const QDate last(monthEnd.year(), monthEnd.month(), monthEnd.daysInMonth());
      return Below(2) ? last : last.addDays(1);
    }
    default:
      return first_.addDays(Below(span + 1));
    }
  }

  // Whole seconds: the time pickers have no millisecond field.
  QTime Time() {
    static constexpr int Edges[] = {0, 1, 43'199, 43'200, 43'201, 86'399};
    const int second = Below(8) == 0 ? Edges[Below(std::size(Edges))] : Below(86'400);
    return QTime(0, 0).addSecs(second);
  }

private:
  int Below(qint64 Limit) {
    return static_cast<int>(std::uniform_int_distribution<qint64>(0, Limit - 1)(random_));
  }

  std::mt19937_64 random_;
  QDate first_, last_;
};

class Soak : public MainWindow {
protected:
  // One round: both date pickers typed and the upper button clicked, then both time pickers
  // and the lower one. Returns how many of the two answers differed from the reference.
  int Round(TDraw& Draw) {
    const QDate date1 = Draw.Date(), date2 = Draw.Date();
    const QTime time3 = Draw.Time(), time4 = Draw.Time();
    int mismatches = 0;
    TypeDate(Window(), Picker(1), date1);
    TypeDate(Window(), Picker(2), date2);
    if (::testing::Test::HasFatalFailure()) return 0;
    Click(Button(1));
    const std::string days = ReferenceDays(date1, date2);
    if (Shown("lblDays") != Text(days)) {
      ++mismatches;
      ADD_FAILURE() << date1.toString(Qt::ISODate).toStdString() << " to "
                    << date2.toString(Qt::ISODate).toStdString() << " showed "
                    << Shown("lblDays").toStdString() << " days, not " << days;
    }
    TypeTime(Window(), Picker(3), time3);
    TypeTime(Window(), Picker(4), time4);
    if (::testing::Test::HasFatalFailure()) return mismatches;
    Click(Button(2));
    std::vector<QString> times = ReferenceTimes(time3, time4);
    times.insert(times.begin(), Text(days));
    if (Results() != times) {
      ++mismatches;
      EXPECT_EQ(Results(), times) << time3.toString().toStdString() << " to "
                                  << time4.toString().toStdString();
    }
    return mismatches;
  }
};

TEST_F(Soak, RandomDatesAndTimesTypedAndCalculatedMatchTheReferenceAndHoldNoMoreMemory) {
  const std::uint64_t seed = Setting("SPANULO_SOAK_SEED", 20000616);
  const std::uint64_t iterations = Setting("SPANULO_SOAK_ITERATIONS", 10'000);
  const std::uint64_t warmUp = std::min<std::uint64_t>(300, iterations);
  // Dates from the first 1 January the picker offers to its last day. In its first, partial
  // year (from 14 September 1752) the editor refuses a typed digit whose date in the making
  // would lie before its first day, so what typing gives there depends on what the picker
  // showed before; the arrow keys and the calendar reach those days.
  const QDate lastDay = Picker(1).maximumDate();
  const QDate firstDay = QDate(Picker(1).minimumDate().year() + 1, 1, 1);
  std::cout << "soak: seed " << seed << " (SPANULO_SOAK_SEED), " << iterations
            << " rounds (SPANULO_SOAK_ITERATIONS), dates from "
            << firstDay.toString(Qt::ISODate).toStdString() << " to "
            << lastDay.toString(Qt::ISODate).toStdString() << std::endl;
  TDraw draw(seed, firstDay, lastDay);

  std::uint64_t done = 0, mismatches = 0;
  std::int64_t afterWarmUp = -1;
  for (; done < iterations && !HasFatalFailure(); ++done) {
    if (done == warmUp) afterWarmUp = ResidentBytes();
    SCOPED_TRACE("round " + std::to_string(done) + " of seed " + std::to_string(seed));
    mismatches += static_cast<std::uint64_t>(Round(draw));
  }
  const std::int64_t atEnd = ResidentBytes();
  if (afterWarmUp < 0) afterWarmUp = atEnd; // ended within the warm-up
  const std::int64_t growth = atEnd - afterWarmUp;

  std::cout << "soak: " << done << " rounds, " << done * 2 << " answers checked, " << mismatches
            << " mismatches" << std::endl;
  std::cout << "soak: resident memory after " << warmUp << " rounds " << MiB(afterWarmUp)
            << " MiB, after " << done << " rounds " << MiB(atEnd) << " MiB, growth "
            << static_cast<double>(growth) / 1024.0 << " KiB" << std::endl;
  EXPECT_EQ(mismatches, 0u);
#if defined(__SANITIZE_ADDRESS__)
  // AddressSanitizer holds freed memory back in its quarantine, so the resident size grows
  // whatever the program does; LeakSanitizer looks for leaks in that build instead.
  std::cout << "soak: memory growth not judged under AddressSanitizer" << std::endl;
#else
  // Every round builds and drops the same strings, events and paint buffers; what a round
  // leaves behind would add up over thousands of rounds. 1 MiB is ten times the spread seen
  // between runs, and catches any leak of a hundred bytes or more per round.
  EXPECT_LT(growth, 1 << 20) << "the process held more memory after every round than after "
                             << warmUp;
#endif
}

} // namespace
