// The exact time-of-day decomposition and the nine Dates routines, each beside the naive
// llround(x * 86,400,000.0) way of the same thing, over one fixed array of values.
// ns/call is the time of one call, the loop's own cost included.
#include "Dates.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <random>

namespace {

// The array holds one element more than this, so that a routine of two values can pair each value
// with its successor: the last pair is values[4095] and values[4096].
constexpr int Count = 4'096;

// Pseudo-random TDateTime values, fixed by the seed: half spread evenly over the range, half
// at random scales (times of day and small differences as often as dates).
const std::array<double, Count + 1>& Values() {
  // Built on the first call and shared by all the benchmarks after that, so an exact routine and
  // its naive counterpart see identical input.
  static const auto values = [] {
    std::array<double, Count + 1> result{};
    std::mt19937_64 engine(20260301);
    for (std::size_t i = 0; i < result.size(); ++i) {
      // The top 53 bits fill a double's significand exactly, so the scaling gives an evenly spread
      // number from 0 up to but not including 1, with no rounding.
      const double unit = std::ldexp(static_cast<double>(engine() >> 11), -53);
      // Even indices scale evenly. Odd ones draw an exponent from -40 to 21 first, so their
      // magnitudes run from 2^-41 to just under 2^21, each power of two being equally likely.
      const double magnitude =
          i % 2 == 0 ? unit * 2'958'466.0
                     : std::ldexp(1.0 + unit, static_cast<int>(engine() % 62) - 40) / 2;
      result[i] = engine() & 1 ? -magnitude : magnitude;
    }
    return result;
  }();
  return values;
}

// The naive decomposition: right for picker values, an ulp's width off the data model's
// rounding for some others. Kept out of line, as the library's routines are.
[[gnu::noinline]] std::int32_t NaiveMillisecondOfTheDay(TDateTime Value) noexcept {
  // The absolute value comes before the remainder, so a negative value's time is read from its
  // magnitude: -1.25 gives 108,000,000 ms, which leaves 21,600,000, or 6:00.
  return static_cast<std::int32_t>(std::llabs(std::llround(Value * 86'400'000.0)) %
                                   MillisecondsPerDay);
}

// For example, 42,727,706 ms is hour 11, minute 712 % 60 = 52, second 7,706 / 1,000 = 7 and
// millisecond 706.
[[gnu::noinline]] TTimeParts NaiveDecodeTime(TDateTime Value) noexcept {
  const auto ms = static_cast<std::uint32_t>(NaiveMillisecondOfTheDay(Value));
  return {static_cast<std::uint16_t>(ms / 3'600'000), static_cast<std::uint16_t>(ms / 60'000 % 60),
          static_cast<std::uint16_t>(ms % 60'000 / 1'000), static_cast<std::uint16_t>(ms % 1'000)};
}

namespace Naive {
[[gnu::noinline]] std::int32_t HoursOfDay(TDateTime Value) noexcept {
  return NaiveDecodeTime(Value).Hour;
}
[[gnu::noinline]] std::int32_t MinutesOfDay(TDateTime Value) noexcept {
  const TTimeParts t = NaiveDecodeTime(Value);
  return t.Hour * 60 + t.Minute;
}
[[gnu::noinline]] std::int32_t SecondsOfDay(TDateTime Value) noexcept {
  const TTimeParts t = NaiveDecodeTime(Value);
  return t.Hour * 3'600 + t.Minute * 60 + t.Second;
}
[[gnu::noinline]] std::int32_t MillisecondsOfDay(TDateTime Value) noexcept {
  const TTimeParts t = NaiveDecodeTime(Value);
  return t.Hour * 3'600'000 + t.Minute * 60'000 + t.Second * 1'000 + t.Millisecond;
}
[[gnu::noinline]] std::int32_t DayDifference(TDateTime First, TDateTime Second) noexcept {
  return static_cast<std::int32_t>(static_cast<std::int64_t>(Second) -
                                   static_cast<std::int64_t>(First));
}
// Whole days and the sign drop out of the difference: 1.25 to 3.5 is 2.25 days and gives 6, and so
// does the reverse.
[[gnu::noinline]] std::int32_t HourDifference(TDateTime First, TDateTime Second) noexcept {
  return HoursOfDay(Second - First);
}
[[gnu::noinline]] std::int32_t MinuteDifference(TDateTime First, TDateTime Second) noexcept {
  return MinutesOfDay(Second - First);
}
[[gnu::noinline]] std::int32_t SecondDifference(TDateTime First, TDateTime Second) noexcept {
  return SecondsOfDay(Second - First);
}
[[gnu::noinline]] std::int32_t MillisecondDifference(TDateTime First, TDateTime Second) noexcept {
  return MillisecondsOfDay(Second - First);
}
} // namespace Naive

void PerCall(benchmark::State& State) {
  // The rate is Count times the iterations over the elapsed time; inverted, it is seconds per
  // call. An iteration of 8.192 microseconds thus reports 2 ns.
  State.counters["ns/call"] = benchmark::Counter(
      Count, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

template <auto Routine> void OfOneValue(benchmark::State& State) {
  // Fetched before the timed loop, so that generating the values is not measured.
  const auto& values = Values();
  for (auto _ : State) {
    std::int64_t sum = 0;
    for (int i = 0; i < Count; ++i) {
      // A TTimeParts cannot be added to the sum, so one of its fields stands for the whole result.
      if constexpr (std::is_same_v<decltype(Routine(0.0)), TTimeParts>)
        sum += Routine(values[i]).Millisecond;
      else
        sum += Routine(values[i]);
    }
    // Makes the sum count as used; without it the optimizer could drop work whose result nobody
    // reads.
    benchmark::DoNotOptimize(sum);
  }
  PerCall(State);
}

template <auto Routine> void OfTwoValues(benchmark::State& State) {
  const auto& values = Values();
  for (auto _ : State) {
    std::int64_t sum = 0;
    for (int i = 0; i < Count; ++i)
      sum += Routine(values[i], values[i + 1]);
    benchmark::DoNotOptimize(sum);
  }
  PerCall(State);
}

// Both names come from the exact routine, so a pair reads as "DecodeTime" and "DecodeTime (naive)"
// in the report.
#define SPANULO_BENCHMARK_PAIR(Kind, Exact, Baseline)                                              \
  BENCHMARK(Kind<Exact>)->Name(#Exact);                                                            \
  BENCHMARK(Kind<Baseline>)->Name(#Exact " (naive)")

SPANULO_BENCHMARK_PAIR(OfOneValue, MillisecondOfTheDay, NaiveMillisecondOfTheDay);
SPANULO_BENCHMARK_PAIR(OfOneValue, DecodeTime, NaiveDecodeTime);
SPANULO_BENCHMARK_PAIR(OfOneValue, Dates::HoursOfDay, Naive::HoursOfDay);
SPANULO_BENCHMARK_PAIR(OfOneValue, Dates::MinutesOfDay, Naive::MinutesOfDay);
SPANULO_BENCHMARK_PAIR(OfOneValue, Dates::SecondsOfDay, Naive::SecondsOfDay);
SPANULO_BENCHMARK_PAIR(OfOneValue, Dates::MillisecondsOfDay, Naive::MillisecondsOfDay);
SPANULO_BENCHMARK_PAIR(OfTwoValues, Dates::DayDifference, Naive::DayDifference);
SPANULO_BENCHMARK_PAIR(OfTwoValues, Dates::HourDifference, Naive::HourDifference);
SPANULO_BENCHMARK_PAIR(OfTwoValues, Dates::MinuteDifference, Naive::MinuteDifference);
SPANULO_BENCHMARK_PAIR(OfTwoValues, Dates::SecondDifference, Naive::SecondDifference);
SPANULO_BENCHMARK_PAIR(OfTwoValues, Dates::MillisecondDifference, Naive::MillisecondDifference);

} // namespace

BENCHMARK_MAIN();
