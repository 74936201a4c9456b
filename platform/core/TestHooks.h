// Faults that the UI tests switch on in a test build of the program, to see the error
// paths on the real controls. The shipped program links the variant in which none is ever
// active, so it reads no environment. The test build reads SPANULO_TEST_FAULTS, a
// comma-separated list of the names below.
#pragma once

#include <string>
#include <string_view>

namespace TestHooks {

enum class TFault {
  PickerClass, // "picker-class": the picker's window class cannot be found
  BadForm,     // "bad-form": the form description read from the executable is corrupt
  LabelText,   // "label-text": setting a label's text fails
  // "out-of-memory": creating the form runs out of memory, and every allocation made while
  // that error is handled fails as well (in a build without the sanitizers, which bring an
  // allocator of their own).
  OutOfMemory,
  // "auto-dismiss": no fault, but a help for tests that run the program as a child process:
  // an error box writes what it shows to the standard error stream and presses its own OK.
  AutoDismiss,
  // "quit-after-paint": no fault either, the start-up benchmark's end point: once its main
  // window and every control on it have painted for the first time, the program says so
  // (FirstPaintDone) and ends.
  QuitAfterPaint,
  // "font-callback": the font faces the form asks for count as missing, and the callback
  // through which the system lists the others fails as if memory had run out.
  FontCallback,
  // "sign-in-density": the density of the screen as the system was signed in to is twice
  // the real one, as after the user changed the scale without signing out; the window's own
  // density is the real one.
  SignInDensity,
  // "calendar-font": no fault, a window into the program: each time a date picker's calendar
  // drops down, the program writes the line "calendar font <height>" to the standard error
  // stream, the height (in pixels, as the font was made) of the font the calendar draws in.
  CalendarFont,
};

// Whether the fault is switched on; reads without allocating, for the error paths ask while
// memory may have run out.
bool Active(TFault Fault) noexcept;

// The form description as the program reads it: with BadForm, corrupted.
std::string DescriptionForTest(std::string Text);

// What "out-of-memory" does where it strikes: raises std::bad_alloc, and makes allocations
// fail while that error (or one raised in its handling) is being handled.
[[noreturn]] void RunOutOfMemory();

// Writes the line "painted" to the standard output stream, where the start-up benchmark
// takes the time of the first complete paint from.
void FirstPaintDone() noexcept;

// Writes Line, and a line end, to the standard error stream, for a test that runs the
// program to read; in the shipped program, nothing.
void Note(std::string_view Line) noexcept;

} // namespace TestHooks
