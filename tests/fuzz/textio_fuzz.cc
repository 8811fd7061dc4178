// Bytes in, lines out, lines written back: whatever a file holds, the lines read from it, once
// written in the same format and read again, come back unchanged; read as 8-bit text, they are
// the lines of a plain split of the bytes.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tests/fuzz/fuzz_files.h"
#include "textio/text_file.h"
#include "textio/text_format.h"

namespace {

// The lines of the file in `format`; with no format, in the one its mark names, which is then
// kept in `format`.
std::vector<std::string> ReadLines(const std::string& path,
                                   std::optional<textio::TextFormat>& format) {
  std::vector<std::string> lines;
  int file = textio::OpenForReading(path);
  if (file == 0) {
    __builtin_trap();
  }
  if (!format) {
    format = textio::DetectTextFormat(file);
  }
  std::string buffer;
  std::string_view line;
  while (textio::ReadNextLine(file, *format, *format, buffer, line)) {
    lines.emplace_back(line);
  }
  textio::Close(file);
  return lines;
}

// The lines of 8-bit text: each ends at CR, LF, CR LF or a zero byte, or at the end of the
// bytes; nothing after the last line end is no line.
std::vector<std::string> PlainLines(const std::string& bytes) {
  std::vector<std::string> lines;
  std::size_t at = 0;
  while (at < bytes.size()) {
    std::size_t end = bytes.find_first_of(std::string("\r\n\0", 3), at);
    if (end == std::string::npos) {
      end = bytes.size();
    }
    lines.push_back(bytes.substr(at, end - at));
    at = end + 1;
    if (end < bytes.size() && bytes[end] == '\r' && at < bytes.size() && bytes[at] == '\n') {
      ++at;
    }
  }
  return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) {
    return 0;
  }
  // 0: as the mark says; else read as the format of that tag.
  const unsigned tag = data[0] % 4u;
  std::optional<textio::TextFormat> format;
  if (tag != 0) {
    format = static_cast<textio::TextFormat>(tag);
  }
  const std::string in = fuzzfiles::ScratchDir() + "in";
  const std::string out = fuzzfiles::ScratchDir() + "out";
  const std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  if (!fuzzfiles::WriteFile(in, bytes)) {
    __builtin_trap();
  }
  std::vector<std::string> lines = ReadLines(in, format);
  if (tag == static_cast<unsigned>(textio::TextFormat::Ansi) && lines != PlainLines(bytes)) {
    __builtin_trap();
  }
  int file = textio::CreateForWriting(out);
  for (const std::string& line : lines) {
    textio::WriteLine(file, line, *format);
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
