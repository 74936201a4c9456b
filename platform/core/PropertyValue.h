// A value as it stands in a form description, with the accessors a component uses to
// take it. Each accessor throws EReadError naming the kind it wanted when the value is
// of another kind.
#pragma once

#include "Features.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

// One name of an enumeration as a description spells it, the value it stands for, and
// what of the platform that value asks for.
template <class T> struct TEnumName {
  std::string_view Name;
  T Value;
  TFeature Needs = TFeature::Everywhere;
};

struct TIdentifier {
  std::string Name;
};
struct TIdentifierSet {
  std::vector<std::string> Names;
};

class TPropertyValue {
public:
  using TData = std::variant<std::int64_t, double, std::string, TIdentifier, TIdentifierSet>;
  // Written: the value as the description wrote it, where messages should quote it so
  // (a decimal number, whose digits no shorter form would give back as they stood).
  explicit TPropertyValue(TData Data, std::string Written = {})
      : data_(std::move(Data)), written_(std::move(Written)) {}

  int AsInteger() const;                         // a whole number that fits an int
  double AsNumber() const;                       // a whole or a decimal number
  const std::string& AsString() const;           // a quoted string
  const std::string& AsIdentifier() const;       // a bare name
  bool AsBoolean() const;                        // True or False
  const std::vector<std::string>& AsSet() const; // [name, name]

  // The identifier, which must be one of the names of Names; the value it stands for.
  template <class T, std::size_t N> T AsEnum(const std::array<TEnumName<T>, N>& Names) const;

  std::string Written() const; // the value as written, for messages
  const TData& Data() const noexcept { return data_; }

private:
  [[noreturn]] void ThrowNotOneOf(std::span<const std::string_view> Names) const;

  TData data_;
  std::string written_;
};

template <class T, std::size_t N>
T TPropertyValue::AsEnum(const std::array<TEnumName<T>, N>& Names) const {
  const std::string& name = AsIdentifier();
  std::array<std::string_view, N> spellings;
  for (std::size_t i = 0; i < N; ++i) {
    if (Names[i].Name == name) {
      RequireFeature(Names[i].Needs, name);
      return Names[i].Value;
    }
    spellings[i] = Names[i].Name;
  }
  ThrowNotOneOf(spellings);
}

// A property that a description can set on a component of class T: its name, and what
// setting it from a description's value does.
template <class T> struct TProperty {
  std::string_view Name;
  void (*Set)(T& Target, const TPropertyValue& Value);
};

// Sets the property Name of Target by its table; false when the table has none of that name.
template <class T, std::size_t N>
bool SetByTable(const std::array<TProperty<T>, N>& Table, T& Target, std::string_view Name,
                const TPropertyValue& Value) {
  const auto property = std::find_if(Table.begin(), Table.end(),
                                     [&](const TProperty<T>& p) { return p.Name == Name; });
  if (property == Table.end()) return false;
  property->Set(Target, Value);
  return true;
}
