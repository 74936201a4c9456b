#include "Program.h"

#include "Backend.h"
#include "Forms.h"
#include "SysUtils.h"

#include <cstdint>
#include <cstdio>
#include <string>

namespace {

std::string HexAddress(const void* Address) {
  char digits[2 * sizeof(void*) + 1];
  std::snprintf(digits, sizeof digits, "%0*jX", static_cast<int>(2 * sizeof(void*)),
                static_cast<std::uintmax_t>(reinterpret_cast<std::uintptr_t>(Address)));
  return digits;
}

std::string ModuleName() {
  const std::string path = Backend::ExecutablePath();
  const auto slash = path.find_last_of("/\\");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// "Exception EOSError in module Spanulo.exe at 0040A1B2.", then the error's message.
std::string LastResortText(const char* ClassName, const void* Address, const std::string& Message) {
  return std::string("Exception ") + ClassName + " in module " + ModuleName() + " at " +
         HexAddress(Address) + ".\n" + WithFullStop(Message);
}

void ShowLastResort(const char* ClassName, const void* Address, const std::string& Message) {
  const std::string text = LastResortText(ClassName, Address, Message);
  try {
    Backend::ShowErrorBox(Backend::TErrorBox::LastResort, "Application Error", text);
  } catch (const std::exception& boxError) {
    std::fprintf(stderr, "%s\n(and the error box could not be shown: %s)\n", text.c_str(),
                 boxError.what());
  }
}

} // namespace

int RunProgram(void (*Body)()) noexcept {
  int exitCode = 0;
  try {
    Body();
  } catch (const Exception& error) {
    ShowLastResort(error.ClassName(), error.Address(), error.Message());
    exitCode = 1;
  } catch (const std::exception& error) {
    ShowLastResort("Exception", nullptr, error.what());
    exitCode = 1;
  } catch (...) {
    ShowLastResort("Exception", nullptr, "an unknown error occurred");
    exitCode = 1;
  }
  Application->DestroyComponents();
  return exitCode;
}
