/*
 * Both functions copy the view into a std::string for ConsoleWrite, and PrintLine appends a lone
 * LF.
 */
#include "report/console.h"

#include <string>

#include "platform/platform.h"

namespace report {

void PrintLine(std::string_view text) {
  std::string bytes(text);
  bytes.push_back('\n');
  platform::ConsoleWrite(bytes);
}

void Print(std::string_view text) {
  platform::ConsoleWrite(std::string(text));
}

}  // namespace report
