// The console on POSIX: standard output and standard error as raw bytes, standard input for
// the final wait, and argv for the parameters.
#include <unistd.h>

#include <cerrno>

#include "platform/platform.h"

namespace platform {

namespace {
void WriteAll(int fd, const char* data, std::size_t count) {
  while (count > 0) {
    ssize_t done = ::write(fd, data, count);
    if (done < 0) {
      if (errno == EINTR) {
        continue;
      }
      return;  // a closed console loses the transcript; the run goes on
    }
    data += done;
    count -= static_cast<std::size_t>(done);
  }
}
}  // namespace

void Initialize() {}

bool RawCommandLine(std::string& /*line*/) {
  return false;
}

void ConsoleWrite(const std::string& bytes) {
  WriteAll(1, bytes.data(), bytes.size());
}

void ErrorWrite(const std::string& line) {
  std::string bytes = line + "\n";
  WriteAll(2, bytes.data(), bytes.size());
}

void ConsoleWaitLine() {
  char c = 0;
  for (;;) {
    ssize_t got = ::read(0, &c, 1);
    if (got < 0 && errno == EINTR) {
      continue;
    }
    if (got <= 0 || c == '\n') {
      return;
    }
  }
}

}  // namespace platform
