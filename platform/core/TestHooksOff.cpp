#include "TestHooks.h"

#include <new>

bool TestHooks::Active(TSwitch /*Switch*/) noexcept {
  return false;
}

std::string TestHooks::DescriptionForTest(std::string Text) {
  return Text;
}

// Never called: no switch is on.
void TestHooks::RunOutOfMemory() {
  throw std::bad_alloc();
}

void TestHooks::FirstPaintDone() noexcept {}

void TestHooks::Note(std::string_view /*Line*/) noexcept {}
