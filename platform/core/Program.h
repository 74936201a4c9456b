// The process around the program's own start-up code.
#pragma once

// Runs Body and ends the process: 0 after a normal end; after an error that escaped Body,
// the task-modal "Application Error" box and 1. The application's components are
// destroyed before either return.
int RunProgram(void (*Body)()) noexcept;
