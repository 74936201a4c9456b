#include "TestHooks.h"

#include <new>

bool TestHooks::Active(std::string_view /*Fault*/) noexcept { return false; }

// Never called: no fault is active.
void TestHooks::RunOutOfMemory() {
  throw std::bad_alloc();
}
