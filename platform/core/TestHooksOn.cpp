// The test build's faults: SPANULO_TEST_FAULTS holds a comma-separated list of them.
#include "TestHooks.h"

#include <cstdlib>
#include <string>

bool TestHooks::Active(std::string_view Fault) noexcept {
  const char* list = std::getenv("SPANULO_TEST_FAULTS");
  if (!list) return false;
  const std::string faults = std::string(",") + list + ",";
  return faults.find("," + std::string(Fault) + ",") != std::string::npos;
}
