// The test build's faults: SPANULO_TEST_FAULTS holds a comma-separated list of them.
#include "TestHooks.h"

#include <atomic>
#include <cstdlib>
#include <exception>
#include <new>

// Read without allocating: the error paths ask while memory may have run out.
bool TestHooks::Active(std::string_view Fault) noexcept {
  const char* list = std::getenv("SPANULO_TEST_FAULTS");
  if (!list) return false;
  for (std::string_view rest = list;;) {
    const auto comma = rest.find(',');
    if (rest.substr(0, comma) == Fault) return true;
    if (comma == std::string_view::npos) return false;
    rest.remove_prefix(comma + 1);
  }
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
