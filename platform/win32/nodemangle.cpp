// A program that ends in std::terminate names the exception that ended it by its type's
// name as the compiler writes it, not as the sources spell it: the demangler that would
// spell it is the largest single piece of the C++ run time linked into the program (46 KB),
// and an exception that gets that far is a fault to be read in a debugger in any case.
// Every caller of the C++ ABI's demangler handles its failure; this one always fails, as
// for a name it cannot read.
#include <cstddef>

// NOLINTNEXTLINE(bugprone-reserved-identifier,readability-identifier-naming): the ABI's name
extern "C" char* __cxa_demangle(const char* /*Mangled*/, char* /*Buffer*/, std::size_t* /*Length*/,
                                int* Status) noexcept {
  if (Status) *Status = -2; // not a valid name under the ABI's rules
  return nullptr;
}
