// Arbitrary bytes as the main form's description, through TApplication::CreateForm on the
// in-memory backend: reading, binding, creating the windows, pressing both buttons and
// destroying the form, or the half-built form when the description is refused.
//
// A refusal with one of the class library's own errors is the expected end of bad input.
// A finding is anything else: a crash, a hang, a leak, undefined behaviour, an error of
// another kind (it escapes and ends the run), or a form that breaks the promises below.
#include "FakeBackend.h"
#include "Forms.h"
#include "Main.h"
#include "SysUtils.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

void Require(bool Holds, const char* Promise) {
  if (Holds) return;
  std::fprintf(stderr, "broken: %s\n", Promise);
  std::abort();
}

bool IsLeapYear(std::int32_t Year) {
  return (Year % 4 == 0 && Year % 100 != 0) || Year % 400 == 0;
}

// What a picker control can show: a real date of years 1 to 9999 and a clock reading.
bool IsShowable(const TCalendarTime& Moment) {
  static constexpr int daysIn[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const TDateParts& date = Moment.Date;
  if (date.Year < 1 || date.Year > 9999 || date.Month < 1 || date.Month > 12) return false;
  const int lastDay = daysIn[date.Month - 1] + (date.Month == 2 && IsLeapYear(date.Year) ? 1 : 0);
  const TTimeParts& time = Moment.Time;
  return date.Day >= 1 && date.Day <= lastDay && time.Hour < 24 && time.Minute < 60 &&
         time.Second < 60 && time.Millisecond < 1000;
}

void CheckRefusal() {
  Require(Form1 == nullptr, "a refused description leaves Form1 empty");
  Require(Application->ComponentCount() == 0, "a refused description leaves no form behind");
  Require(Application->MainForm() == nullptr, "a refused form never becomes the main form");
}

void UseCreatedForm() {
  Require(Application->MainForm() == Form1, "the first form created is the main form");
  for (const auto& [picker, value] : FakeBackend::State().Values)
    Require(IsShowable(value), "every picker is given a date and time it can show");
  // Whatever the description set the pickers to, the handlers have an answer for it.
  Form1->Button1->Click();
  Form1->Button2->Click();
  Require(FakeBackend::State().Boxes.empty(), "pressing a button raises no error");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size) {
  FakeBackend::Reset();
  FakeBackend::State().Resources["TForm1"].assign(reinterpret_cast<const char*>(Data), Size);
  try {
    Application->CreateForm(Form1);
    UseCreatedForm();
  } catch (const Exception&) {
    CheckRefusal();
  }
  Application->DestroyComponents();
  Form1 = nullptr;
  const auto& state = FakeBackend::State();
  Require(state.Created.size() == state.Destroyed.size(), "every window created is destroyed");
  return 0;
}
