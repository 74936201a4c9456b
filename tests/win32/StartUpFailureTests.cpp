// Start-ups that fail where not even the error box can be shown, the program started from
// outside as a user starts it: the report goes to the standard error stream instead, and
// the exit code is 1.
#include "Driver.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

using namespace Driver;

namespace {

// The report's pieces, in order, and its exit code.
void ExpectReport(TProgram& Program, const std::vector<std::string>& Parts) {
  EXPECT_EQ(Program.ExitCode(), 1u);
  const std::string errors = Program.Errors();
  std::size_t at = 0;
  for (const std::string& part : Parts) {
    at = errors.find(part, at);
    ASSERT_NE(at, std::string::npos) << "no \"" << part << "\" in:\n" << errors;
  }
}

// CTest runs this one with Wine's WINEDLLOVERRIDES switching the common controls off, for
// the driver and so for the program it starts. Imported, they would have the loader refuse
// the program before it runs; loaded by the program, their absence is its own report. Wine's
// message box needs them too, for the classes of the manifest's activation context, and so
// fails: a result that is no button, for which the report goes to the standard error stream.
TEST(WithoutCommonControls, TheProgramReportsWhatItCouldNotLoadAndExitsWithOne) {
  TProgram program("", -1, true);
  ExpectReport(program,
               {"Application Error: Exception EOSError in module Spanulo.test.exe at ",
                ".\nLoadLibraryW failed for comctl32.dll, the common controls (error 126): ",
                ".\n(and the error box could not be shown: MessageBoxW failed for the error box"});
}

// Every allocation fails while the error is handled: the box's text cannot even be widened.
TEST(OutOfMemory, TheReportNeedsNoMemoryAndTheExitCodeIsOne) {
  TProgram program("out-of-memory", -1, true);
  ExpectReport(program, {"Application Error: Exception EOutOfMemory in module Spanulo.test.exe at ",
                         ".\nOut of memory.\n(and the error box could not be shown: "});
}

} // namespace

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  if (argc < 2) {
    std::fprintf(stderr, "usage: win32_start_up_failure_tests <path of Spanulo.test.exe> "
                         "[gtest options]\n");
    return 2;
  }
  SetProgramPath(argv[1]);
  return RUN_ALL_TESTS();
}
