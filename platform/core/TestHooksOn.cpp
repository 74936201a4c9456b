// The test build's faults, switched on by SPANULO_TEST_FAULTS.
#include "TestHooks.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace {
constexpr std::array<std::string_view, 5> FaultNames{"picker-class", "bad-form", "label-text",
                                                     "auto-dismiss", "quit-after-paint"};
} // namespace

bool TestHooks::Active(TFault Fault) noexcept {
  const char* list = std::getenv("SPANULO_TEST_FAULTS");
  if (!list) return false;
  const std::string_view wanted = FaultNames[static_cast<std::size_t>(Fault)];
  for (std::string_view rest = list; !rest.empty();) {
    const auto comma = rest.find(',');
    if (rest.substr(0, comma) == wanted) return true;
    rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
  }
  return false;
}

// A class name no reader knows, in place of the picker's.
std::string TestHooks::DescriptionForTest(std::string Text) {
  if (!Active(TFault::BadForm)) return Text;
  const std::string known = "TDateTimePicker";
  if (const auto at = Text.find(known); at != std::string::npos)
    Text.replace(at, known.size(), "TDateTimePickr");
  return Text;
}

void TestHooks::FirstPaintDone() noexcept {
  std::fputs("painted\n", stdout);
  std::fflush(stdout);
}
