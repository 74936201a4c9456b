#include "ChildProcess.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>
#include <utility>
#include <vector>

extern char** environ;

namespace {

std::runtime_error SystemError(const std::string& What, int Error = errno) {
  return std::runtime_error(What + ": " + std::strerror(Error));
}

// Copies this process's variables except those named in Changes, then adds the changes that have a
// value. An entry {"DISPLAY", ""} thus removes DISPLAY altogether instead of setting it empty, and
// an empty map gives an unchanged copy.
std::vector<std::string> ChangedEnvironment(const ChildProcess::TEnvironment& Changes) {
  std::vector<std::string> variables;
  for (char** entry = environ; *entry; ++entry) {
    const std::string variable = *entry;
    if (!Changes.contains(variable.substr(0, variable.find('=')))) variables.push_back(variable);
  }
  for (const auto& [name, value] : Changes)
    if (!value.empty()) variables.push_back(name + "=" + value);
  return variables;
}

// posix_spawn wants char* const[]; the strings stay alive in the caller.
std::vector<char*> Pointers(std::vector<std::string>& Strings) {
  std::vector<char*> pointers;
  for (std::string& s : Strings)
    pointers.push_back(s.data());
  // Both lists must end in a null pointer, which is how the spawned program finds their end.
  pointers.push_back(nullptr);
  return pointers;
}

// Spawns Arguments[0] (looked up on PATH) with its standard error stream, and its standard
// output after it, sent to ErrorsPath: a child that outlives this process then holds no pipe
// of the test runner's open.
pid_t Spawn(std::vector<std::string> Arguments, std::vector<std::string> Environment,
            const std::string& ErrorsPath) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The actions run in this order in the child: standard error is opened first, then standard
  // output becomes a duplicate of it. The two share one file offset, so neither overwrites the
  // other's text.
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, ErrorsPath.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_adddup2(&actions, STDERR_FILENO, STDOUT_FILENO);
  std::vector<char*> argv = Pointers(Arguments);
  std::vector<char*> envp = Pointers(Environment);
  pid_t pid = -1;
  // The error comes back as the return value, not in errno, so it is passed to SystemError
  // explicitly.
  const int error = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (error != 0) throw SystemError("posix_spawnp " + Arguments[0], error);
  return pid;
}

void Kill(pid_t Pid) {
  // kill() takes 0 and -1 as groups of processes, so an id that names no single child must stop
  // here.
  if (Pid <= 0) return;
  kill(Pid, SIGKILL);
  waitpid(Pid, nullptr, 0);
}

std::string FileText(const std::string& Path) {
  std::ifstream file(Path);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

// A fixed name is enough, since each compositor has its own runtime directory.
const std::string WaylandSocket = "wayland-spanulo";

// Whether a client can connect to the Unix socket at Path: the file appears when the server
// binds it, a moment before the server listens.
bool TakesConnections(const std::string& Path) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  if (Path.size() >= sizeof address.sun_path)
    throw std::runtime_error("socket path too long: " + Path);
  Path.copy(address.sun_path, Path.size());
  const int client = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (client < 0) throw SystemError("socket");
  const bool connected =
      connect(client, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
  close(client);
  return connected;
}

// Where a server the tests start writes its output: the test's working directory, under the
// server's and the running test's names, so that a server that failed leaves word of why
// beside the test's results, and the next run of the test writes over it.
std::string LogPath(const std::string& Server) {
  std::string name = Server;
  if (const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info())
    name += std::string("-") + test->test_suite_name() + "." + test->name();
  std::replace(name.begin(), name.end(), '/', '_');
  return std::filesystem::current_path() / (name + ".log");
}

} // namespace

namespace ChildProcess {

TChild::TChild(const std::string& Path, const TEnvironment& Changes)
    : TChild(std::vector<std::string>{Path}, Changes) {}

TChild::TChild(std::vector<std::string> Command, const TEnvironment& Changes) {
  char pattern[] = "/tmp/spanulo-child-XXXXXX";
  // mkstemp replaces the X's in pattern with the name it created, so the path is copied only
  // afterwards. The child opens the file by name, and this descriptor is not needed.
  const int file = mkstemp(pattern);
  if (file < 0) throw SystemError("mkstemp");
  close(file);
  errorsPath_ = pattern;
  pid_ = Spawn(std::move(Command), ChangedEnvironment(Changes), errorsPath_);
}

TChild::~TChild() {
  Kill(pid_);
  std::remove(errorsPath_.c_str());
}

int TChild::Wait(std::chrono::seconds Limit) {
  const auto deadline = std::chrono::steady_clock::now() + Limit;
  int status = 0;
  while (waitpid(pid_, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      ADD_FAILURE() << "the program was still running after " << Limit.count() << " s";
      return -1; // the destructor kills it
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  // The child is reaped and its number may be given to another process; -1 keeps the destructor
  // from killing that one.
  pid_ = -1;
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  ADD_FAILURE() << "the program was killed by signal " << WTERMSIG(status) << "\n" << Errors();
  return -1;
}

std::string TChild::Errors() const {
  return FileText(errorsPath_);
}

TXServer::TXServer() {
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) throw SystemError("pipe");
  // Xvfb writes the display number it chose to the descriptor named by -displayfd, which
  // the child inherits (pipe() sets no close-on-exec). Should this process die without its
  // destructors, the server ends with it.
  log_ = LogPath("xvfb");
  // -noreset: by default the server resets as its last client leaves, and a client that
  // connects in that moment is turned away ("could not connect to display").
  pid_ = Spawn({"setpriv", "--pdeathsig", "TERM", "Xvfb", "-displayfd", std::to_string(pipeEnds[1]),
                "-screen", "0", "1280x1024x24", "-nolisten", "tcp", "-noreset"},
               ChangedEnvironment({}), log_);
  close(pipeEnds[1]);
  pollfd ready{pipeEnds[0], POLLIN, 0};
  std::string number;
  char c = 0;
  while (poll(&ready, 1, 10'000) == 1 && read(pipeEnds[0], &c, 1) == 1 && c != '\n')
    number += c;
  close(pipeEnds[0]);
  if (number.empty()) {
    Kill(pid_);
    throw std::runtime_error("Xvfb did not start (is the xvfb package installed?)\n" +
                             FileText(log_));
  }
  display_ = ":" + number;
}

TXServer::~TXServer() {
  Kill(pid_);
}

TWaylandCompositor::TWaylandCompositor(const std::string& XDisplay) {
  char pattern[] = "/tmp/spanulo-wayland-XXXXXX";
  if (!mkdtemp(pattern)) throw SystemError("mkdtemp"); // readable by its owner alone
  runtimeDirectory_ = pattern;
  // Should this process die without its destructors, the compositor ends with it.
  std::vector<std::string> command{"setpriv",
                                   "--pdeathsig",
                                   "TERM",
                                   "weston",
                                   "--no-config",
                                   "--idle-time=0",
                                   "--socket=" + WaylandSocket,
                                   "--width=1280",
                                   "--height=1024"};
  if (XDisplay.empty()) {
    command.push_back("--backend=headless-backend.so");
  } else {
    command.insert(command.end(), {"--backend=x11-backend.so", "--use-pixman"});
  }
  const std::string log = runtimeDirectory_ + "/weston.log";
  pid_ = Spawn(
      command,
      ChangedEnvironment(
          {{"XDG_RUNTIME_DIR", runtimeDirectory_}, {"DISPLAY", XDisplay}, {"WAYLAND_DISPLAY", ""}}),
      log);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!TakesConnections(runtimeDirectory_ + "/" + WaylandSocket)) {
    const bool ended = waitpid(pid_, nullptr, WNOHANG) != 0;
    if (ended || std::chrono::steady_clock::now() > deadline) {
      if (!ended) Kill(pid_);
      const std::string output = FileText(log);
      std::filesystem::remove_all(runtimeDirectory_);
      throw std::runtime_error("weston did not start (is the weston package installed?)\n" +
                               output);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

TWaylandCompositor::~TWaylandCompositor() {
  // Asked to end, weston takes its shell and keyboard clients with it.
  kill(pid_, SIGTERM);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  bool ended = false;
  while (!(ended = waitpid(pid_, nullptr, WNOHANG) != 0) &&
         std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  if (!ended) Kill(pid_);
  // The overload with an error code does not throw, as a destructor must not.
  std::error_code ignored;
  std::filesystem::remove_all(runtimeDirectory_, ignored);
}

TEnvironment TWaylandCompositor::Environment() const {
  // The empty DISPLAY removes the variable from the child, so the program cannot reach an X server
  // through it.
  return {{"QT_QPA_PLATFORM", "wayland"},
          {"WAYLAND_DISPLAY", WaylandSocket},
          {"XDG_RUNTIME_DIR", runtimeDirectory_},
          {"DISPLAY", ""}};
}

} // namespace ChildProcess
