/*
 * Turns the process command line into the two run parameters, from the raw line the platform keeps
 * or, failing that, from argv.
 */
#include "app/command_line.h"

#include <vector>

#include "platform/platform.h"

namespace app {

Parameters SplitCommandLine(const std::string& line) {
  std::vector<std::string> tokens;
  std::size_t i = 0;
  const std::size_t n = line.size();
  // Stops after three tokens, the program name and two parameters, so the rest of the line is
  // never scanned.
  while (i < n && tokens.size() < 3) {
    if (line[i] == ' ') {
      ++i;
      continue;
    }
    std::size_t begin = i;
    std::size_t end;
    if (line[i] == '"') {
      begin = i + 1;
      end = line.find('"', begin);
      if (end == std::string::npos) {
        end = n;
      }
      // An unclosed quote runs to the line's end. A closed one steps past its closing quote, so ""
      // gives an empty token.
      i = end < n ? end + 1 : n;
    } else {
      end = line.find(' ', begin);
      if (end == std::string::npos) {
        end = n;
      }
      i = end;
    }
    tokens.push_back(line.substr(begin, end - begin));
  }
  Parameters params;
  if (tokens.size() > 1) {
    params.first = tokens[1];
  }
  if (tokens.size() > 2) {
    params.second = tokens[2];
  }
  return params;
}

Parameters ReadParameters(int argc, char** argv) {
  std::string raw;
  if (platform::RawCommandLine(raw)) {
    return SplitCommandLine(raw);
  }
  Parameters params;
  // argv[0] is the program name, just as the first raw token is.
  if (argc > 1 && argv[1]) {
    params.first = argv[1];
  }
  if (argc > 2 && argv[2]) {
    params.second = argv[2];
  }
  return params;
}

}  // namespace app
