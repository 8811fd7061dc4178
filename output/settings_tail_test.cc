/*
 * Tests where a source's settings tail begins and how that tail is copied onto an output.
 * FindTailStart is checked against ReferenceTailStart, a slow restatement of the rules on a
 * string. It runs over fixed cases and random files, with several block sizes, and both with and
 * without being told the last zero byte's offset. CopySettingsTail is checked on real files in a
 * temporary directory: what it appends, that the source stays unchanged, that outputs are left
 * alone when the source is unusable or the output is an input file, and that a failed write is
 * reported on stderr.
 */
#include "output/settings_tail.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "tests/support/temp_dir.h"
#include "textio/text_file.h"
#include "textio/text_format.h"

namespace output {
namespace {

using textio::TextFormat;

// A std::string, so that cases can be built by concatenation.
const std::string kMarker = "; IDE Options = ";

// The rules spelled out on a string: the byte behind the last zero byte, found one byte at a
// time from the end; without a zero byte (and not UTF-16LE), the last line that begins with
// the marker and from which on every line is empty or begins with ";".
std::int64_t ReferenceTailStart(const std::string& bytes, TextFormat format) {
  // The first zero byte met from the end is the last one; the tail begins one byte behind it, so a
  // file ending in a zero byte gives its own length, as in "last byte zero" (4).
  for (std::size_t pos = bytes.size(); pos > 0; --pos) {
    if (bytes[pos - 1] == '\0') {
      return static_cast<std::int64_t>(pos);
    }
  }
  // Checked only after the zero search, so a UTF-16LE file still gets its zero-byte tail.
  if (format == TextFormat::Utf16Le) {
    return -1;
  }
  // Line starts are 0 and every byte behind a CR or LF, so CR LF yields an empty line between the
  // two; an empty line never disqualifies a footer.
  std::vector<std::size_t> lineStarts{0};
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] == '\r' || bytes[i] == '\n') {
      lineStarts.push_back(i + 1);
    }
  }
  // The line's text up to, not including, its first CR or LF, or to the end of the bytes when none
  // follows.
  auto lineAt = [&bytes](std::size_t start) {
    std::size_t end = bytes.find_first_of("\r\n", start);
    return bytes.substr(start, end == std::string::npos ? std::string::npos : end - start);
  };
  std::int64_t found = -1;
  // Candidates come in ascending order and each one that qualifies overwrites `found`, so the last
  // qualifying marker line wins, as in "the last of two footers".
  for (std::size_t candidate : lineStarts) {
    if (lineAt(candidate).rfind(kMarker, 0) != 0) {
      continue;
    }
    bool commentsOnly = true;
    for (std::size_t start : lineStarts) {
      const std::string line = lineAt(start);
      // Only lines from the candidate on count; a line beginning with a space, such as " ; x",
      // disqualifies it.
      if (start >= candidate && !line.empty() && line[0] != ';') {
        commentsOnly = false;
      }
    }
    if (commentsOnly) {
      found = static_cast<std::int64_t>(candidate);
    }
  }
  return found;
}

// Writes the bytes to a file and asks FindTailStart twice, once searching for the last zero byte
// itself and once given its offset from rfind (-1 when there is none); both answers must agree.
std::int64_t TailStartOf(const testsupport::TempDir& dir, const std::string& bytes,
                         TextFormat format, std::size_t blockSize) {
  const int file = textio::OpenForReading(dir.Write("source.pb", bytes));
  EXPECT_NE(0, file);
  const auto length = static_cast<std::int64_t>(bytes.size());
  const std::int64_t start = FindTailStart(file, length, format, blockSize);
  // Told where the last zero byte is, it finds the same start.
  const std::size_t zero = bytes.rfind('\0');
  EXPECT_EQ(start, FindTailStart(file, length, format, blockSize,
                                 zero == std::string::npos ? -1 : static_cast<std::int64_t>(zero)));
  (void)textio::Close(file);
  return start;
}

// Sizes below the marker's 16 bytes split a line start from its marker bytes, and the 16/17 pair
// lands marker ends on block borders; 4096 holds every test file in one block.
const std::size_t kBlockSizes[] = {1, 2, 3, 7, 16, 17, 4096};

TEST(FindTailStart, Cases) {
  struct Case {
    const char* name;
    std::string bytes;
    TextFormat format;
    std::int64_t want;
  };
  // `code` is 9 bytes, so a footer directly behind it starts at 9.
  const std::string footer = kMarker + "PB\r\n; Folding = -\r\n; EnableXP\r\n";
  const std::string code = "Debug 1\r\n";
  const Case cases[] = {
      {"empty", "", TextFormat::Ansi, -1},
      {"no zero byte, no footer", code, TextFormat::Ansi, -1},
      {"tail behind a zero byte", std::string("ab\0tail", 7), TextFormat::Ansi, 3},
      {"several zero bytes", std::string("a\0b\0\0tail", 9), TextFormat::Ansi, 5},
      {"last byte zero", std::string("abc\0", 4), TextFormat::Ansi, 4},
      {"a single zero byte", std::string("\0", 1), TextFormat::Ansi, 1},
      {"a zero byte wins over a footer", std::string("a\0", 2) + code + footer, TextFormat::Ansi,
       2},
      {"footer", code + footer, TextFormat::Utf8, 9},
      {"footer at the start of the file", footer, TextFormat::Ansi, 0},
      {"footer with LF only and no last line end", "x\n" + kMarker + "a\n;b", TextFormat::Ansi, 2},
      {"footer after a lone CR", "x\r" + kMarker + "a", TextFormat::Ansi, 2},
      {"empty lines behind the footer", code + footer + "\r\n\r\n", TextFormat::Ansi, 9},
      {"the last of two footers", code + footer + footer, TextFormat::Ansi,
       static_cast<std::int64_t>(code.size() + footer.size())},
      {"code behind the footer", code + footer + code, TextFormat::Ansi, -1},
      {"an indented line behind the footer", code + footer + " ; x\r\n", TextFormat::Ansi, -1},
      {"marker not at a line start", "x " + kMarker + "a", TextFormat::Ansi, -1},
      {"indented marker", code + " " + kMarker + "a", TextFormat::Ansi, -1},
      {"marker cut short by the end of the file", code + "; IDE Options =", TextFormat::Ansi, -1},
      {"UTF-16LE has no footer", code + footer, TextFormat::Utf16Le, -1},
      {"UTF-16LE still has the zero-byte tail", std::string("a\0b", 3), TextFormat::Utf16Le, 2},
  };
  testsupport::TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The reference must match the expectation first, so a wrong expected value fails before any
    // block size is tried.
    ASSERT_EQ(c.want, ReferenceTailStart(c.bytes, c.format));
    for (std::size_t blockSize : kBlockSizes) {
      EXPECT_EQ(c.want, TailStartOf(dir, c.bytes, c.format, blockSize)) << blockSize;
    }
  }
}

// Block borders must not change the answer, wherever lines, markers and zero bytes fall.
TEST(FindTailStart, BlockwiseMatchesByteByByte) {
  // A fixed seed gives the same random files on every run.
  std::mt19937 random(42);
  // kMarker is listed twice to make full markers likelier; "; IDE" is a marker cut short.
  const std::vector<std::string> pieces = {"\r", "\n",    "\r\n",  ";",     " ",
                                           "x",  kMarker, kMarker, "; IDE", std::string(1, '\0')};
  std::uniform_int_distribution<std::size_t> pick(0, pieces.size() - 1);
  testsupport::TempDir dir;
  for (int round = 0; round < 300; ++round) {
    std::string bytes;
    // From 0 to 11 pieces, so empty files occur as well.
    const std::size_t count = random() % 12;
    for (std::size_t i = 0; i < count; ++i) {
      const std::string& piece = pieces[pick(random)];
      // Zero bytes only now and then, so that most files go to the footer search.
      if (piece[0] != '\0' || random() % 4 == 0) {
        bytes += piece;
      }
    }
    SCOPED_TRACE(testing::PrintToString(bytes));
    const std::int64_t want = ReferenceTailStart(bytes, TextFormat::Ansi);
    for (std::size_t blockSize : kBlockSizes) {
      ASSERT_EQ(want, TailStartOf(dir, bytes, TextFormat::Ansi, blockSize)) << blockSize;
    }
  }
}

std::string Copy(const model::AnalysisModel& model, const std::string& source,
                 const std::string& output) {
  // Returns only what was reported on stderr; the bool result is dropped and the file contents are
  // checked instead.
  testing::internal::CaptureStderr();
  CopySettingsTail(model, source, output);
  return testing::internal::GetCapturedStderr();
}

TEST(CopySettingsTail, AppendsTheTailRaw) {
  struct Case {
    const char* name;
    std::string source;
    TextFormat format;
    std::string appended;
  };
  // 200000 bytes is more than the 65536-byte copy block, so AppendFrom needs four reads.
  const std::string bigTail(200000, '\xA7');  // several copy blocks
  const Case cases[] = {
      {"tail behind the last zero byte", std::string("a\0b\0[set]\xFF", 10), TextFormat::Ansi,
       "[set]\xFF"},
      {"last byte zero", std::string("a\0b\0", 4), TextFormat::Ansi, ""},
      {"no zero byte", "Debug 1\r\n", TextFormat::Ansi, ""},
      {"a large tail", std::string("x\0", 2) + bigTail, TextFormat::Ansi, bigTail},
      {"IDE options footer", "Debug 1\r\n; IDE Options = PB\r\n; EnableXP", TextFormat::Utf8,
       "; IDE Options = PB\r\n; EnableXP"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::TempDir dir;
    const std::string source = dir.Write("main.pb", c.source);
    // The output already holds text, so the test shows that the tail is appended behind it rather
    // than replacing it.
    const std::string output = dir.Write("Kel_main.pb", ";}\r\n");
    model::AnalysisModel model;
    model.textFormat = c.format;
    EXPECT_EQ("", Copy(model, source, output));
    EXPECT_EQ(";}\r\n" + c.appended, dir.Read("Kel_main.pb"));
    // Copying must never change the source.
    EXPECT_EQ(c.source, dir.Read("main.pb"));
  }
}

TEST(CopySettingsTail, LeavesTheOutputAlone) {
  testsupport::TempDir dir;
  const std::string tailed("a\0tail", 6);
  const model::AnalysisModel model;
  {
    // Empty, missing and directory sources return before the output is opened, so an output that
    // does not exist is never created.
    SCOPED_TRACE("empty source: nothing is opened, a missing output is not made");
    EXPECT_EQ("", Copy(model, dir.Write("empty.pb", ""), dir.path() + "out1.pb"));
    EXPECT_FALSE(dir.Exists("out1.pb"));
  }
  {
    SCOPED_TRACE("missing source");
    EXPECT_EQ("", Copy(model, dir.path() + "missing.pb", dir.path() + "out2.pb"));
    EXPECT_FALSE(dir.Exists("out2.pb"));
  }
  {
    SCOPED_TRACE("a directory as source");
    std::filesystem::create_directories(dir.path() + "folder.pb");
    EXPECT_EQ("", Copy(model, dir.path() + "folder.pb", dir.path() + "out3.pb"));
    EXPECT_FALSE(dir.Exists("out3.pb"));
  }
  {
    SCOPED_TRACE("the output is the source, spelled otherwise");
    const std::string source = dir.Write("same/main.pb", tailed);
    // This path reaches the source through "..", and the file must keep its exact bytes.
    EXPECT_EQ("", Copy(model, source, dir.path() + "same/../same/main.pb"));
    EXPECT_EQ(tailed, dir.Read("same/main.pb"));
  }
  {
    SCOPED_TRACE("the output is an include file");
    model::AnalysisModel withInclude;
    const std::string include = dir.Write("inc.pbi", "; x\r\n");
    // An output naming an include file of the model must be left alone too.
    withInclude.Includes.push_back(model::IncludeRecord{include, 0, 0});
    EXPECT_EQ("", Copy(withInclude, dir.Write("src.pb", tailed), include));
    EXPECT_EQ("; x\r\n", dir.Read("inc.pbi"));
  }
}

TEST(CopySettingsTail, ReportsAFullDisk) {
  testsupport::TempDir dir;
  std::error_code error;
  // Writes to /dev/full fail for lack of space, so closing the output must report "cannot write".
  std::filesystem::create_symlink("/dev/full", dir.path() + "out.pb", error);
  if (error || !std::filesystem::exists("/dev/full")) {
    GTEST_SKIP() << "no /dev/full here";
  }
  const std::string source = dir.Write("main.pb", std::string("a\0tail", 6));
  const std::string errors = Copy(model::AnalysisModel(), source, dir.path() + "out.pb");
  // The report must be the first thing on stderr, with the output named by the path that was
  // passed.
  EXPECT_EQ(0u, errors.find("kelvarin: cannot write '" + dir.path() + "out.pb': ")) << errors;
}

}  // namespace
}  // namespace output
