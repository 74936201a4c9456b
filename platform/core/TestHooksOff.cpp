#include "TestHooks.h"

#include <new>

bool TestHooks::Active(TFault /*Fault*/) noexcept {
  return false;
}

std::string TestHooks::DescriptionForTest(std::string Text) {
  return Text;
}

// Never called: no fault is active.
void TestHooks::RunOutOfMemory() {
  throw std::bad_alloc();
}

void TestHooks::FirstPaintDone() noexcept {}

void TestHooks::Note(std::string_view /*Line*/) noexcept {}
