// Writes the shared scenario tables as JSON, for the browser tests, which are written in
// Python: the page is tested against the very cases every other backend is.
#include "Scenarios.h"
#include "TypedScenarios.h"

#include <cstdio>
#include <string>
#include <string_view>

namespace {

// Makes a JSON string, putting a backslash before quotes and backslashes. All other bytes pass
// unchanged, so UTF-8 survives, but the tables must hold no control characters, which JSON does
// not allow bare.
std::string Quoted(std::string_view Text) {
  std::string quoted = "\"";
  for (const char c : Text) {
    if (c == '"' || c == '\\') quoted += '\\';
    quoted += c;
  }
  return quoted + "\"";
}

// The parts are written as plain numbers without leading zeros, which JSON forbids: 2000-06-16
// becomes [2000,6,16].
std::string Date(const TDateParts& D) {
  return "[" + std::to_string(D.Year) + "," + std::to_string(D.Month) + "," +
         std::to_string(D.Day) + "]";
}

std::string Time(const TTimeParts& T) {
  return "[" + std::to_string(T.Hour) + "," + std::to_string(T.Minute) + "," +
         std::to_string(T.Second) + "," + std::to_string(T.Millisecond) + "]";
}

// The four time results of a case, in the order of the labels.
template <class TCase> std::string TimeResults(const TCase& C) {
  // Serves both TTimeCase and TTypedTime, which name these four fields alike. The results stay
  // strings, as the tables hold them.
  return "[" + Quoted(C.Hours) + "," + Quoted(C.Minutes) + "," + Quoted(C.Seconds) + "," +
         Quoted(C.Milliseconds) + "]";
}

// Write turns one item into its JSON text and must return a std::string, since the separator
// before it is a bare literal. A list still of size 1 holds only its bracket, so the first item
// gets no comma; an empty table gives "[]".
template <class TCases, class TWrite> std::string List(const TCases& Cases, TWrite Write) {
  std::string list = "[";
  for (const auto& item : Cases)
    list += (list.size() > 1 ? ",\n  " : "\n  ") + Write(item);
  return list + "]";
}

} // namespace

int main() {
  using namespace Scenarios;
  const std::string dates = List(DateCases, [](const TDateCase& C) {
    return "{\"name\":" + Quoted(C.Name) + ",\"first\":" + Date(C.First) +
           ",\"second\":" + Date(C.Second) + ",\"days\":" + Quoted(C.Days) + "}";
  });
  const std::string times = List(TimeCases, [](const TTimeCase& C) {
    return "{\"name\":" + Quoted(C.Name) + ",\"first\":" + Time(C.First) +
           ",\"second\":" + Time(C.Second) + ",\"results\":" + TimeResults(C) + "}";
  });
  const std::string typedDates = List(TypedDates, [](const TTypedDate& C) {
    return "{\"locale\":" + Quoted(C.Locale) + ",\"keys\":" + Quoted(C.Keys) +
           ",\"date\":" + Date(C.Date) + ",\"days\":" + Quoted(C.Days) + "}";
  });
  const std::string typedTimes = List(TypedTimes, [](const TTypedTime& C) {
    return "{\"locale\":" + Quoted(C.Locale) + ",\"keys\":" + Quoted(C.Keys) +
           ",\"time\":" + Time(C.Time) + ",\"results\":" + TimeResults(C) + "}";
  });
  const std::string labels = List(ResultLabels, [](std::string_view L) { return Quoted(L); });
  // The tables' texts go in as arguments, so a percent sign in them is not taken for a format. The
  // temporaries of Date and Time live until the call ends, which keeps their c_str pointers valid.
  std::printf("{\"dates\":%s,\n\"times\":%s,\n\"typedDates\":%s,\n\"typedTimes\":%s,\n"
              "\"resultLabels\":%s,\n\"startDate\":%s,\n\"startTime\":%s}\n",
              dates.c_str(), times.c_str(), typedDates.c_str(), typedTimes.c_str(), labels.c_str(),
              Date(StartDate).c_str(), Time(StartTime).c_str());
}
