#include "TestHooks.h"

bool TestHooks::Active(TFault /*Fault*/) noexcept {
  return false;
}

std::string TestHooks::DescriptionForTest(std::string Text) {
  return Text;
}

void TestHooks::FirstPaintDone() noexcept {}
