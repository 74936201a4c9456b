// An exact reference for the time-of-day decomposition, independent of the run-time's own:
// doubles taken apart by frexp, the arithmetic done on plain base-2^32 naturals, every
// rounding decided from the discarded bits. Slow and obvious; works on every target.
#pragma once

#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace ExactReference {

// A natural number of up to 40 x 32 bits, least significant limb first: room for any
// finite double times 86,400,000, and for two doubles of the range aligned to one exponent.
class Natural {
public:
  static constexpr int Limbs = 40;

  explicit Natural(std::uint64_t Value = 0) {
    limb_[0] = static_cast<std::uint32_t>(Value);
    limb_[1] = static_cast<std::uint32_t>(Value >> 32);
  }

  int BitLength() const {
    for (int i = Limbs - 1; i >= 0; --i)
      for (int b = 31; b >= 0; --b)
        if (limb_[i] >> b & 1) return i * 32 + b + 1;
    return 0;
  }
  bool BitAt(int Position) const {
    return Position >= 0 && Position < Limbs * 32 && (limb_[Position / 32] >> (Position % 32) & 1);
  }
  bool AnyBitBelow(int Position) const {
    for (int i = 0; i < Position && i < Limbs * 32; ++i)
      if (BitAt(i)) return true;
    return false;
  }

  void MultiplyBy(std::uint32_t Factor) {
    std::uint64_t carry = 0;
    for (auto& limb : limb_) {
      const std::uint64_t product = std::uint64_t{limb} * Factor + carry;
      limb = static_cast<std::uint32_t>(product);
      carry = product >> 32;
    }
  }
  void ShiftLeft(int Bits) {
    const int words = Bits / 32, bits = Bits % 32;
    for (int i = Limbs - 1; i >= 0; --i) {
      const std::uint32_t whole = i - words >= 0 ? limb_[i - words] : 0;
      const std::uint32_t below = i - words - 1 >= 0 ? limb_[i - words - 1] : 0;
      limb_[i] = bits == 0 ? whole : whole << bits | below >> (32 - bits);
    }
  }
  void ShiftRight(int Bits) {
    const int words = Bits / 32, bits = Bits % 32;
    for (int i = 0; i < Limbs; ++i) {
      const std::uint32_t whole = i + words < Limbs ? limb_[i + words] : 0;
      const std::uint32_t above = i + words + 1 < Limbs ? limb_[i + words + 1] : 0;
      limb_[i] = bits == 0 ? whole : whole >> bits | above << (32 - bits);
    }
  }
  // Drops the lowest Bits bits, rounding halfway to even.
  void ShiftRightRoundingHalfEven(int Bits) {
    if (Bits <= 0) return;
    const bool half = BitAt(Bits - 1);
    const bool beyondHalf = AnyBitBelow(Bits - 1);
    ShiftRight(std::min(Bits, Limbs * 32));
    if (half && (beyondHalf || BitAt(0))) Add(Natural(1));
  }

  void Add(const Natural& Other) {
    std::uint64_t carry = 0;
    for (int i = 0; i < Limbs; ++i) {
      const std::uint64_t sum = std::uint64_t{limb_[i]} + Other.limb_[i] + carry;
      limb_[i] = static_cast<std::uint32_t>(sum);
      carry = sum >> 32;
    }
  }
  // Precondition: Other <= *this.
  void Subtract(const Natural& Other) {
    std::int64_t borrow = 0;
    for (int i = 0; i < Limbs; ++i) {
      std::int64_t difference = std::int64_t{limb_[i]} - Other.limb_[i] - borrow;
      borrow = difference < 0 ? 1 : 0;
      limb_[i] = static_cast<std::uint32_t>(difference + (borrow << 32));
    }
  }
  friend bool operator<(const Natural& Left, const Natural& Right) {
    return std::lexicographical_compare(Left.limb_.rbegin(), Left.limb_.rend(),
                                        Right.limb_.rbegin(), Right.limb_.rend());
  }

  std::uint32_t Remainder(std::uint32_t Divisor) const {
    std::uint64_t remainder = 0;
    for (int i = Limbs - 1; i >= 0; --i)
      if (remainder != 0 || limb_[i] != 0) remainder = (remainder << 32 | limb_[i]) % Divisor;
    return static_cast<std::uint32_t>(remainder);
  }
  // Precondition: below 2^64.
  std::uint64_t Low64() const { return std::uint64_t{limb_[1]} << 32 | limb_[0]; }

private:
  std::array<std::uint32_t, Limbs> limb_{};
};

// A finite double's magnitude as Significand x 2^Exponent, Significand < 2^53.
struct Dyadic {
  bool Negative;
  std::uint64_t Significand;
  int Exponent;
};

inline Dyadic Split(double Value) {
  int exponent = 0;
  const double fraction = std::frexp(std::fabs(Value), &exponent); // [0.5, 1) or 0
  return {std::signbit(Value), static_cast<std::uint64_t>(std::ldexp(fraction, 53)), exponent - 53};
}

// x x 86,400,000 rounded to a 64-bit significand and then to an integer, both halfway to
// even, taken in magnitude, modulo a day: the data model's decomposition, literally.
// Precondition: Value finite.
inline std::int32_t MillisecondOfTheDay(double Value) {
  const Dyadic x = Split(Value);
  Natural total(x.Significand);
  total.MultiplyBy(86'400'000);
  int exponent = x.Exponent;
  if (const int excess = total.BitLength() - 64; excess > 0) {
    total.ShiftRightRoundingHalfEven(excess);
    exponent += excess;
  }
  if (exponent >= 0)
    total.ShiftLeft(exponent);
  else
    total.ShiftRightRoundingHalfEven(-exponent);
  return static_cast<std::int32_t>(total.Remainder(86'400'000));
}

// Second - First, exact, rounded once to a double (halfway to even).
// Precondition: both finite, and within 2^100 of each other's scale.
inline double Difference(double First, double Second) {
  const Dyadic a = Split(Second);
  const Dyadic b = Split(First); // subtracted: its sign flips
  const int base = std::min(a.Exponent, b.Exponent);
  Natural magnitudeA(a.Significand), magnitudeB(b.Significand);
  magnitudeA.ShiftLeft(a.Exponent - base);
  magnitudeB.ShiftLeft(b.Exponent - base);
  bool negative = a.Negative;
  Natural result = magnitudeA;
  if (a.Negative != b.Negative) {
    result.Add(magnitudeB);
  } else if (magnitudeA < magnitudeB) {
    result = magnitudeB;
    result.Subtract(magnitudeA);
    negative = !a.Negative;
  } else {
    result.Subtract(magnitudeB);
  }
  int exponent = base;
  if (const int excess = result.BitLength() - 53; excess > 0) {
    result.ShiftRightRoundingHalfEven(excess);
    exponent += excess;
  }
  const double magnitude = std::ldexp(static_cast<double>(result.Low64()), exponent);
  return negative ? -magnitude : magnitude;
}

// Whether long double arithmetic keeps a 64-bit significand at run time here: the type
// may have one on paper while the x87's precision control rounds it to 53 bits.
inline bool LongDoubleHas64BitSignificand() {
  if (LDBL_MANT_DIG != 64) return false;
  volatile long double one = 1;
  volatile long double smallest = std::ldexp(1.0L, -63);
  return one + smallest != one;
}

// The x87's own way: the product in extended precision, rounded to an integer in the
// current (nearest, halfway to even) rounding mode. Only where LongDoubleHas64BitSignificand.
// Precondition: |Value| < 2^63 / 86,400,000.
inline std::int32_t X87MillisecondOfTheDay(double Value) {
  const long long total = std::llrint(static_cast<long double>(Value) * 86'400'000.0L);
  return static_cast<std::int32_t>(std::llabs(total) % 86'400'000);
}

} // namespace ExactReference
