#include "output/settings_tail.h"

#include <algorithm>
#include <cstring>
#include <string_view>
#include <vector>

#include "base/byte_scan.h"
#include "output/input_guard.h"
#include "platform/platform.h"
#include "report/diagnostics.h"
#include "textio/text_file.h"
#include "textio/text_format.h"

namespace output {

namespace {

constexpr std::size_t kBlockSize = std::size_t{1} << 16;
constexpr std::string_view kOptionsMarker = "; IDE Options = ";

// Reads bytes [start, end) of the file into `block`; false when not all of them came.
bool ReadRange(int file, std::int64_t start, std::int64_t end, std::vector<char>& block) {
  const auto count = static_cast<std::size_t>(end - start);
  block.resize(count);
  return textio::ReadAt(file, start, block.data(), count) == static_cast<std::int64_t>(count);
}

// The position of the last zero byte; -1 when there is none (or the file cannot be read).
// The same answer as reading one byte at a time from the end, one block at a time.
std::int64_t FindLastZero(int file, std::int64_t length, std::size_t blockSize) {
  std::vector<char> block;
  for (std::int64_t end = length; end > 0;) {
    const std::int64_t start =
        std::max<std::int64_t>(0, end - static_cast<std::int64_t>(blockSize));
    if (!ReadRange(file, start, end, block)) {
      return -1;
    }
    std::size_t i = block.size();
    while (i >= 8 && base::BytesEqual(base::WordAt(block.data() + i - 8), 0) == 0) {
      i -= 8;  // no zero among these eight
    }
    for (; i > 0; --i) {
      if (block[i - 1] == '\0') {
        return start + static_cast<std::int64_t>(i) - 1;
      }
    }
    end = start;
  }
  return -1;
}

// Note: IDE options footer.
// Current editors keep a file's settings in a comment block at its end that begins with the
// line "; IDE Options = ". The reader drops comments, so that block is carried over raw: the
// last line that begins with the marker and from which on every line is empty or begins with
// ";". Line starts are the start of the file and every byte behind a CR or LF. Walking the
// line starts from the end, the first line that is neither stops the search.
enum class LineVerdict { kGoOn, kStop, kFound };

// `at` points at the line's first byte, with up to the marker's length of bytes behind it
// (`left` of them, fewer at the end of the file).
LineVerdict JudgeLine(const char* at, std::size_t left) {
  if (left == 0 || at[0] == '\r' || at[0] == '\n') {
    return LineVerdict::kGoOn;  // an empty line
  }
  if (at[0] != ';') {
    return LineVerdict::kStop;
  }
  if (left >= kOptionsMarker.size() &&
      std::memcmp(at, kOptionsMarker.data(), kOptionsMarker.size()) == 0) {
    return LineVerdict::kFound;
  }
  return LineVerdict::kGoOn;
}

// The start of the IDE options footer; -1 when there is none.
std::int64_t FindOptionsFooter(int file, std::int64_t length, std::size_t blockSize) {
  const auto markerLength = static_cast<std::int64_t>(kOptionsMarker.size());
  std::vector<char> block;
  for (std::int64_t end = length; end > 0;) {
    const std::int64_t start =
        std::max<std::int64_t>(0, end - static_cast<std::int64_t>(blockSize));
    // The block reaches past `end` by the marker's length, so that a line starting at `end`
    // can be judged.
    const std::int64_t readEnd = std::min(length, end + markerLength);
    if (!ReadRange(file, start, readEnd, block)) {
      return -1;
    }
    auto judgeAt = [&](std::int64_t lineStart) {
      const auto offset = static_cast<std::size_t>(lineStart - start);
      return JudgeLine(block.data() + offset,
                       std::min(block.size() - offset, kOptionsMarker.size()));
    };
    for (std::int64_t p = end - 1; p >= start; --p) {
      const char c = block[static_cast<std::size_t>(p - start)];
      if (c != '\r' && c != '\n') {
        continue;
      }
      const LineVerdict verdict = judgeAt(p + 1);
      if (verdict != LineVerdict::kGoOn) {
        return verdict == LineVerdict::kFound ? p + 1 : -1;
      }
    }
    if (start == 0) {
      return judgeAt(0) == LineVerdict::kFound ? 0 : -1;
    }
    end = start;
  }
  return -1;
}

// Appends bytes [from, length) of the source to the end of the output; false on a short read.
bool AppendFrom(int source, std::int64_t from, std::int64_t length, int output) {
  std::vector<char> block;
  for (std::int64_t at = from; at < length;) {
    const std::int64_t end = std::min(length, at + static_cast<std::int64_t>(kBlockSize));
    if (!ReadRange(source, at, end, block)) {
      return false;
    }
    textio::AppendBytes(output, std::string_view(block.data(), block.size()));
    at = end;
  }
  return true;
}

}  // namespace

std::int64_t FindTailStart(int source, std::int64_t length, textio::TextFormat textFormat,
                           std::size_t blockSize, std::int64_t knownLastZero) {
  const std::int64_t zero =
      knownLastZero == kZeroUnknown ? FindLastZero(source, length, blockSize) : knownLastZero;
  if (zero >= 0) {
    return zero + 1;
  }
  if (textFormat == textio::TextFormat::Utf16Le) {
    return -1;
  }
  return FindOptionsFooter(source, length, blockSize);
}

bool CopySettingsTail(const model::AnalysisModel& model, const std::string& sourcePath,
                      const std::string& outputPath, const std::string& shownAs) {
  const std::string& shown = shownAs.empty() ? outputPath : shownAs;
  if (platform::FileSize(sourcePath) < 1 || !platform::IsRegularFile(sourcePath)) {
    return true;  // missing, a directory, empty or no ordinary file: nothing is opened
  }
  if (IsInputFile(model, sourcePath, outputPath)) {
    return true;  // the writer refused this output and said so
  }
  // An output that is no ordinary file here is one the writer could not create, and it said
  // so; only the failure to open a file that the writer did write is news.
  const bool written = platform::IsRegularFile(outputPath);
  const int output = textio::OpenForUpdate(outputPath);
  if (output == 0) {
    if (written) {
      report::ReportError("cannot open " + report::Quoted(shown) + ": " +
                          platform::LastErrorText());
    }
    return !written;
  }
  const int source = textio::OpenForReading(sourcePath);
  if (source == 0) {
    (void)textio::Close(output);
    return true;  // the reader could not read it either and has said so
  }
  bool ok = true;
  const std::int64_t length = textio::Length(source);
  // The reader saw every zero byte of the main file, unless it read another length.
  const std::int64_t knownLastZero =
      model.mainLength == length && length >= 0 ? model.mainLastZero : kZeroUnknown;
  const std::int64_t start =
      FindTailStart(source, length, model.textFormat, kBlockSize, knownLastZero);
  if (start >= 0 && !AppendFrom(source, start, length, output)) {
    report::ReportError("cannot read " + report::Quoted(sourcePath) + ": " +
                        platform::LastErrorText());
    ok = false;
  }
  (void)textio::Close(source);
  std::string reason;
  if (!textio::Close(output, &reason)) {
    report::ReportError("cannot write " + report::Quoted(shown) + ": " + reason);
    ok = false;
  }
  return ok;
}

}  // namespace output
