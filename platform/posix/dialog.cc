// The open-file dialog on POSIX: zenity, else kdialog, where a display is available. They are
// started directly with an argument vector, never through a shell, and their answer is read
// from a pipe. Their own chatter on standard error is discarded.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

#include "platform/platform.h"

extern char** environ;

namespace platform {

namespace {

// "PB Quellcode öffnen" in UTF-8, as these programs expect it.
const char kTitle[] =
    "PB Quellcode \xC3\xB6"
    "ffnen";

bool HasDisplay() {
  const char* x = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  return (x && *x) || (wayland && *wayland);
}

// Runs the program and returns what it printed, when it ended with status 0; `started` is
// false when the program could not be started at all.
std::string RunAndRead(const std::vector<std::string>& args, bool& started) {
  started = false;
  int fds[2];
  if (::pipe(fds) != 0) {
    return {};
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
  posix_spawn_file_actions_addclose(&actions, fds[0]);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  sigset_t none;
  sigemptyset(&none);
  posix_spawnattr_setsigmask(&attr, &none);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK);
  std::vector<char*> argv;
  for (const std::string& a : args) {
    argv.push_back(const_cast<char*>(a.c_str()));
  }
  argv.push_back(nullptr);
  pid_t pid = 0;
  int rc = posix_spawnp(&pid, argv[0], &actions, &attr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attr);
  ::close(fds[1]);
  std::string out;
  if (rc == 0) {
    char buffer[4096];
    for (;;) {
      ssize_t got = ::read(fds[0], buffer, sizeof buffer);
      if (got < 0 && errno == EINTR) {
        continue;
      }
      if (got <= 0) {
        break;
      }
      out.append(buffer, static_cast<std::size_t>(got));
    }
  }
  ::close(fds[0]);
  if (rc != 0) {
    return {};
  }
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  // 127: the program could not be run after all (spawnp may report that late).
  started = !(WIFEXITED(status) && WEXITSTATUS(status) == 127);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    return {};
  }
  while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) {
    out.pop_back();
  }
  return out;
}

}  // namespace

std::string AskSourcePath() {
  if (!HasDisplay()) {
    return {};
  }
  bool started = false;
  // zenity selects the first filter it is given, so the PureBasic one comes first.
  std::string chosen = RunAndRead(
      {"zenity", "--file-selection", std::string("--title=") + kTitle,
       "--file-filter=PureBasic (*.pb) | *.pb *.pbi", "--file-filter=Text (*.txt) | *.txt *.bat",
       "--file-filter=Alle Dateien (*.*) | *"},
      started);
  if (started) {
    return chosen;
  }
  return RunAndRead({"kdialog", "--title", kTitle, "--getopenfilename", ".",
                     "*.pb *.pbi|PureBasic (*.pb)\n*.txt *.bat|Text (*.txt)\n*|Alle Dateien (*.*)"},
                    started);
}

}  // namespace platform
