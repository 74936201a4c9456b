// Decimal numbers as form descriptions write them, read the same way whatever locale the C
// library has been set to (Qt sets it from the environment, where a decimal comma is usual).
#pragma once

#include <string_view>

// Text is an optional '-', digits with at most one '.' among them (at least one digit in
// all), and an optional exponent: 'e' or 'E', an optional sign, digits. Sets Value to the
// double nearest to Text, halfway cases to the one with an even significand, and returns
// true. Returns false, leaving Value alone, for any other text and for a number whose
// nearest double is infinite, or zero although the number is not.
bool ReadDecimal(std::string_view Text, double& Value);
