// The two parameters of a run, from a raw command line or from argv.
#pragma once

#include <string>

namespace app {

struct Parameters {
  std::string first;   // the source file; empty when missing
  std::string second;  // the output file; empty when missing
};

// Splits a raw command line: tokens are separated by spaces; the first token (the program's
// own name) is skipped; a token that begins with a double quote runs to the next double quote,
// or to the end of the line, and may hold spaces, its quotes not being part of it. Only two
// parameters are taken; a missing one, or "", is the empty text.
[[nodiscard]] Parameters SplitCommandLine(const std::string& line);

// The parameters of this process: the raw command line where the system keeps one, else argv.
[[nodiscard]] Parameters ReadParameters(int argc, char** argv);

}  // namespace app
