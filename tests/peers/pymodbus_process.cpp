/*
 * Launches the Python peer script as a child process and turns its first output line into a ready
 * object. start connects the child's standard output to a pipe, read_line waits for one line of
 * JSON, and the ports and path in it go into the new PymodbusProcess. When the child was spawned
 * but gave no usable line, start stops it before returning the error; otherwise the destructor
 * does.
 */
#include "pymodbus_process.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <nlohmann/json.hpp>
#include <system_error>

extern char** environ;

namespace korvane::test_peers {
namespace {

constexpr const char* kPython = "/usr/bin/python3";

// Reads the first line of the child's output, or fails when it ends or the wait runs out.
korvane::Result<std::string> read_line(int fd, std::chrono::milliseconds wait) {
  const auto deadline = std::chrono::steady_clock::now() + wait;
  std::string line;
  while (true) {
    // The time left is worked out again for each byte, so the limit covers the whole line. A poll
    // that times out or is interrupted comes back here too.
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0)
      return Err{"the pymodbus peer did not report ready within " + std::to_string(wait.count()) + " ms"};
    pollfd entry{fd, POLLIN, 0};
    if (::poll(&entry, 1, static_cast<int>(left.count())) <= 0) continue;
    char byte = 0;
    const ssize_t got = ::read(fd, &byte, 1);
    if (got <= 0) return Err{std::string("the pymodbus peer ended before it was ready")};
    if (byte == '\n') return line;
    line.push_back(byte);
  }
}

// waitpid blocks until the child has exited and collects its status, so no zombie process remains.
void stop(pid_t pid) {
  ::kill(pid, SIGTERM);
  ::waitpid(pid, nullptr, 0);
}

}  // namespace

std::string PymodbusProcess::script_path() {
  return KORVANE_PYMODBUS_PEER_SCRIPT;
}

korvane::Result<std::unique_ptr<PymodbusProcess>> PymodbusProcess::start(
    const std::vector<std::string>& arguments, std::chrono::milliseconds wait) {
  int output[2];
  // Both ends close on exec; the child keeps only the copy that adddup2 puts on its standard
  // output.
  if (::pipe2(output, O_CLOEXEC) != 0) return Err{"pipe: " + std::generic_category().message(errno)};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
  std::vector<std::string> words{kPython, script_path()};
  words.insert(words.end(), arguments.begin(), arguments.end());
  // These pointers refer into words, which must stay unchanged until the spawn is done.
  std::vector<char*> argv;
  argv.reserve(words.size() + 1);
  for (auto& word : words)
    argv.push_back(word.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  const int spawned = ::posix_spawn(&pid, kPython, &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(output[1]);
  // posix_spawn returns the error number itself instead of setting errno.
  if (spawned != 0) {
    ::close(output[0]);
    return Err{"posix_spawn: " + std::generic_category().message(spawned)};
  }
  // The parent's write end is closed by now; otherwise a child that exits early would not end the
  // pipe and read_line would wait out its full time.
  auto line = read_line(output[0], wait);
  ::close(output[0]);
  if (!line) {
    stop(pid);
    return Err{line.take_error()};
  }
  // With exceptions off, text that is not JSON gives a discarded value, which is not an object and
  // takes the error path below.
  const auto ready = nlohmann::json::parse(*line, nullptr, false);
  if (!ready.is_object()) {
    stop(pid);
    return Err{"the pymodbus peer reported: " + *line};
  }
  return std::unique_ptr<PymodbusProcess>(new PymodbusProcess(pid, ready.value("tcp_port", std::uint16_t{0}),
                                                              ready.value("rtu_path", std::string())));
}

PymodbusProcess::~PymodbusProcess() {
  stop(pid_);
}

}  // namespace korvane::test_peers
