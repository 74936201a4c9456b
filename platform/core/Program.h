// The process around the program's own start-up code.
#pragma once

#include <string_view>

// Runs Body and ends the process: 0 after a normal end; after an error that escaped Body,
// the task-modal "Application Error" box and 1. The application's components are
// destroyed before either return, except where the platform's loop runs on after Body
// (TApplication::LoopRunsOn): they are then the program from there on. The report of the error is
// made without allocating, so that it is made also when start-up has run out of memory; when the
// box cannot be shown, the report goes to the standard error stream instead, and the exit code is 1
// all the same.
int RunProgram(void (*Body)()) noexcept;

// For a toolkit that cannot start and leaves no way back into the program: writes the
// "Application Error" report to the standard error stream, since no box can be shown, and
// ends the process at once with exit code 1. Nothing is unwound, nothing else runs, and
// nothing is allocated. WhyNoBox says why the report is not in a box.
[[noreturn]] void EndFailedStartUp(const char* ClassName, const void* Address,
                                   std::string_view Message, std::string_view WhyNoBox) noexcept;
