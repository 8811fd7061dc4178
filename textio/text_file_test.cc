#include "textio/text_file.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "platform/platform.h"
#include "tests/support/temp_dir.h"
#include "textio/codec.h"
#include "textio/text_format.h"

namespace textio {
namespace {

struct ReadResult {
  TextFormat format = TextFormat::Ansi;
  std::vector<std::string> lines;
};

// The lines of a file, held for `output`, or for the file's own format when none is given.
ReadResult ReadAll(const std::string& path, std::optional<TextFormat> output = std::nullopt) {
  ReadResult result;
  int file = OpenForReading(path);
  EXPECT_NE(0, file);
  result.format = DetectTextFormat(file);
  std::string buffer;
  std::string_view line;
  while (ReadNextLine(file, result.format, output.value_or(result.format), buffer, line)) {
    result.lines.emplace_back(line);
  }
  EXPECT_TRUE(Close(file));
  return result;
}

using Lines = std::vector<std::string>;

// Line ends, marks and units, with the lines held as ANSI text.
TEST(ReadNextLine, LineEndsMarksAndUnits) {
  struct Case {
    const char* name;
    std::string bytes;
    TextFormat format;
    Lines lines;
  };
  const Case cases[] = {
      {"empty file", "", TextFormat::Ansi, {}},
      {"one byte", "a", TextFormat::Ansi, {"a"}},
      {"CR CR LF", "a\r\r\nb", TextFormat::Ansi, {"a", "", "b"}},
      {"LF CR", "a\n\rb", TextFormat::Ansi, {"a", "", "b"}},
      {"zero byte ends a line", std::string("a\0b", 3), TextFormat::Ansi, {"a", "b"}},
      {"zero byte at the end", std::string("a\0", 2), TextFormat::Ansi, {"a"}},
      {"no line end at the end", "a\nb", TextFormat::Ansi, {"a", "b"}},
      {"ends in CR LF", "a\r\n", TextFormat::Ansi, {"a"}},
      {"ends in a lone CR", "a\r", TextFormat::Ansi, {"a"}},
      {"only a UTF-8 mark", "\xEF\xBB\xBF", TextFormat::Utf8, {}},
      {"UTF-8 with mark",
       "\xEF\xBB\xBF\xC3\xA9t\xC3\xA9\r\n\xE2\x82\xAC!",
       TextFormat::Utf8,
       {"\xE9t\xE9", "?!"}},
      {"no mark reads bytes", "\xC3\xA9", TextFormat::Ansi, {"\xC3\xA9"}},
      {"UTF-16LE",
       std::string("\xFF\xFE"
                   "a\0\xE9\0\r\0\n\0b\0",
                   12),
       TextFormat::Utf16Le,
       {"a\xE9", "b"}},
      {"UTF-16LE CR then other unit",
       std::string("\xFF\xFE"
                   "a\0\r\0b\0",
                   8),
       TextFormat::Utf16Le,
       {"a", "b"}},
      {"UTF-16LE odd length drops the last byte",
       std::string("\xFF\xFE"
                   "a\0b",
                   5),
       TextFormat::Utf16Le,
       {"a"}},
      {"UTF-16LE lone byte behind the last line end",
       std::string("\xFF\xFE"
                   "a\0\n\0x",
                   7),
       TextFormat::Utf16Le,
       {"a", ""}},
      {"UTF-16LE zero unit",
       std::string("\xFF\xFE"
                   "a\0\0\0b\0",
                   8),
       TextFormat::Utf16Le,
       {"a", "b"}},
      {"UTF-32LE mark wins",
       std::string("\xFF\xFE\0\0"
                   "ab",
                   6),
       TextFormat::Utf32Le,
       {"ab"}},
      {"UTF-16BE read bytewise",
       std::string("\xFE\xFF\0a\0b", 6),
       TextFormat::Utf16Be,
       {"", "a", "b"}},
      {"UTF-32BE mark",
       std::string("\0\0\xFE\xFF"
                   "x",
                   5),
       TextFormat::Utf32Be,
       {"x"}},
  };
  testsupport::TempDir dir;
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ReadResult got = ReadAll(dir.Write("f" + std::to_string(n++), c.bytes), TextFormat::Ansi);
    EXPECT_EQ(c.format, got.format);
    EXPECT_EQ(c.lines, got.lines);
  }
}

TEST(ReadNextLine, LinesLongerThanTheBlockAndEndsOnItsEdge) {
  testsupport::TempDir dir;
  std::string first(kBlockSize - 1, 'x');  // its CR ends the block, its LF begins the next
  std::string second(2 * kBlockSize + 10, 'y');
  std::string bytes = first + "\r\n" + second + "\r\n";
  EXPECT_EQ((Lines{first, second}), ReadAll(dir.Write("ansi", bytes)).lines);
  std::string wide("\xFF\xFE", 2);  // the mark shifts every unit off the block's edge by 2
  const std::size_t units = kBlockSize / 2 + 1000;
  for (std::size_t i = 0; i < units; ++i) {
    wide.append("z\0", 2);
  }
  wide.append("\r\0\n\0q\0", 6);
  EXPECT_EQ((Lines{std::string(units, 'z'), "q"}), ReadAll(dir.Write("wide", wide)).lines);
}

// Random lines of every length up to a few windows, ended by every kind of line end and
// holding bytes of 0x80 or above here and there, across several blocks: read as ANSI they
// are split as a plain walk over the bytes splits them; read as UTF-8 each line is decoded
// whole, as DecodeUtf8To decodes it into ANSI text and as CleanUtf8To keeps it as UTF-8.
TEST(ReadNextLine, RandomLinesSplitAsAPlainWalkSplitsThem) {
  testsupport::TempDir dir;
  std::mt19937 random(7);
  const std::string ends[] = {"\r\n", "\n", "\r", std::string(1, '\0')};
  std::string bytes;
  Lines expected;
  while (bytes.size() < 3 * kBlockSize) {
    std::string line;
    const std::size_t length = random() % 3 == 0 ? random() % 300 : random() % 40;
    for (std::size_t i = 0; i < length; ++i) {
      const std::size_t pick = random() % 50;
      line += pick == 0   ? "\xC3\xA9"
              : pick == 1 ? "\xE9"
                          : std::string(1, static_cast<char>('a' + pick % 26));
    }
    // A CR in front of an empty line's LF would end one line, not two.
    const bool afterCr = !bytes.empty() && bytes.back() == '\r';
    bytes += line;
    bytes += ends[afterCr && line.empty() ? 2 + random() % 2 : random() % 4];
    expected.push_back(line);
  }
  const std::string ansiPath = dir.Write("ansi", bytes);
  EXPECT_EQ(expected, ReadAll(ansiPath).lines);
  Lines widened;
  for (const std::string& line : expected) {
    EncodeUtf8(line, widened.emplace_back());
  }
  EXPECT_EQ(widened, ReadAll(ansiPath, TextFormat::Utf8).lines);
  Lines decoded;
  for (const std::string& line : expected) {
    decoded.push_back(line);
    decoded.back().resize(DecodeUtf8To(line.data(), line.size(), decoded.back().data()));
  }
  const std::string utf8Path = dir.Write("utf8", "\xEF\xBB\xBF" + bytes);
  const ReadResult utf8 = ReadAll(utf8Path, TextFormat::Ansi);
  EXPECT_EQ(TextFormat::Utf8, utf8.format);
  EXPECT_EQ(decoded, utf8.lines);
  Lines kept;
  for (std::string line : expected) {
    line.resize(CleanUtf8To(line.data(), line.size(), line.data()));
    kept.push_back(line);
  }
  EXPECT_EQ(kept, ReadAll(utf8Path).lines);
}

// Each line's start is the offset of its first byte, behind CR LF and zero line ends alike;
// skipping to a line's start reads on from there, and the last zero byte is the later of the
// one passed over and those read.
TEST(ReadNextLine, StartsOfLinesAndSkippingTo) {
  testsupport::TempDir dir;
  const std::string path = dir.Write("f", std::string("ab\r\ncd\0ef\ngh", 12));
  int file = OpenForReading(path);
  ASSERT_NE(0, file);
  std::string buffer;
  std::string_view line;
  std::vector<std::int64_t> starts;
  std::int64_t start = -1;
  while (ReadNextLine(file, TextFormat::Ansi, TextFormat::Ansi, buffer, line, &start)) {
    starts.push_back(start);
  }
  EXPECT_EQ((std::vector<std::int64_t>{0, 4, 7, 10}), starts);
  EXPECT_EQ(6, ProgressOf(file).lastZero);
  EXPECT_EQ(12, ProgressOf(file).position);
  ASSERT_TRUE(SkipTo(file, 7, 2));
  ASSERT_TRUE(ReadNextLine(file, TextFormat::Ansi, TextFormat::Ansi, buffer, line));
  EXPECT_EQ("ef", line);
  EXPECT_EQ(6, ProgressOf(file).lastZero);
  // The line behind an offset begins behind its line end, a CR LF taken whole; a line end must
  // stand within the bytes looked at, with the byte behind it.
  const std::pair<std::int64_t, std::size_t> asked[] = {{0, 16},  {2, 16}, {3, 16}, {5, 16},
                                                        {10, 16}, {0, 2},  {0, 3}};
  std::vector<std::int64_t> next;
  for (const auto& [offset, within] : asked) {
    next.push_back(NextLineStart(file, offset, within));
  }
  EXPECT_EQ((std::vector<std::int64_t>{4, 4, 4, 7, -1, -1, -1}), next);
  ASSERT_TRUE(SkipTo(file, 10, 9));
  ASSERT_TRUE(ReadNextLine(file, TextFormat::Ansi, TextFormat::Ansi, buffer, line));
  EXPECT_EQ("gh", line);
  EXPECT_EQ(9, ProgressOf(file).lastZero);
  EXPECT_TRUE(Close(file));
}

// A line end far behind the offset is found block after block, a CR LF that straddles two
// blocks taken whole; the bytes looked at stay within the bound.
TEST(NextLineStart, LooksAcrossBlocks) {
  testsupport::TempDir dir;
  const std::size_t b = kBlockSize;
  struct Case {
    std::string bytes;
    std::int64_t offset;
    std::size_t within;
    std::int64_t want;
  };
  const Case cases[] = {
      {std::string(3 * b + 5, 'x') + "\n" + "y", 0, 8 * b, static_cast<std::int64_t>(3 * b + 6)},
      {std::string(b - 1, 'x') + "\r\n" + "y", 0, 8 * b, static_cast<std::int64_t>(b + 1)},
      {std::string(b - 1, 'x') + "\r\n" + "y", 0, b, -1},
      {std::string(b - 1, 'x') + "\r\n" + "y", 0, b + 1, static_cast<std::int64_t>(b + 1)},
      {std::string(2 * b, 'x') + "\ry", 7, 2 * b - 5, static_cast<std::int64_t>(2 * b + 1)},
      {std::string(2 * b, 'x') + "\ry", 7, 2 * b - 6, -1},
      {std::string(5 * b, 'x') + "\n", 0, 8 * b, -1},  // the last byte, with none behind it
      {std::string(5 * b, 'x'), 0, 8 * b, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.bytes.size()) + " from " + std::to_string(c.offset) + " within " +
                 std::to_string(c.within));
    int file = OpenForReading(dir.Write("f", c.bytes));
    ASSERT_NE(0, file);
    EXPECT_EQ(c.want, NextLineStart(file, c.offset, c.within));
    EXPECT_TRUE(Close(file));
  }
}

// `count` plain letters, from the `first` one on, so that a byte out of place shows.
std::string Letters(std::size_t count, std::size_t first = 0) {
  std::string text;
  for (std::size_t i = 0; i < count; ++i) {
    text += static_cast<char>('a' + (first + i) % 26);
  }
  return text;
}

// The lines as a file in the format, each ending in CR LF, mark first. The text may hold
// plain letters and E9 (U+00E9 in UTF-16, as the ANSI code page has it).
std::string Encoded(const Lines& lines, TextFormat format) {
  const bool wide = format == TextFormat::Utf16Le;
  std::string bytes = wide ? "\xFF\xFE" : "\xEF\xBB\xBF";
  for (const std::string& line : lines) {
    for (char c : line + "\r\n") {
      if (wide) {
        bytes += std::string{c, '\0'};
      } else if (c == '\xE9') {
        bytes += "\xC3\xA9";
      } else {
        bytes += c;
      }
    }
  }
  return bytes;
}

// Lines of UTF-8 and UTF-16 whose line ends and non-plain characters stand at the block's
// first edge (the mark comes first), read in place, spilled or converted whole; and lines of
// many lengths, each with an E9 somewhere, written one after the other across many edges.
// Each case is read from its file as ANSI text and as UTF-8 text, which is written back to
// the same bytes.
TEST(ReadNextLine, UnicodeLinesAtBlockEdges) {
  struct Case {
    const char* name;
    TextFormat format;
    Lines lines;
  };
  const std::size_t n = kBlockSize;
  const std::string e = "\xE9";
  Lines manyLengths;
  for (std::size_t length = 0; length < 80; ++length) {
    manyLengths.push_back(Letters(length, length) + e + Letters(length % 17));
  }
  const TextFormat utf8 = TextFormat::Utf8;
  const TextFormat utf16 = TextFormat::Utf16Le;
  const Case cases[] = {
      // UTF-8, after a mark of 3 bytes.
      {"UTF-8 CR ends the block", utf8, {Letters(n - 4), Letters(3)}},
      {"UTF-8 CR ends the block, E9 in front", utf8, {Letters(n - 7) + e + "x", e}},
      {"UTF-8 E9 split by the block's end", utf8, {Letters(n - 4) + e + Letters(5), "z"}},
      {"UTF-8 longer than two blocks", utf8, {Letters(10) + e + Letters(2 * n) + e, e}},
      {"UTF-8 many lengths", utf8, manyLengths},
      // UTF-16, after a mark of 2 bytes.
      {"UTF-16 CR ends the block", utf16, {Letters(n / 2 - 2), Letters(3)}},
      {"UTF-16 CR ends the block, E9 in front", utf16, {Letters(n / 2 - 3) + e, Letters(3)}},
      {"UTF-16 plain units fill the block", utf16, {Letters(n / 2 - 1), Letters(3)}},
      {"UTF-16 E9 ends the block", utf16, {Letters(n / 2 - 2) + e + Letters(3), "z"}},
      {"UTF-16 E9 begins the next block", utf16, {Letters(n / 2 - 1) + e + Letters(3), "z"}},
      {"UTF-16 plain units then E9", utf16, {Letters(20) + e, Letters(9) + e, e}},
      {"UTF-16 plain units over the edge then E9", utf16, {Letters(n + 5) + e, Letters(3)}},
      {"UTF-16 many lengths", utf16, manyLengths},
  };
  testsupport::TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string bytes = Encoded(c.lines, c.format);
    const std::string path = dir.Write("in", bytes);
    ReadResult got = ReadAll(path, TextFormat::Ansi);
    EXPECT_EQ(c.format, got.format);
    EXPECT_EQ(c.lines, got.lines);
    Lines held;
    for (const std::string& line : c.lines) {
      EncodeUtf8(line, held.emplace_back());
    }
    EXPECT_EQ(held, ReadAll(path).lines);
    const int file = CreateForWriting(dir.path() + "out");
    ASSERT_NE(0, file);
    for (const std::string& line : held) {
      WriteLine(file, line, c.format);
    }
    EXPECT_TRUE(Close(file));
    EXPECT_EQ(bytes.substr(c.format == utf8 ? 3 : 2), dir.Read("out"));
  }
}

// UTF-16 units that end a line or are not plain, standing inside a lane of eight units, and
// a lone byte after the last unit of such lines.
TEST(ReadNextLine, Utf16UnitsThatStopAPlainRun) {
  struct Case {
    const char* name;
    std::string units;  // after the mark
    Lines lines;
  };
  const auto wide = [](const std::string& text) {
    std::string units;
    for (char c : text) {
      units += std::string{c, '\0'};
    }
    return units;
  };
  const std::string zero(2, '\0');
  const Case cases[] = {
      {"zero unit", wide(Letters(11)) + zero + wide(Letters(20)), {Letters(11), Letters(20)}},
      {"CR then another unit",
       wide(Letters(9) + "\r" + Letters(18) + "\n"),
       {Letters(9), Letters(18)}},
      // Two Thai letters the code page lacks, with the low byte of LF and of CR.
      {"unit 0E0A is not a line end nor plain",
       wide(Letters(10)) + "\x0A\x0E" + wide(Letters(5)),
       {Letters(10) + "?" + Letters(5)}},
      {"unit 0E0D is not CR", wide(Letters(3)) + "\r\x0E" + wide("b"), {Letters(3) + "?b"}},
      {"lone byte after plain units", wide(Letters(20)) + "x", {Letters(20)}},
      {"lone byte after E9", wide(Letters(20) + "\xE9") + "x", {Letters(20) + "\xE9"}},
  };
  testsupport::TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ReadResult got = ReadAll(dir.Write("in", "\xFF\xFE" + c.units), TextFormat::Ansi);
    EXPECT_EQ(TextFormat::Utf16Le, got.format);
    EXPECT_EQ(c.lines, got.lines);
  }
}

// Each source's lines held for each output: UTF-8 as it is, with "?" for a piece that cannot
// be read; UTF-16 converted directly; the bytes of an 8-bit source as the output shows them.
TEST(ReadNextLine, HoldsEachSourceForItsOutput) {
  struct Case {
    const char* name;
    std::string bytes;
    TextFormat output;
    Lines lines;
  };
  const TextFormat utf8 = TextFormat::Utf8;
  const TextFormat utf16 = TextFormat::Utf16Le;
  const TextFormat ansi = TextFormat::Ansi;
  const std::string mark8 = "\xEF\xBB\xBF";
  const std::string mark16 = "\xFF\xFE";
  const Case cases[] = {
      {"UTF-8 beyond U+00FF passes",
       mark8 + "/\xE2\x9D\xA4x1 \xC3\xA9\xF0\x9F\x98\x80\r\n\xE2\x94\x80",
       utf8,
       {"/\xE2\x9D\xA4x1 \xC3\xA9\xF0\x9F\x98\x80", "\xE2\x94\x80"}},
      {"UTF-8 for UTF-16 output alike", mark8 + "\xE2\x82\xAC", utf16, {"\xE2\x82\xAC"}},
      {"UTF-8 pieces that cannot be read",
       mark8 + "a\x80"
               "b\xE2\x82 \xED\xA0\x80 \xF4\x90\x80\x80 \xC3",
       utf8,
       {"a?b? ? ? ?"}},
      {"UTF-8 overlong forms shortest", mark8 + "\xC1\x81\xE0\x83\xA9", utf8, {"A\xC3\xA9"}},
      {"UTF-8 overlong zero ends the text", mark8 + "ab\xC0\x80" + "cd", utf8, {"ab"}},
      {"UTF-8 into ANSI text", mark8 + "\xC3\xA9\xE2\x82\xAC", ansi, {"\xE9?"}},
      {"UTF-16 directly",
       mark16 + std::string("\xE9\0\xAC\x20\x3D\xD8\x00\xDE\r\0\n\0\x00\x25", 14),
       utf8,
       {"\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", "\xE2\x94\x80"}},
      {"UTF-16 lone surrogates",
       mark16 + std::string("\x3D\xD8x\0\x00\xDE\x3D\xD8", 8),
       utf16,
       {"?x??"}},
      {"UTF-16 into ANSI text",
       mark16 + std::string("\xE9\0\xAC\x20\x42\x04", 6),
       ansi,
       {"\xE9\x80?"}},
      {"8-bit bytes as UTF-8 shows them",
       "\xE9\x80 plain\r\nplain",
       utf8,
       {"\xC3\xA9\xC2\x80 plain", "plain"}},
      {"8-bit bytes as UTF-16 shows them", "\xE9\x80", utf16, {"\xC3\xA9\xE2\x82\xAC"}},
      {"8-bit bytes into ANSI text", "\xE9\x80", ansi, {"\xE9\x80"}},
  };
  testsupport::TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.lines, ReadAll(dir.Write("in", c.bytes), c.output).lines);
  }
}

// Text held as UTF-8 goes to UTF-8 as it is and to UTF-16 converted; ANSI text goes to every
// other format as its bytes.
TEST(WriteLine, EncodesTextAndLineEnd) {
  struct Case {
    const char* name;
    std::string text;
    TextFormat format;
    std::string bytes;
  };
  const Case cases[] = {
      {"UTF-8 as it is", "\xC3\xA9\xE2\x82\xAC", TextFormat::Utf8, "\xC3\xA9\xE2\x82\xAC\r\n"},
      {"UTF-16LE", "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", TextFormat::Utf16Le,
       std::string("\xE9\0\xAC\x20\x3D\xD8\x00\xDE\r\0\n\0", 12)},
      {"UTF-16LE from a piece that cannot be read", "a\xE9", TextFormat::Utf16Le,
       std::string("a\0?\0\r\0\n\0", 8)},
      {"ANSI", "\xE9", TextFormat::Ansi, "\xE9\r\n"},
      {"other tags write bytes", "\xE9", TextFormat::Utf32Be, "\xE9\r\n"},
      {"empty UTF-16LE", "", TextFormat::Utf16Le, std::string("\r\0\n\0", 4)},
      {"empty UTF-8", "", TextFormat::Utf8, "\r\n"},
  };
  testsupport::TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string path = dir.path() + "out";
    int file = CreateForWriting(path);
    ASSERT_NE(0, file);
    WriteLine(file, c.text, c.format);
    EXPECT_TRUE(Close(file));
    EXPECT_EQ(c.bytes, dir.Read("out"));
  }
}

TEST(WriteLine, ManyLinesAndAnEmptiedFile) {
  testsupport::TempDir dir;
  std::string path = dir.Write("out", std::string(100000, 'o'));
  int file = CreateForWriting(path);
  ASSERT_NE(0, file);
  std::string want;
  for (int i = 0; i < 3000; ++i) {
    std::string text(static_cast<std::size_t>(i % 7), 'a');
    WriteLine(file, text, TextFormat::Ansi);
    want += text + "\r\n";
  }
  WriteLine(file, std::string(9000, 'b'), TextFormat::Ansi);
  want += std::string(9000, 'b') + "\r\n";
  EXPECT_TRUE(Close(file));
  EXPECT_EQ(want, dir.Read("out"));
  // Read back, output written as UTF-16LE has no mark and reads as bytes.
  file = CreateForWriting(path);
  WriteLine(file, "x", TextFormat::Utf16Le);
  EXPECT_TRUE(Close(file));
  EXPECT_EQ(TextFormat::Ansi, ReadAll(path).format);
}

// Lines handed over already ended write what the same lines written one by one write, in
// every format, in pieces of any size among single lines, with lines that straddle blocks,
// lines longer than a block and lines with bytes from 0x80 on.
TEST(WriteText, WritesWhatLineByLineWrites) {
  std::vector<std::string> texts;
  for (int i = 0; i < 2000; ++i) {
    texts.push_back(std::string(static_cast<std::size_t>(i % 13), static_cast<char>('a' + i % 26)));
  }
  texts.push_back(std::string(5000, 'L'));
  texts.push_back("caf\xE9");
  texts.push_back(std::string(70000, 'M'));
  texts.push_back("\xFF\x80 end");
  testsupport::TempDir dir;
  for (TextFormat format : {TextFormat::Ansi, TextFormat::Utf8, TextFormat::Utf16Le}) {
    SCOPED_TRACE(static_cast<int>(format));
    int file = CreateForWriting(dir.path() + "one");
    for (const std::string& text : texts) {
      WriteLine(file, text, format);
    }
    EXPECT_TRUE(Close(file));
    file = CreateForWriting(dir.path() + "joined");
    std::string lines;
    for (std::size_t i = 0; i < texts.size(); ++i) {
      if (i % 700 == 5) {
        WriteText(file, lines, format);
        WriteText(file, "", format);
        WriteLine(file, texts[i], format);
        lines.clear();
        continue;
      }
      lines += texts[i] + "\r\n";
    }
    WriteText(file, lines, format);
    EXPECT_TRUE(Close(file));
    EXPECT_LT(90000u, dir.Read("one").size());
    EXPECT_EQ(dir.Read("one"), dir.Read("joined"));
  }
}

// The close handler closes the files while a read may be under way on another thread, which
// takes no lock: the read finds its file closed and ends, its state still there for it.
TEST(CloseAll, LeavesAReadUnderWayItsState) {
  testsupport::TempDir dir;
  std::string bytes;
  for (int i = 0; i < 200000; ++i) {
    bytes += "line " + std::to_string(i) + "\r\n";
  }
  const int file = OpenForReading(dir.Write("f", bytes));
  ASSERT_NE(0, file);
  std::atomic<int> lines{0};
  const auto read = [&lines, file] {
    std::string buffer;
    std::string_view line;
    while (ReadNextLine(file, TextFormat::Ansi, TextFormat::Ansi, buffer, line)) {
      lines.fetch_add(1, std::memory_order_relaxed);
    }
  };
  const auto close = [&lines] {
    while (lines.load(std::memory_order_relaxed) < 1000) {
    }
    platform::LockFiles();
    CloseAll();
    platform::UnlockFiles();
  };
  ASSERT_TRUE(platform::TryRunSideBySide(read, close));
  // The close handler may follow the end of main: the files are not closed again, which would
  // close whatever the system handed out since under the same number.
  const int other = platform::OpenForReading(dir.Write("g", "more"));
  ASSERT_NE(0, other);
  close();
  char got[4];
  EXPECT_EQ(4, platform::ReadBlock(other, got, sizeof got));
  EXPECT_TRUE(platform::CloseFile(other));
  EXPECT_FALSE(Close(file));  // its handle was closed already; this lets the state go
}

TEST(TextFile, OpenFailuresGiveNoFile) {
  testsupport::TempDir dir;
  EXPECT_EQ(0, OpenForReading(dir.path() + "missing"));
  EXPECT_EQ(0, CreateForWriting(dir.path() + "no/such/folder/out"));
}

}  // namespace
}  // namespace textio
