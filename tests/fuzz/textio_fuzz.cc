// Bytes in, lines out, lines written back: whatever a file holds, the lines read from it, once
// written in the same format and read again, come back unchanged.
#include <cstdint>
#include <string>
#include <vector>

#include "tests/fuzz/fuzz_files.h"
#include "textio/codec.h"
#include "textio/text_file.h"

namespace {

// The lines of the file in `format`; with `format` 0, in the format its mark names.
std::vector<std::string> ReadLines(const std::string& path, int& format) {
  std::vector<std::string> lines;
  int file = textio::OpenForReading(path);
  if (file == 0) {
    __builtin_trap();
  }
  if (format == 0) {
    format = textio::DetectTextFormat(file);
  }
  std::string line;
  while (!textio::AtEnd(file)) {
    textio::ReadLine(file, format, line);
    lines.push_back(line);
  }
  textio::Close(file);
  return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) {
    return 0;
  }
  int format = data[0] % 4;  // 0: as the mark says; else read as that tag
  const std::string in = fuzzfiles::ScratchDir() + "in";
  const std::string out = fuzzfiles::ScratchDir() + "out";
  fuzzfiles::WriteFile(in, std::string(reinterpret_cast<const char*>(data) + 1, size - 1));
  std::vector<std::string> lines = ReadLines(in, format);
  int file = textio::CreateForWriting(out);
  for (const std::string& line : lines) {
    textio::WriteLine(file, line, format);
  }
  if (!textio::Close(file)) {
    __builtin_trap();
  }
  // Overlong UTF-8 forms of CR and LF are read for their value, so such a line holds a line
  // end of its own and is read back as two.
  for (const std::string& line : lines) {
    if (line.find_first_of("\r\n") != std::string::npos) {
      return 0;
    }
  }
  std::vector<std::string> again = ReadLines(out, format);
  if (again != lines) {
    __builtin_trap();
  }
  return 0;
}
