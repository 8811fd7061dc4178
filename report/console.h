// The console dialogue: every line of the transcript goes through here, byte for byte.
#pragma once

#include <string_view>

namespace report {

// Writes the text and ends the line with LF alone.
void PrintLine(std::string_view text);
// Writes the text without ending the line.
void Print(std::string_view text);

}  // namespace report
