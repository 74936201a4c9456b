// TDateTime values for the tests of the decomposition: spread over the whole range, and
// built so that their product with 86,400,000 falls on or beside a halfway point, where
// the two roundings of the data model decide. Deterministic: the same values on every
// target, from the standard's fully specified mt19937_64.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace TestValues {

// Every TDateTime in use has a magnitude below this: 9999-12-31 is day 2,958,465.
inline constexpr double RangeLimit = 2'958'466.0;

// Doubles that no picker holds: far beyond any date, or no number at all.
inline constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
inline constexpr double Infinity = std::numeric_limits<double>::infinity();
inline constexpr double Largest = std::numeric_limits<double>::max();
inline constexpr double SmallestSubnormal = std::numeric_limits<double>::denorm_min();
inline constexpr double TwoTo63 = 0x1p63; // one past the largest 64-bit integer
inline constexpr double JustBelow2To63 = 0x1.fffffffffffffp62; // 2^63 - 1,024

class Random {
public:
  explicit Random(std::uint64_t Seed) : engine_(Seed) {}
  std::uint64_t Bits() { return engine_(); }
  // [0, Count), Count small: the bias of the modulo does not matter here.
  std::uint64_t Below(std::uint64_t Count) { return engine_() % Count; }
  std::int64_t Between(std::int64_t Low, std::int64_t High) {
    return Low + static_cast<std::int64_t>(Below(static_cast<std::uint64_t>(High - Low + 1)));
  }
  double WithRandomSign(double Magnitude) { return engine_() & 1 ? -Magnitude : Magnitude; }

private:
  std::mt19937_64 engine_;
};

// Uniform over (-RangeLimit, RangeLimit): mostly large values, with a fine fraction.
inline double UniformInRange(Random& Generator) {
  const double unit = std::ldexp(static_cast<double>(Generator.Bits() >> 11), -53); // [0, 1)
  return Generator.WithRandomSign(unit * RangeLimit);
}

// A random 53-bit significand at a random scale from 2^-40 to the range's top: small
// differences and times of day as often as dates.
inline double LogUniformInRange(Random& Generator) {
  for (;;) {
    const std::uint64_t significand = (std::uint64_t{1} << 52) | (Generator.Bits() >> 12);
    const int scale = static_cast<int>(Generator.Between(-40, 21));
    const double magnitude = std::ldexp(static_cast<double>(significand), scale - 52);
    if (magnitude < RangeLimit) return Generator.WithRandomSign(magnitude);
  }
}

// 84,375^-1 modulo 2^64 (Newton's iteration doubles the correct low bits each step).
constexpr std::uint64_t InverseOfOddPartOfADay() {
  std::uint64_t inverse = 84'375; // right modulo 2^3 already: 84,375 is odd
  for (int step = 0; step < 5; ++step)
    inverse *= 2 - 84'375 * inverse;
  return inverse;
}
static_assert(InverseOfOddPartOfADay() * 84'375 == 1);

// x = m x 2^-(t + 11) with m x 84,375 = (2k + 1) x 2^t + Offset: the product x x 86,400,000
// = m x 84,375 x 2^-(t + 1) lies Offset x 2^-(t + 1) beside the halfway point k + 1/2.
// With Offset 0 it is that halfway point exactly; with |Offset| up to 2^6 it lies within
// the bits that the rounding to a 64-bit significand drops, so that the first rounding can
// land on the halfway point, or just beside it, for the second to decide.
inline double HalfwayProduct(Random& Generator, std::int64_t Offset) {
  for (;;) {
    const int t = static_cast<int>(Generator.Between(20, 52));
    const std::uint64_t lowMask = (std::uint64_t{1} << (t + 1)) - 1;
    const std::uint64_t target = (std::uint64_t{1} << t) + static_cast<std::uint64_t>(Offset);
    const std::uint64_t low = target * InverseOfOddPartOfADay() & lowMask;
    std::uint64_t significand = low;
    if (t + 1 < 53) {
      const int highBits = 52 - (t + 1); // the high part sets bit 52 and random bits below
      const std::uint64_t high = (std::uint64_t{1} << highBits) |
                                 (Generator.Bits() & ((std::uint64_t{1} << highBits) - 1));
      significand = high << (t + 1) | low;
    } else if (significand < (std::uint64_t{1} << 52)) {
      continue; // a 53-bit significand was wanted
    }
    const double magnitude = std::ldexp(static_cast<double>(significand), -(t + 11));
    if (magnitude < RangeLimit) return Generator.WithRandomSign(magnitude);
  }
}

// The value itself and its neighbours one ulp away on either side.
inline void AddWithNeighbours(std::vector<double>& Values, double Value) {
  Values.push_back(Value);
  Values.push_back(std::nextafter(Value, HUGE_VAL));
  Values.push_back(std::nextafter(Value, -HUGE_VAL));
}

// Values whose products lie on or beside a halfway point: across the range, and within
// 40 ulps of k + 1/2 ms for the small k, whose values lie below 2^-21 (about 41 ms).
inline std::vector<double> HalfwayValues(std::uint64_t Seed, int Count) {
  Random generator(Seed);
  std::vector<double> values;
  for (int i = 0; i < Count; ++i)
    AddWithNeighbours(values, HalfwayProduct(generator, generator.Between(-80, 80)));
  for (int k = 0; k < 64; ++k) {
    double below = (k + 0.5) / 86'400'000.0, above = below;
    for (int ulps = 0; ulps <= 40; ++ulps) {
      values.push_back(below = std::nextafter(below, 0.0));
      values.push_back(above = std::nextafter(above, 1.0));
    }
  }
  return values;
}

inline std::vector<double> RandomValues(std::uint64_t Seed, int Count) {
  Random generator(Seed);
  std::vector<double> values;
  for (int i = 0; i < Count; ++i) {
    values.push_back(UniformInRange(generator));
    values.push_back(LogUniformInRange(generator));
  }
  return values;
}

inline std::string Describe(double Value) {
  char text[64];
  std::snprintf(text, sizeof text, "%.17g (%a)", Value, Value);
  return text;
}

// Collects the first few failures of a long loop, for one assertion at its end.
class Mismatches {
public:
  void Add(const std::string& What) {
    if (count_++ < 10) listing_ += What + '\n';
  }
  ::testing::AssertionResult None() const {
    if (count_ == 0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << count_ << " mismatches, the first:\n" << listing_;
  }

private:
  long long count_ = 0;
  std::string listing_;
};

} // namespace TestValues
