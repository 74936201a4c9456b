#include "DecimalText.h"

#include "BitCast.h"

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace {

// A natural number of any size, in 32-bit limbs from the lowest: all that comparing a decimal
// with a double exactly takes.
class TNatural {
public:
  explicit TNatural(std::uint64_t Value = 0)
      : limbs_{static_cast<std::uint32_t>(Value), static_cast<std::uint32_t>(Value >> 32)} {
    Trim();
  }

  static TNatural PowerOfFive(int Exponent) {
    constexpr std::uint32_t FiveToThe13 = 1'220'703'125;
    TNatural power(1);
    for (; Exponent >= 13; Exponent -= 13)
      power.MultiplyAdd(FiveToThe13, 0);
    for (; Exponent > 0; --Exponent)
      power.MultiplyAdd(5, 0);
    return power;
  }

  void MultiplyAdd(std::uint32_t Factor, std::uint32_t Addend) {
    std::uint64_t carry = Addend;
    for (std::uint32_t& limb : limbs_) {
      const std::uint64_t product = std::uint64_t{limb} * Factor + carry;
      limb = static_cast<std::uint32_t>(product);
      carry = product >> 32;
    }
    if (carry != 0) limbs_.push_back(static_cast<std::uint32_t>(carry));
  }

  void ShiftLeft(int Bits) {
    if (limbs_.empty() || Bits == 0) return;
    const int bits = Bits % 32;
    if (bits != 0) {
      std::uint32_t carry = 0;
      for (std::uint32_t& limb : limbs_) {
        const std::uint32_t shifted = (limb << bits) | carry;
        carry = limb >> (32 - bits);
        limb = shifted;
      }
      if (carry != 0) limbs_.push_back(carry);
    }
    limbs_.insert(limbs_.begin(), static_cast<std::size_t>(Bits / 32), 0);
  }

  friend TNatural operator+(const TNatural& Left, const TNatural& Right) {
    const TNatural& longer = Left.limbs_.size() < Right.limbs_.size() ? Right : Left;
    const TNatural& shorter = &longer == &Left ? Right : Left;
    TNatural sum = longer;
    std::uint64_t carry = 0;
    for (std::size_t i = 0; i < sum.limbs_.size(); ++i) {
      const std::uint64_t limb = std::uint64_t{sum.limbs_[i]} +
                                 (i < shorter.limbs_.size() ? shorter.limbs_[i] : 0) + carry;
      sum.limbs_[i] = static_cast<std::uint32_t>(limb);
      carry = limb >> 32;
    }
    if (carry != 0) sum.limbs_.push_back(static_cast<std::uint32_t>(carry));
    return sum;
  }

  friend TNatural operator*(const TNatural& Left, const TNatural& Right) {
    TNatural product;
    product.limbs_.assign(Left.limbs_.size() + Right.limbs_.size(), 0);
    for (std::size_t i = 0; i < Left.limbs_.size(); ++i) {
      std::uint64_t carry = 0;
      for (std::size_t j = 0; j < Right.limbs_.size(); ++j) {
        const std::uint64_t sum =
            std::uint64_t{Left.limbs_[i]} * Right.limbs_[j] + product.limbs_[i + j] + carry;
        product.limbs_[i + j] = static_cast<std::uint32_t>(sum);
        carry = sum >> 32;
      }
      product.limbs_[i + Right.limbs_.size()] = static_cast<std::uint32_t>(carry);
    }
    product.Trim();
    return product;
  }

  // Negative, zero or positive as Left is less than, equal to or greater than Right.
  friend int Compare(const TNatural& Left, const TNatural& Right) noexcept {
    if (Left.limbs_.size() != Right.limbs_.size())
      return Left.limbs_.size() < Right.limbs_.size() ? -1 : 1;
    for (std::size_t i = Left.limbs_.size(); i-- > 0;)
      if (Left.limbs_[i] != Right.limbs_[i]) return Left.limbs_[i] < Right.limbs_[i] ? -1 : 1;
    return 0;
  }

private:
  void Trim() {
    while (!limbs_.empty() && limbs_.back() == 0)
      limbs_.pop_back();
  }

  std::vector<std::uint32_t> limbs_;
};

// The number as written: its significant digits, without leading or trailing zeros, times
// ten to the power of Exponent. Zero has no digits.
struct TDecimal {
  bool Negative = false;
  std::string Digits;
  long long Exponent = 0;
};

bool IsDigit(char Character) noexcept {
  return Character >= '0' && Character <= '9';
}

// Reads the exponent's digits, holding on to a bound far beyond any double's once it passes
// it, so that no count can overflow.
long long ExponentAt(std::string_view Text) {
  constexpr long long Bound = 1'000'000;
  bool negative = false;
  if (!Text.empty() && (Text.front() == '-' || Text.front() == '+')) {
    negative = Text.front() == '-';
    Text.remove_prefix(1);
  }
  if (Text.empty()) return Bound + 1; // no digits: marks the text as no number
  long long exponent = 0;
  for (char character : Text) {
    if (!IsDigit(character)) return Bound + 1;
    exponent = std::min(Bound, exponent * 10 + (character - '0'));
  }
  return negative ? -exponent : exponent;
}

bool Parse(std::string_view Text, TDecimal& Number) {
  if (!Text.empty() && Text.front() == '-') {
    Number.Negative = true;
    Text.remove_prefix(1);
  }
  const auto exponentMark = Text.find_first_of("eE");
  long long exponent = 0;
  if (exponentMark != std::string_view::npos) {
    exponent = ExponentAt(Text.substr(exponentMark + 1));
    if (exponent > 1'000'000) return false;
    Text = Text.substr(0, exponentMark);
  }
  bool point = false;
  bool digit = false;
  long long fractionDigits = 0;
  for (char character : Text) {
    if (character == '.' && !point) {
      point = true;
    } else if (IsDigit(character)) {
      digit = true;
      if (point) ++fractionDigits;
      if (character != '0' || !Number.Digits.empty()) Number.Digits += character;
    } else {
      return false;
    }
  }
  const auto lastSignificant = Number.Digits.find_last_not_of('0');
  const auto trailingZeros = static_cast<long long>(
      lastSignificant == std::string::npos ? 0 : Number.Digits.size() - 1 - lastSignificant);
  Number.Digits.resize(Number.Digits.size() - static_cast<std::size_t>(trailingZeros));
  Number.Exponent = exponent - fractionDigits + trailingZeros;
  return digit;
}

// A positive double or infinity as Significand x 2^Exponent, exactly.
struct TBinary {
  std::uint64_t Significand;
  int Exponent;
};

TBinary Exactly(double Value) noexcept {
  const auto bits = BitCast<std::uint64_t>(Value);
  const int biasedExponent = static_cast<int>(bits >> 52);
  const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
  if (biasedExponent == 0x7FF) return {1, 1024}; // infinity: the first power of two beyond
  if (biasedExponent == 0) return {fraction, -1074};
  return {fraction | (std::uint64_t{1} << 52), biasedExponent - 1075};
}

// The positive doubles in order are their bits in order.
double Adjacent(double Value, int Step) noexcept {
  return BitCast<double>(BitCast<std::uint64_t>(Value) + static_cast<std::uint64_t>(Step));
}

bool HasEvenSignificand(double Value) noexcept {
  return (BitCast<std::uint64_t>(Value) & 1) == 0;
}

// Compares a decimal with the point halfway between two adjacent doubles, exactly.
class TExactComparison {
public:
  // Digits x 10^e = Digits x 5^e x 2^e: the power of five goes to the side that keeps both
  // sides whole numbers. Precondition: |e| is below the int's range (the caller's bounds).
  explicit TExactComparison(const TDecimal& Number)
      : exponent_(static_cast<int>(Number.Exponent)),
        fives_(TNatural::PowerOfFive(exponent_ < 0 ? -exponent_ : exponent_)) {
    for (char digit : Number.Digits)
      digits_.MultiplyAdd(10, static_cast<std::uint32_t>(digit - '0'));
    if (exponent_ > 0) digits_ = digits_ * fives_;
  }

  // Negative, zero or positive as the decimal lies below, at or above (Lower + Upper) / 2.
  int WithMidpoint(double Lower, double Upper) const {
    const TBinary lower = Exactly(Lower);
    const TBinary upper = Exactly(Upper);
    const int scale = std::min(lower.Exponent, upper.Exponent);
    TNatural midpoint(lower.Significand); // x 2^(scale - 1), once the other is added
    midpoint.ShiftLeft(lower.Exponent - scale);
    TNatural other(upper.Significand);
    other.ShiftLeft(upper.Exponent - scale);
    midpoint = midpoint + other;

    TNatural left = digits_;
    TNatural right = exponent_ < 0 ? midpoint * fives_ : midpoint;
    const int leftTwos = exponent_;
    const int rightTwos = scale - 1;
    if (leftTwos > rightTwos)
      left.ShiftLeft(leftTwos - rightTwos);
    else
      right.ShiftLeft(rightTwos - leftTwos);
    return Compare(left, right);
  }

private:
  int exponent_;
  TNatural fives_;
  TNatural digits_;
};

// A first guess within a few units in the last place: the leading 19 digits scaled by exact
// powers of ten, a few roundings in all. Zero and infinity stand for numbers beyond the
// doubles, which the exact comparison then settles.
double Estimate(const TDecimal& Number) noexcept {
  constexpr std::size_t Leading = 19;
  std::uint64_t leading = 0;
  const std::size_t count = std::min(Leading, Number.Digits.size());
  for (std::size_t i = 0; i < count; ++i)
    leading = leading * 10 + static_cast<std::uint64_t>(Number.Digits[i] - '0');
  long long exponent = Number.Exponent + static_cast<long long>(Number.Digits.size() - count);
  auto estimate = static_cast<double>(leading);
  for (; exponent >= 22; exponent -= 22)
    estimate *= 1e22;
  for (; exponent <= -22; exponent += 22)
    estimate /= 1e22;
  double power = 1;
  for (long long i = exponent < 0 ? -exponent : exponent; i > 0; --i)
    power *= 10; // exact up to 10^22
  return exponent < 0 ? estimate / power : estimate * power;
}

} // namespace

bool ReadDecimal(std::string_view Text, double& Value) {
  TDecimal number;
  if (!Parse(Text, number)) return false;
  const double sign = number.Negative ? -1.0 : 1.0;
  if (number.Digits.empty()) {
    Value = sign * 0.0;
    return true;
  }
  // The number lies in [10^(digits - 1 + e), 10^(digits + e)): far beyond the doubles' range
  // on either side is settled without arithmetic (the largest double is below 1.8 x 10^308,
  // half the smallest above 2.4 x 10^-324).
  const long long magnitude = static_cast<long long>(number.Digits.size()) + number.Exponent;
  if (magnitude > 309 || magnitude < -324) return false;

  const TExactComparison exact(number);
  const double largest = std::numeric_limits<double>::max();
  const double smallest = std::numeric_limits<double>::denorm_min();
  double candidate = std::min(std::max(Estimate(number), smallest), largest);
  for (;;) {
    const double below = Adjacent(candidate, -1);
    const double above = Adjacent(candidate, +1);
    const int againstLower = exact.WithMidpoint(below, candidate);
    const int againstUpper = againstLower <= 0 ? -1 : exact.WithMidpoint(candidate, above);
    if (againstLower < 0) {
      candidate = below;
    } else if (againstUpper > 0) {
      candidate = above;
    } else {
      if (againstLower == 0 && !HasEvenSignificand(candidate)) candidate = below;
      if (againstUpper == 0 && !HasEvenSignificand(candidate)) candidate = above;
      break;
    }
    if (candidate == 0 || candidate > largest) return false;
  }
  if (candidate == 0 || candidate > largest) return false;
  Value = sign * candidate;
  return true;
}
