/*
 * Writes errors and warnings to the error stream with a program prefix, and after any error the
 * exit code is 1.
 */
#include "app/diagnostics.h"

#include "platform/platform.h"

namespace app {

namespace {
int exitCode = 0;
}

void ReportError(const std::string& message) {
  platform::ErrorWrite("kelvarin: " + message);
  exitCode = 1;
}

void ReportWarning(const std::string& message) {
  platform::ErrorWrite("kelvarin: warning: " + message);
}

int ExitCode() {
  return exitCode;
}

std::string Quoted(const std::string& path) {
  return "'" + path + "'";
}

}  // namespace app
