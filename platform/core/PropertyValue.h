// A value as it stands in a form description, with the accessors a component uses to
// take it. Each accessor throws EReadError naming the kind it wanted when the value is
// of another kind.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

struct TIdentifier {
  std::string Name;
};
struct TIdentifierSet {
  std::vector<std::string> Names;
};

class TPropertyValue {
public:
  using TData = std::variant<std::int64_t, double, std::string, TIdentifier, TIdentifierSet>;
  explicit TPropertyValue(TData Data) : data_(std::move(Data)) {}

  int AsInteger() const;                         // a whole number that fits an int
  double AsNumber() const;                       // a whole or a decimal number
  const std::string& AsString() const;           // a quoted string
  const std::string& AsIdentifier() const;       // a bare name
  bool AsBoolean() const;                        // True or False
  const std::vector<std::string>& AsSet() const; // [name, name]

  // The identifier, which must be one of Choices; its index there.
  std::size_t AsEnum(std::initializer_list<std::string_view> Choices) const;

  std::string Describe() const; // the value as written, for messages
  const TData& Data() const noexcept { return data_; }

private:
  TData data_;
};
