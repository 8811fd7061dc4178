/*
 * Tests for the writer, run through a helper that calls WriteOutput with standard error captured,
 * puts both files in place only when they were written whole, and rebuilds the console line from
 * the count of removed procedures. Each test builds an AnalysisModel by hand, writes into a fresh
 * temporary folder and compares the exact bytes read back from the output and its log. The failure
 * tests compare the folder listing before and after, so any fresh file left behind or target
 * changed shows up. PutFixedWidth and PutDeclarationLine are checked through helpers that size the
 * buffer and check the returned end.
 */
#include "output/writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "model/path_text.h"
#include "model/text.h"
#include "platform/platform.h"
#include "tests/support/temp_dir.h"
#include "textio/text_format.h"

namespace output {
namespace {

// A plain procedure; in these tests a level of 0 puts it under Removed Functions in the log, any
// other level under Statistics.
model::ProcedureRecord Record(const std::string& name, const std::string& parameters,
                              std::int32_t level, std::int32_t calls) {
  model::ProcedureRecord record;
  record.name = name;
  record.parameters = parameters;
  record.kind = model::ProcedureKind::kPlain;
  record.level = level;
  record.calls = calls;
  return record;
}

// Joins the lines with CR LF after each one, the last included, as the writer ends its lines; no
// lines give an empty string.
std::string Lines(const std::vector<std::string>& lines) {
  std::string bytes;
  for (const std::string& line : lines) {
    bytes += line + "\r\n";
  }
  return bytes;
}

// Both strings stay empty when nothing was reported and no log was written.
struct Captured {
  std::string console;  // the "Removed: " line, as the driver prints it for a log written whole
  std::string errors;
};

// Writes both files and puts them in place when they were written whole.
Captured Write(const model::AnalysisModel& model, const std::string& source,
               const std::string& out) {
  // Capturing starts before WriteOutput, so reasons reported by WriteOutput and by PutInPlace both
  // land in errors.
  testing::internal::CaptureStderr();
  Written written = WriteOutput(model, source, out);
  if (written.whole) {
    EXPECT_TRUE(PutInPlace(written, out));
  }
  Captured run;
  run.errors = testing::internal::GetCapturedStderr();
  // The console line depends only on logWritten, so a failure before the log was written leaves it
  // empty, while a failure on the output after it does not.
  if (written.logWritten) {
    run.console = "Removed: " + std::to_string(written.removed) + " unused Procedures\n";
  }
  return run;
}

// The model of the demo source after the level scan and removal: Add reached once, Spare not.
model::AnalysisModel DemoModel() {
  // Each non-empty list of lines becomes its own block in the output: Constants, Structures, then
  // Functions for the code lines.
  model::AnalysisModel model;
  model.ConstantLines.Append("#Max = 10");
  for (const char* line : {"Structure Point", "x.l", "y.l", "EndStructure"}) {
    model.StructureLines.Append(line);
  }
  for (const char* line :
       {"Procedure.L Add(a.l, b.l)", "ProcedureReturn a + b", "EndProcedure", "Debug Add(1, 2)"}) {
    model.CodeLines.Append(line);
  }
  model.Procedures.push_back(Record("Add", "a.l, b.l", 1, 1));
  // A return type turns "Declare" into "Declare.l" in the Declares block.
  model.Procedures.back().returnType = 'l';
  model.Procedures.push_back(Record("Spare", "", 0, 0));
  model.procedureCount = 2;
  return model;
}

// Add (level 1) is declared and appears in Statistics as "01 | 001", level in two digits and calls
// in three; Spare (level 0) is numbered "001" under Removed Functions and counted in the console
// line.
TEST(WriteOutput, DemoExample) {
  testsupport::TempDir dir;
  const Captured run = Write(DemoModel(), dir.path() + "demo.pb", dir.path() + "Kel_demo.pb");
  EXPECT_EQ(
      Lines({";- Created with Kelvarin v1.2 by Lenno", ";{ Constants", "#Max = 10", ";}",
             ";{ Structures", "Structure Point", "x.l", "y.l", "EndStructure", ";}", ";{ Declares",
             "Declare.l Add ( a.l, b.l ) ", ";}", ";{ Functions", "Procedure.L Add(a.l, b.l)",
             "ProcedureReturn a + b", "EndProcedure", "Debug Add(1, 2)", ";}"}),
      dir.Read("Kel_demo.pb"));
  EXPECT_EQ(Lines({";{ Removed Functions", "; 001  :  Spare [  ] ", ";}",
                   ";{ Statistics ( Level | Calls | Name | Parameter )",
                   "; 001  :  01 | 001 | Add [ a.l, b.l ] ", ";}"}),
            dir.Read("Kel_demo.pb.log"));
  EXPECT_EQ("Removed: 1 unused Procedures\n", run.console);
  EXPECT_EQ("", run.errors);
}

// Constants and Structures are left out when they have no lines, Declares when there are no
// procedures; Functions and both log blocks are always written, even empty.
TEST(WriteOutput, BlocksThatMayBeEmpty) {
  struct Case {
    const char* name;
    std::vector<model::ProcedureRecord> procedures;
    std::vector<std::string> code;
    std::string output;
    std::string log;
    std::string console;
  };
  const std::string header = ";- Created with Kelvarin v1.2 by Lenno";
  const std::string stats = ";{ Statistics ( Level | Calls | Name | Parameter )";
  // The third case shows widths cutting, not widening: level 12 fills its two places, calls 1234
  // keeps only "123" in three.
  const Case cases[] = {
      {"nothing read",
       {},
       {},
       Lines({header, ";{ Functions", ";}"}),
       Lines({";{ Removed Functions", ";}", stats, ";}"}),
       "Removed: 0 unused Procedures\n"},
      {"procedures but none reached",
       {Record("A", "x", 0, 0), Record("B", "", 0, 0)},
       {"End"},
       Lines({header, ";{ Declares", ";}", ";{ Functions", "End", ";}"}),
       Lines(
           {";{ Removed Functions", "; 001  :  A [ x ] ", "; 002  :  B [  ] ", ";}", stats, ";}"}),
       "Removed: 2 unused Procedures\n"},
      {"wide numbers are cut to their first digits",
       {Record("W", "", 12, 1234)},
       {},
       Lines({header, ";{ Declares", "Declare W (  ) ", ";}", ";{ Functions", ";}"}),
       Lines({";{ Removed Functions", ";}", stats, "; 001  :  12 | 123 | W [  ] ", ";}"}),
       "Removed: 0 unused Procedures\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::TempDir dir;
    model::AnalysisModel model;
    model.Procedures.assign(c.procedures.begin(), c.procedures.end());
    for (const std::string& line : c.code) {
      model.CodeLines.Append(line);
    }
    // The source path names no file, so it can be no input the output would overwrite.
    const Captured run = Write(model, dir.path() + "missing.pb", dir.path() + "out.pb");
    EXPECT_EQ(c.output, dir.Read("out.pb"));
    EXPECT_EQ(c.log, dir.Read("out.pb.log"));
    EXPECT_EQ(c.console, run.console);
  }
}

// The Declares block lists the kept procedures whose names a Declare in front can stand for;
// the log lists every procedure as before.
TEST(WriteOutput, DeclaresInFrontOnlyWhatNoBlockHolds) {
  struct Procedure {
    const char* name;
    std::int32_t level;
    bool inPlace;
  };
  struct Case {
    const char* name;
    std::vector<Procedure> procedures;
    std::vector<std::string> declares;
  };
  // The "A" and "a" case rests on both spellings getting the same nameKey, so a kept procedure in
  // place takes that name out of the block.
  const Case cases[] = {
      {"one scope: every kept procedure",
       {{"A", 1, false}, {"B", 0, false}, {"C", 2, false}},
       {"Declare A (  ) ", "Declare C (  ) "}},
      {"a procedure in place is declared where it stands",
       {{"A", 1, true}, {"B", 1, false}},
       {"Declare B (  ) "}},
      {"one kept procedure of a name in place takes the name along",
       {{"A", 1, false}, {"a", 1, true}, {"B", 1, false}},
       {"Declare B (  ) "}},
      {"a removed procedure in place does not",
       {{"A", 1, false}, {"A", 0, true}},
       {"Declare A (  ) "}},
      {"all in place: the block stays, empty", {{"A", 1, true}}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::TempDir dir;
    model::AnalysisModel model;
    std::size_t kept = 0;
    for (const Procedure& p : c.procedures) {
      model.Procedures.push_back(Record(p.name, "", p.level, 1));
      // headerInPlace only decides about the Declares block.
      model.Procedures.back().nameKey = model::Crc32Upper(p.name);
      model.Procedures.back().headerInPlace = p.inPlace;
      kept += p.level != 0 ? 1 : 0;
    }
    (void)Write(model, dir.path() + "s.pb", dir.path() + "out.pb");
    std::vector<std::string> output = {";- Created with Kelvarin v1.2 by Lenno", ";{ Declares"};
    output.insert(output.end(), c.declares.begin(), c.declares.end());
    output.insert(output.end(), {";}", ";{ Functions", ";}"});
    EXPECT_EQ(Lines(output), dir.Read("out.pb"));
    const std::string log = dir.Read("out.pb.log");
    EXPECT_EQ(kept, static_cast<std::size_t>(std::count(log.begin(), log.end(), '|')) / 3);
  }
}

// Starts as spaces of the full width, so any place PutFixedWidth leaves unwritten shows; the
// returned end is checked to be exactly width places on.
std::string FixedWidth(std::int64_t number, std::size_t width) {
  std::string out(width, ' ');
  EXPECT_EQ(out.data() + width, PutFixedWidth(out.data(), number, width));
  return out;
}

// The buffer is sized by DeclarationLength and trimmed to the end PutDeclarationLine returns, so
// the result holds only what was put.
std::string DeclarationLine(const model::ProcedureRecord& record) {
  std::string out(DeclarationLength(record), ' ');
  out.resize(static_cast<std::size_t>(PutDeclarationLine(out.data(), record) - out.data()));
  return out;
}

// The code lines around an IncludeBinary that names its file from the output are written as
// they stand, in many lines and none; the statement itself names the file from the output.
TEST(WriteOutput, WritesIncludeBinaryArgumentsFromTheOutputsPlace) {
  testsupport::TempDir dir;
  dir.Write("sub/a.png", "png");
  // Zero, one and 5000 lines before the statement, so the place of the rewritten line is checked
  // at the start of the code, after one line and deep in many.
  for (const std::size_t before : {0u, 1u, 5000u}) {
    SCOPED_TRACE(before);
    model::AnalysisModel model;
    std::vector<std::string> want = {";- Created with Kelvarin v1.2 by Lenno", ";{ Functions"};
    for (std::size_t i = 0; i < before; ++i) {
      model.CodeLines.Append("x = " + std::to_string(i));
      want.push_back("x = " + std::to_string(i));
    }
    const std::string statement = "Icon: : IncludeBinary \"a.png\"";
    model.CodeLines.Append(statement);
    model::IncludeBinaryRecord& record = model.IncludeBinaries.emplace_back();
    // line is the statement's index among the code lines, which equals the number of lines added
    // before it.
    record.line = before;
    record.place = model.CodeLines.LastPlace();
    // The argument starts at the opening quote and its length of 7 takes in "a.png" with both
    // quotes.
    record.argumentAt = statement.find('"');
    record.argumentLength = 7;
    // The file lies in "sub" below the output's folder, so the rewritten argument names it as
    // "sub/a.png".
    record.file = model::NormalPath(dir.path() + "sub/a.png", platform::PathSeparator());
    record.exists = true;
    record.value = {"a.png", {}};
    model.CodeLines.Append("EndDataSection");
    want.insert(want.end(), {"Icon: : IncludeBinary \"sub/a.png\"", "EndDataSection", ";}"});
    const Captured run = Write(model, dir.path() + "main.pb", dir.path() + "Kel_main.pb");
    EXPECT_EQ("", run.errors);
    // EXPECT_TRUE compares without printing both texts, which run to thousands of lines, on
    // failure.
    EXPECT_TRUE(Lines(want) == dir.Read("Kel_main.pb"));
  }
}

TEST(PutFixedWidth, FillsAndCuts) {
  struct Case {
    std::int64_t number;
    std::size_t width;
    const char* want;
  };
  // Leading digits are kept when cut (1000 in 3 gives "100"), a negative number gives all zeros,
  // and a width of 0 puts nothing.
  const Case cases[] = {{7, 3, "007"},      {42, 3, "042"}, {1000, 3, "100"}, {0, 2, "00"},
                        {20, 2, "20"},      {123, 2, "12"}, {999, 3, "999"},  {98765, 3, "987"},
                        {99, 2, "99"},      {100, 2, "10"}, {-5, 3, "000"},   {9999, 4, "9999"},
                        {10000, 4, "1000"}, {5, 0, ""},     {7, 6, "000007"}, {123456, 5, "12345"}};
  for (const Case& c : cases) {
    EXPECT_EQ(c.want, FixedWidth(c.number, c.width)) << c.number << " in " << c.width;
  }
}

TEST(PutDeclarationLine, KindAndReturnType) {
  struct Case {
    model::ProcedureKind kind;
    std::uint8_t returnType;
    const char* want;
  };
  using model::ProcedureKind;
  // The kind picks Declare, DeclareDLL or DeclareCDLL; a return type of 0 adds no suffix, any
  // other one adds a dot and that character.
  const Case cases[] = {
      {ProcedureKind::kPlain, 0, "Declare Go ( a, b ) "},
      {ProcedureKind::kPlain, 'l', "Declare.l Go ( a, b ) "},
      {ProcedureKind::kDll, 's', "DeclareDLL.s Go ( a, b ) "},
      {ProcedureKind::kCDll, 0, "DeclareCDLL Go ( a, b ) "},
      {ProcedureKind::kCDll, 'i', "DeclareCDLL.i Go ( a, b ) "},
  };
  for (const Case& c : cases) {
    model::ProcedureRecord record = Record("Go", "a, b", 1, 1);
    record.kind = c.kind;
    record.returnType = c.returnType;
    EXPECT_EQ(c.want, DeclarationLine(record));
  }
}

// Each byte as a UTF-16LE unit: right for ASCII and for the Latin-1 letters used here.
std::string Widened(const std::string& bytes) {
  // 'é' as the byte E9 becomes E9 00, its UTF-16LE unit.
  std::string units;
  for (char c : bytes) {
    units += c;
    units += '\0';
  }
  return units;
}

TEST(WriteOutput, LinesInTheMainFileFormatWithoutMark) {
  // None of the expected outputs starts with a byte order mark.
  const std::string output = Lines({";- Created with Kelvarin v1.2 by Lenno", ";{ Constants",
                                    "#E = \"\xE9\"", ";}", ";{ Functions", ";}"});
  const std::string log = Lines(
      {";{ Removed Functions", ";}", ";{ Statistics ( Level | Calls | Name | Parameter )", ";}"});
  std::string utf8 = output;
  // The one Latin-1 byte is swapped for its two UTF-8 bytes, C3 A9, for the UTF-8 case.
  utf8.replace(utf8.find('\xE9'), 1, "\xC3\xA9");
  struct Case {
    textio::TextFormat format;
    std::string output;
    std::string log;
  };
  // UTF-32 input is expected back as the ANSI bytes it is held in, and UTF-16 input widened to
  // 16-bit units.
  const Case cases[] = {
      {textio::TextFormat::Utf8, utf8, log},
      {textio::TextFormat::Ansi, output, log},
      {textio::TextFormat::Utf16Le, Widened(output), Widened(log)},
      {textio::TextFormat::Utf32Le, output, log},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.format));
    testsupport::TempDir dir;
    model::AnalysisModel model;
    model.textFormat = c.format;
    // The text is held as UTF-8 for UTF-8 and UTF-16 files, as ANSI bytes for the others.
    model.ConstantLines.Append(textio::HoldsUtf8(c.format) ? "#E = \"\xC3\xA9\"" : "#E = \"\xE9\"");
    (void)Write(model, dir.path() + "s.pb", dir.path() + "out.pb");
    EXPECT_EQ(c.output, dir.Read("out.pb"));
    EXPECT_EQ(c.log, dir.Read("out.pb.log"));
  }
}

TEST(WriteOutput, ReplacesAnExistingFile) {
  testsupport::TempDir dir;
  // Both old files are longer than what is written, so any old byte left beyond the new end would
  // fail the comparison.
  dir.Write("out.pb", std::string(10000, 'x'));
  dir.Write("out.pb.log", std::string(10000, 'y'));
  (void)Write(model::AnalysisModel(), dir.path() + "s.pb", dir.path() + "out.pb");
  EXPECT_EQ(Lines({";- Created with Kelvarin v1.2 by Lenno", ";{ Functions", ";}"}),
            dir.Read("out.pb"));
  EXPECT_EQ(Lines({";{ Removed Functions", ";}",
                   ";{ Statistics ( Level | Calls | Name | Parameter )", ";}"}),
            dir.Read("out.pb.log"));
}

// An input file is never written over, however its path is spelled; nor is the other file.
TEST(WriteOutput, RefusesToWriteOverAnInputFile) {
  testsupport::TempDir dir;
  // The include shares its name with the log the second write would make, so the output itself is
  // no input there but its log is.
  const std::string source = dir.Write("src/main.pb", "Debug 1\r\n");
  const std::string include = dir.Write("src/out.pb.log", "; include\r\n");
  model::AnalysisModel model;
  model.Includes.push_back(model::IncludeRecord{include, 0, 0});
  const std::string before = dir.Listing();

  // "src/./main.pb" spells the source another way; the check still finds it, and the unchanged
  // listing shows neither file was made.
  const Captured overSource = Write(model, source, dir.path() + "src/./main.pb");
  EXPECT_EQ("kelvarin: cannot create '" + dir.path() + "src/./main.pb': it is one of the " +
                "input files\n",
            overSource.errors);
  EXPECT_EQ("", overSource.console);
  EXPECT_EQ(before, dir.Listing());

  const Captured overInclude = Write(model, source, dir.path() + "src/out.pb");
  EXPECT_EQ("kelvarin: cannot create '" + dir.path() + "src/out.pb.log': it is one of the " +
                "input files\n",
            overInclude.errors);
  EXPECT_EQ("", overInclude.console);
  EXPECT_EQ(before, dir.Listing());
}

// A file that cannot be created or written whole leaves both files as they were, and nothing
// beside them.
TEST(WriteOutput, FailureLeavesThePreviousFiles) {
  // /dev/full takes no writes, each one failing for want of room, so a write on it fails after the
  // file was opened.
  const bool full = std::filesystem::exists("/dev/full");
  struct Case {
    const char* name;
    const char* folderAsLog;  // a folder where the log goes
    const char* fullAs;       // a link to a full disk (/dev/full), where there is one
    std::string error;        // how the error begins, behind the folder
    std::string console;
  };
  // A folder where the log goes fails at creation; a link to /dev/full, opened as the target
  // itself since it is no ordinary file, fails at writing; under the output it fails after the log
  // was written.
  const Case cases[] = {
      {"a folder in the log's place", "out.pb.log", nullptr, "cannot create '", ""},
      {"a full disk under the log", nullptr, "out.pb.log", "cannot write '", ""},
      {"a full disk under the output", nullptr, "out.pb", "cannot write '",
       "Removed: 1 unused Procedures\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.fullAs != nullptr && !full) {
      continue;  // no /dev/full here
    }
    testsupport::TempDir dir;
    if (c.folderAsLog != nullptr) {
      std::filesystem::create_directories(dir.path() + c.folderAsLog);
    } else {
      dir.Write("out.pb.log", "old log\r\n");
    }
    if (c.fullAs != nullptr) {
      // The old log written above is removed first so the link can take its name.
      std::filesystem::remove(dir.path() + c.fullAs);
      std::filesystem::create_symlink("/dev/full", dir.path() + c.fullAs);
    }
    // Only where no link now stands in for the output is an old output written, so every case has
    // a previous output to keep.
    if (!dir.Exists("out.pb")) {
      dir.Write("out.pb", "old output\r\n");
    }
    const std::string before = dir.Listing();
    const Captured run = Write(DemoModel(), dir.path() + "s.pb", dir.path() + "out.pb");
    EXPECT_EQ(0u, run.errors.find("kelvarin: " + c.error + dir.path())) << run.errors;
    // A failure is reported in one line.
    EXPECT_EQ(1, std::count(run.errors.begin(), run.errors.end(), '\n')) << run.errors;
    EXPECT_EQ(c.console, run.console);
    EXPECT_EQ(before, dir.Listing());
  }
}

}  // namespace
}  // namespace output
