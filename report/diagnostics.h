// Problems are told on standard error, one line each, and remembered for the exit code.
// Nothing else writes to standard error. Control bytes in a message (a line end in a path)
// are shown as \xNN.
#pragma once

#include <cstdint>
#include <string>

namespace report {

// "kelvarin: <message>"; the run ends with exit code 1.
void ReportError(const std::string& message);
// "kelvarin: <message>" about the command line; the exit code is 2.
void ReportUsageError(const std::string& message);
// "kelvarin: warning: <message>"; the exit code is unchanged.
void ReportWarning(const std::string& message);
// "<file>:<line>: warning: <message>", the form editors and IDEs jump to, for a problem at a
// place in a source; "<file>: warning: <message>" when the line is not known (0). The exit
// code is unchanged.
void ReportWarningAt(const std::string& file, std::int64_t line, const std::string& message);
// 0, 1 once an error was reported, 2 after an error on the command line.
[[nodiscard]] int ExitCode();

// "'path': reason", the usual way of naming a file and what went wrong with it.
[[nodiscard]] std::string Quoted(const std::string& path);

}  // namespace report
