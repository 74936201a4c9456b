#include "PropertyValue.h"

#include "DecimalText.h"
#include "SysUtils.h"

#include <limits>

namespace {
template <class T>
const T& Expect(const TPropertyValue::TData& Data, const char* Wanted,
                const TPropertyValue& Value) {
  if (const T* held = std::get_if<T>(&Data)) return *held;
  throw EReadError(std::string("expected ") + Wanted + ", found " + Value.Written());
}
} // namespace

int TPropertyValue::AsInteger() const {
  const std::int64_t number = Expect<std::int64_t>(data_, "a whole number", *this);
  if (number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max())
    throw EReadError("the number " + Written() + " is out of range");
  return static_cast<int>(number);
}

double TPropertyValue::AsNumber() const {
  // A whole number is a different alternative from a decimal one, so 12 has to be converted here;
  // Expect<double> would refuse it.
  if (const auto* whole = std::get_if<std::int64_t>(&data_)) return static_cast<double>(*whole);
  return Expect<double>(data_, "a number", *this);
}

const std::string& TPropertyValue::AsString() const {
  return Expect<std::string>(data_, "a quoted string", *this);
}

const std::string& TPropertyValue::AsIdentifier() const {
  return Expect<TIdentifier>(data_, "a name", *this).Name;
}

bool TPropertyValue::AsBoolean() const {
  static constexpr auto booleans =
      std::to_array<TEnumName<bool>>({{"False", false}, {"True", true}});
  return AsEnum(booleans);
}

const std::vector<std::string>& TPropertyValue::AsSet() const {
  return Expect<TIdentifierSet>(data_, "a set in brackets", *this).Names;
}

// AsEnum has already taken the identifier by now, so AsIdentifier cannot throw its own error here.
void TPropertyValue::ThrowNotOneOf(std::span<const std::string_view> Names) const {
  std::string allowed;
  for (std::string_view name : Names)
    allowed += (allowed.empty() ? "" : ", ") + std::string(name);
  throw EReadError("'" + AsIdentifier() + "' is not one of " + allowed);
}

std::string TPropertyValue::Written() const {
  if (!written_.empty()) return written_;
  struct TWriter {
    std::string operator()(std::int64_t v) const { return std::to_string(v); }
    std::string operator()(double) const { return "a decimal number"; }
    std::string operator()(const std::string& v) const { return "'" + v + "'"; }
    std::string operator()(const TIdentifier& v) const { return v.Name; }
    std::string operator()(const TIdentifierSet& v) const {
      std::string text = "[";
      for (const auto& name : v.Names)
        text += (text.size() > 1 ? ", " : "") + name;
      return text + "]";
    }
  };
  return std::visit(TWriter{}, data_);
}
