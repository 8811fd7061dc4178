// The console on POSIX: standard output and standard error as raw bytes, standard input for
// the final wait, and argv for the parameters. File handles here are descriptors, so the
// console goes through the same block I/O as files (files.cc), which retries an interrupted
// call.
#include "platform/platform.h"

namespace platform {

namespace {
constexpr int kStandardInput = 0;
constexpr int kStandardOutput = 1;
constexpr int kStandardError = 2;
}  // namespace

void Initialize() {}

bool RawCommandLine(std::string& /*line*/) {
  return false;
}

void ConsoleWrite(const std::string& bytes) {
  // A closed console loses the transcript; the run goes on.
  (void)WriteBlock(kStandardOutput, bytes.data(), bytes.size());
}

void ErrorWrite(const std::string& line) {
  const std::string bytes = line + "\n";
  (void)WriteBlock(kStandardError, bytes.data(), bytes.size());
}

void ConsoleWaitLine() {
  char c = 0;
  while (ReadBlock(kStandardInput, &c, 1) == 1 && c != '\n') {
  }
}

}  // namespace platform
