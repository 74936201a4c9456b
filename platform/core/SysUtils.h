// Exceptions and the small text routines of the run-time library.
#pragma once

#include <cstdint>
#include <exception>
#include <string>
#include <string_view>

// Base of every error the class library raises. ClassName() names the error's kind for the
// last-resort error box; Address() is where it was raised, for the same box. Based on
// std::exception alone: std::runtime_error keeps its own copy of the message in a string of
// another kind, whose code would be linked into the program for that copy only.
class Exception : public std::exception {
public:
  explicit Exception(std::string Message);
  const char* what() const noexcept override { return message_.c_str(); }
  virtual const char* ClassName() const noexcept { return "Exception"; }
  const std::string& Message() const noexcept { return message_; }
  const void* Address() const noexcept { return address_; }

private:
  std::string message_;
  const void* address_;
};

// NOLINTBEGIN(bugprone-macro-parentheses): the arguments are class names, which take none
#define SPANULO_EXCEPTION_CLASS(Name, Base)                                                        \
  class Name : public Base {                                                                       \
  public:                                                                                          \
    using Base::Base;                                                                              \
    const char* ClassName() const noexcept override { return #Name; }                              \
  }
// NOLINTEND(bugprone-macro-parentheses)

// A platform call failed (a window class missing, a window not created, ...).
SPANULO_EXCEPTION_CLASS(EOSError, Exception);
// A named resource is missing from the executable.
SPANULO_EXCEPTION_CLASS(EResNotFound, Exception);
// A form description could not be read or applied.
SPANULO_EXCEPTION_CLASS(EReadError, Exception);
// An operation was asked of a component in a state that does not allow it.
SPANULO_EXCEPTION_CLASS(EInvalidOperation, Exception);

// The error of a resource missing from the executable, in the one wording every backend
// gives it: "Resource TFORM1 not found".
inline EResNotFound ResourceNotFound(const std::string& Name) {
  return EResNotFound("Resource " + Name + " not found");
}

// Base ten, a leading '-' when negative, no grouping, no padding.
std::string IntToStr(std::int32_t Value);
// The same with at least Digits digits, zeros in front: IntToStr(7, 3) is "007".
std::string IntToStr(std::int32_t Value, int Digits);

// The text an error box shows for a message: a full stop is added when the message ends in
// a character that sorts after '.' (as unsigned bytes), so "Disk full" becomes "Disk full."
// and "Why?" becomes "Why?.", while "Done." and "Stop!" stay.
std::string WithFullStop(std::string_view Message);
// Whether WithFullStop adds one; for texts that must be built without allocating.
bool NeedsFullStop(std::string_view Message) noexcept;
