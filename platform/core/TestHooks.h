// Faults that the UI tests switch on in a test build of the program, to see the error
// paths on the real controls. The shipped program links the variant in which none is ever
// active, so it reads no environment.
#pragma once

#include <string_view>

namespace TestHooks {
// "picker-class": the picker's window class cannot be found.
// "bad-form": the form description read from the executable is corrupt.
// "label-text": setting a label's text fails.
// "out-of-memory": creating the form runs out of memory, and every allocation made while
// that error is handled fails as well (in a build without the sanitizers, which bring an
// allocator of their own).
// "auto-dismiss": no fault, but a help for tests that run the program as a child process:
// an error box writes what it shows to the standard error stream and presses its own OK.
// "quit-after-paint": no fault either, the start-up benchmark's end point: the program
// ends once its main window has painted for the first time.
bool Active(std::string_view Fault) noexcept;

// What "out-of-memory" does where it strikes: raises std::bad_alloc, and makes allocations
// fail while that error (or one raised in its handling) is being handled.
[[noreturn]] void RunOutOfMemory();
} // namespace TestHooks
