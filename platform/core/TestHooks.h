// Switches that the UI tests turn on in a test build of the program: faults, to see the
// error paths on the real controls, and a few helps for the tests that drive it. The shipped
// program links the variant in which none is ever on, so it reads no environment. The test
// build reads SPANULO_TEST_FAULTS, a comma-separated list of the names below.
#pragma once

#include <string>
#include <string_view>

namespace TestHooks {

// Each switch, as its enumerator and the name SPANULO_TEST_FAULTS gives it: one list,
// expanded into the enumeration and into the names, so that the two cannot drift apart.
//   PickerClass: the picker's window class cannot be found.
//   BadForm: the form description read from the executable is corrupt.
//   LabelText: setting a label's text fails.
//   OutOfMemory: creating the form runs out of memory, and every allocation made while that
//     error is handled fails as well (in a build without the sanitizers, which bring an
//     allocator of their own).
//   AutoDismiss: no fault, but a help for tests that run the program as a child process:
//     an error box writes what it shows to the standard error stream and presses its own OK.
//   QuitAfterPaint: no fault either, the start-up benchmark's end point: once its main
//     window and every control on it have painted for the first time, the program says so
//     (FirstPaintDone) and ends.
//   AnnotationInvalidArgument, AnnotationNotImplemented, AnnotationSucceeds: on Windows,
//     every annotation of the system's accessible objects returns E_INVALIDARG, as for a
//     property the system does not know, or E_NOTIMPL, as under Wine, or reports success
//     without being made.
//   FontCallback: the font faces the form asks for count as missing, and the callback
//     through which the system lists the others fails as if memory had run out.
//   SignInDensity: the density of the screen as the system was signed in to is twice the
//     real one, as after the user changed the scale without signing out; the window's own
//     density is the real one.
//   CalendarFont: no fault, a window into the program: each time a date picker's calendar
//     drops down, the program writes the line "calendar font <height>" to the standard error
//     stream, the height (in pixels, as the font was made) of the font the calendar draws in.
// One switch a line, as clang-format would not keep them.
// clang-format off
#define SPANULO_ENUMERATE_TEST_SWITCHES(Switch)                                                    \
  Switch(PickerClass, "picker-class")                                                              \
  Switch(BadForm, "bad-form")                                                                      \
  Switch(LabelText, "label-text")                                                                  \
  Switch(OutOfMemory, "out-of-memory")                                                             \
  Switch(AutoDismiss, "auto-dismiss")                                                              \
  Switch(QuitAfterPaint, "quit-after-paint")                                                       \
  Switch(AnnotationInvalidArgument, "annotation-invalid-arg")                                      \
  Switch(AnnotationNotImplemented, "annotation-not-implemented")                                   \
  Switch(AnnotationSucceeds, "annotation-succeeds")                                                \
  Switch(FontCallback, "font-callback")                                                            \
  Switch(SignInDensity, "sign-in-density")                                                         \
  Switch(CalendarFont, "calendar-font")
// clang-format on

enum class TSwitch {
#define SPANULO_SWITCH_ENUMERATOR(Enumerator, Name) Enumerator,
  SPANULO_ENUMERATE_TEST_SWITCHES(SPANULO_SWITCH_ENUMERATOR)
#undef SPANULO_SWITCH_ENUMERATOR
};

// Whether the switch is on; reads without allocating, for the error paths ask while memory
// may have run out.
bool Active(TSwitch Switch) noexcept;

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
