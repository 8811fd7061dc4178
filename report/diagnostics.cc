#include "report/diagnostics.h"

#include "platform/platform.h"

namespace report {

namespace {

int exitCode = 0;

// Note: one line per problem. A path can hold any byte but the zero byte: a file named on
// Linux may hold a line end, and a UTF-8 source can spell one inside an include path with an
// overlong form. Control bytes but the tab are shown as \xNN, so each problem stays one line.
std::string OneLine(const std::string& message) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string line;
  line.reserve(message.size());
  for (char c : message) {
    const auto b = static_cast<unsigned char>(c);
    if ((b < 0x20 && c != '\t') || b == 0x7F) {
      line += "\\x";
      line += kHex[b >> 4];
      line += kHex[b & 0xF];
    } else {
      line += c;
    }
  }
  return line;
}

}  // namespace

void ReportError(const std::string& message) {
  platform::ErrorWrite("kelvarin: " + OneLine(message));
  exitCode = 1;
}

void ReportUsageError(const std::string& message) {
  platform::ErrorWrite("kelvarin: " + OneLine(message));
  exitCode = 2;
}

void ReportWarning(const std::string& message) {
  platform::ErrorWrite("kelvarin: warning: " + OneLine(message));
}

void ReportWarningAt(const std::string& file, std::int64_t line, const std::string& message) {
  const std::string place = line > 0 ? file + ":" + std::to_string(line) : file;
  platform::ErrorWrite(OneLine(place + ": warning: " + message));
}

int ExitCode() {
  return exitCode;
}

std::string Quoted(const std::string& path) {
  return "'" + path + "'";
}

}  // namespace report
