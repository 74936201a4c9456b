#include "TestHooks.h"

bool TestHooks::Active(std::string_view /*Fault*/) noexcept { return false; }
