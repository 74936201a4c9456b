// The test build's switches, turned on by SPANULO_TEST_FAULTS.
#include "TestHooks.h"

#include <array>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <new>
#include <string_view>

namespace {
// In the order of TSwitch, from the same list.
#define SPANULO_SWITCH_NAME(Enumerator, Name) std::string_view(Name),
constexpr auto SwitchNames = std::to_array({SPANULO_ENUMERATE_TEST_SWITCHES(SPANULO_SWITCH_NAME)});
#undef SPANULO_SWITCH_NAME
} // namespace

bool TestHooks::Active(TSwitch Switch) noexcept {
  const char* list = std::getenv("SPANULO_TEST_FAULTS");
  if (!list) return false;
  const std::string_view wanted = SwitchNames[static_cast<std::size_t>(Switch)];
  for (std::string_view rest = list;;) {
    const auto comma = rest.find(',');
    if (rest.substr(0, comma) == wanted) return true;
    if (comma == std::string_view::npos) return false;
    rest.remove_prefix(comma + 1);
  }
}

// A class name no reader knows, in place of the picker's.
std::string TestHooks::DescriptionForTest(std::string Text) {
  if (!Active(TSwitch::BadForm)) return Text;
  const std::string known = "TDateTimePicker";
  if (const auto at = Text.find(known); at != std::string::npos)
    Text.replace(at, known.size(), "TDateTimePickr");
  return Text;
}

void TestHooks::Note(std::string_view Line) noexcept {
  std::fwrite(Line.data(), 1, Line.size(), stderr);
  std::fputc('\n', stderr);
  std::fflush(stderr);
}

void TestHooks::FirstPaintDone() noexcept {
  std::fputs("painted\n", stdout);
  std::fflush(stdout);
}

namespace {
std::atomic<bool> outOfMemory{false};
} // namespace

void TestHooks::RunOutOfMemory() {
  outOfMemory = true;
  throw std::bad_alloc();
}

#if defined(__SANITIZE_ADDRESS__)
#define SPANULO_SANITIZER_ALLOCATOR 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SPANULO_SANITIZER_ALLOCATOR 1
#endif
#endif

// The test build allocates through operators of its own, so that "out-of-memory" can make
// every allocation fail, the toolkit's included. The standard library's other forms of new
// and delete come here too. A sanitizer build keeps the sanitizer's operators, which check
// that each block is freed the way it was allocated.
#ifndef SPANULO_SANITIZER_ALLOCATOR
// Memory stays short while the error is handled, which is where the last resort reports it.
// The components are destroyed after that, as they are when a start-up that ran out of
// memory has given back what it took.
// NOLINTBEGIN(cppcoreguidelines-no-malloc): these are the allocator itself
void* operator new(std::size_t Size) {
  if (outOfMemory.load(std::memory_order_relaxed) && std::current_exception())
    throw std::bad_alloc();
  for (;;) {
    if (void* block = std::malloc(Size == 0 ? 1 : Size)) return block;
    const std::new_handler handler = std::get_new_handler();
    if (!handler) throw std::bad_alloc();
    handler();
  }
}

void operator delete(void* Block) noexcept {
  std::free(Block);
}

void operator delete(void* Block, std::size_t /*Size*/) noexcept {
  std::free(Block);
}
// NOLINTEND(cppcoreguidelines-no-malloc)
#endif
