// The real program run as a child process, and a private X server or Wayland compositor
// for it.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <map>
#include <string>
#include <vector>

namespace ChildProcess {

// The environment variables to set (or, with an empty value, to remove) for the child.
using TEnvironment = std::map<std::string, std::string>;

// A running child; destroying it kills the child if it is still running.
class TChild {
public:
  TChild(const std::string& Path, const TEnvironment& Changes);
  // Command[0] (looked up on PATH) with the arguments that follow it.
  TChild(std::vector<std::string> Command, const TEnvironment& Changes);
  TChild(const TChild&) = delete;
  TChild& operator=(const TChild&) = delete;
  ~TChild();

  // Waits for the end and returns the exit code; a child killed by a signal, or still
  // running after Limit (then killed), fails the test and gives -1.
  int Wait(std::chrono::seconds Limit = std::chrono::seconds(30));
  // What the child wrote to its standard error stream.
  std::string Errors() const;

private:
  pid_t pid_ = -1;
  std::string errorsPath_;
};

// An Xvfb server on a display number it picks itself, so that parallel tests never meet.
class TXServer {
public:
  TXServer();
  TXServer(const TXServer&) = delete;
  TXServer& operator=(const TXServer&) = delete;
  ~TXServer();

  const std::string& Display() const noexcept { return display_; }

private:
  pid_t pid_ = -1;
  std::string display_;
  std::string log_; // its output, kept after it ends
};

// A weston compositor in a private runtime directory of its own, so that parallel tests never
// meet and nothing reaches a desktop session: on its headless backend, or, given an X
// display, in a window there, where keys sent to the X server reach it as a user's keys.
// The environment a Qt program needs to run on it is Environment().
class TWaylandCompositor {
public:
  explicit TWaylandCompositor(const std::string& XDisplay = "");
  TWaylandCompositor(const TWaylandCompositor&) = delete;
  TWaylandCompositor& operator=(const TWaylandCompositor&) = delete;
  ~TWaylandCompositor();

  TEnvironment Environment() const;

private:
  pid_t pid_ = -1;
  std::string runtimeDirectory_;
};

} // namespace ChildProcess
