#include "Program.h"

#include "Backend.h"
#include "Forms.h"
#include "SysUtils.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

namespace {

constexpr const char* LastResortCaption = "Application Error";

// A text in a buffer of its own, built without allocating. What does not fit is cut off, at
// the start of a UTF-8 character, so that the text stays valid for the box.
template <std::size_t Room> class TFixedText {
public:
  TFixedText& operator<<(std::string_view Part) noexcept {
    std::size_t length = std::min(Part.size(), Room - length_);
    if (length < Part.size())
      while (length > 0 && (static_cast<unsigned char>(Part[length]) & 0xC0) == 0x80)
        --length; // a continuation byte: the character it belongs to does not fit
    std::memcpy(chars_ + length_, Part.data(), length);
    length_ += length;
    return *this;
  }
  std::string_view View() const noexcept { return {chars_, length_}; }

private:
  char chars_[Room] = {};
  std::size_t length_ = 0;
};

// The report's text; a message longer than a screenful is cut.
constexpr std::size_t ReportRoom = 4'096;
using TReport = TFixedText<ReportRoom>;

// "0040A1B2": two digits a byte of the address, as the box shows it.
struct THexAddress {
  char Digits[2 * sizeof(void*)];
  std::string_view View() const noexcept { return {Digits, sizeof Digits}; }
};

THexAddress HexAddress(const void* Address) noexcept {
  THexAddress hex{};
  auto value = reinterpret_cast<std::uintptr_t>(Address);
  for (std::size_t digit = sizeof hex.Digits; digit-- > 0; value >>= 4)
    hex.Digits[digit] = "0123456789ABCDEF"[value & 0xF];
  return hex;
}

// The module is named before the program's own code runs, so that a report needs nothing
// more from the system, nor any memory, once that code has failed.
TFixedText<260> moduleName;

void NoteModuleName() noexcept {
  moduleName = {};
  try {
    const std::string path = Backend::ExecutablePath();
    const auto slash = path.find_last_of("/\\");
    moduleName << std::string_view(path).substr(slash == std::string::npos ? 0 : slash + 1);
  } catch (const std::exception&) {
    moduleName << "(unknown)"; // the report still has its error and message to give
  }
}

// "Exception EOSError in module Spanulo.exe at 0040A1B2.", then the error's message.
TReport LastResortText(const char* ClassName, const void* Address,
                       std::string_view Message) noexcept {
  TReport text;
  text << "Exception " << ClassName << " in module " << moduleName.View() << " at "
       << HexAddress(Address).View() << ".\n"
       << Message;
  if (NeedsFullStop(text.View())) text << ".";
  return text;
}

// The standard error stream is the last place left to tell; a failure to write there has
// nowhere further to go.
void WriteToStandardError(std::string_view Text, std::string_view WhyNoBox) noexcept {
  TFixedText<ReportRoom + 256> report; // the text with the caption and the reason around it
  report << LastResortCaption << ": " << Text
         << "\n(and the error box could not be shown: " << WhyNoBox << ")\n";
  std::fwrite(report.View().data(), 1, report.View().size(), stderr);
  std::fflush(stderr);
}

void ShowLastResort(const char* ClassName, const void* Address, std::string_view Message) noexcept {
  const TReport text = LastResortText(ClassName, Address, Message);
  try {
    Backend::ShowErrorBox(Backend::TErrorBox::LastResort, LastResortCaption,
                          std::string(text.View()));
  } catch (const std::exception& boxError) {
    WriteToStandardError(text.View(), boxError.what());
  } catch (...) {
    WriteToStandardError(text.View(), "an unknown error occurred");
  }
}

} // namespace

int RunProgram(void (*Body)()) noexcept {
  NoteModuleName();
  int exitCode = 0;
  try {
    Body();
  } catch (const Exception& error) {
    ShowLastResort(error.ClassName(), error.Address(), error.Message());
    exitCode = 1;
  } catch (const std::bad_alloc&) {
    ShowLastResort("EOutOfMemory", nullptr, "Out of memory");
    exitCode = 1;
  } catch (const std::exception& error) {
    ShowLastResort("Exception", nullptr, error.what());
    exitCode = 1;
  } catch (...) {
    ShowLastResort("Exception", nullptr, "an unknown error occurred");
    exitCode = 1;
  }
  // Where the platform's loop runs on, the program's objects are what its events reach.
  if (exitCode != 0 || !Application->LoopRunsOn()) Application->DestroyComponents();
  return exitCode;
}

void EndFailedStartUp(const char* ClassName, const void* Address, std::string_view Message,
                      std::string_view WhyNoBox) noexcept {
  WriteToStandardError(LastResortText(ClassName, Address, Message).View(), WhyNoBox);
  std::_Exit(1);
}
