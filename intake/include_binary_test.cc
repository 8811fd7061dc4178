/*
 * Checks how IncludeBinary statements are found and noted. HoldsIncludeBinary is tried on
 * statements with the keyword at the start, behind labels and colons, or hidden in literals and
 * longer words. NoteIncludeBinaries is tried on a small project written to a temporary folder,
 * turning each record's argument span, file, existence and output-side value into one line of text
 * to compare. The fixture reads every statement as standing in sub/gfx.pbi, so lookups start
 * beside that file and then go to the main file's folder, or follow an IncludePath set on the
 * state.
 */
#include "intake/include_binary.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "intake/include_argument.h"
#include "model/model.h"
#include "platform/platform.h"
#include "tests/support/temp_dir.h"

namespace intake {
namespace {

TEST(HoldsIncludeBinary, FindsTheKeywordAtTheStartOrBehindLabels) {
  struct Case {
    std::string statement;
    bool want;
  };
  // A colon inside a string literal, plain or a ~ literal with an escaped quote, splits nothing,
  // so the keyword behind it is only text. A quoted ':' does not hide the real colon after it.
  // IncludeBinaryCount fails because the keyword must end as a word.
  const Case cases[] = {
      {"IncludeBinary \"a.png\"", true},
      {"includebinary\"a.png\"", true},
      {"Icon: : IncludeBinary \"a.png\"", true},
      {"Icon:IncludeBinary \"a.png\"", true},
      {"Data.l 1 :\tIncludeBinary \"a.png\"", true},
      {"Data.s \"x : IncludeBinary a.png\"", false},
      {"Data.s ~\"\\\" : IncludeBinary a.png\"", false},
      {"Data.a ':' : IncludeBinary \"a.png\"", true},
      {"Mod::IncludeBinary", false},
      {"Icon :: IncludeBinary \"a.png\"", true},   // spaced colons are no module access
      {"!db 0 : IncludeBinary \"a.png\"", false},  // a "!" line is taken whole
      {"IncludeBinaryCount = 1", false},
      {"Icon:", false},
      {"", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.statement);
    EXPECT_EQ(c.want, HoldsIncludeBinary(c.statement));
  }
}

// Note: the fixture. A project in the test folder: main.pb, data/x.bin, shared.bin, both.bin,
// and sub/gfx.pbi, which holds the statements, beside sub/icons/a.png, sub/only.bin and
// sub/both.bin. The include base is the main file's folder.
class NoteIncludeBinariesTest : public testing::Test {
 protected:
  // Each file only has to exist, since the lookups test existence and not content.
  NoteIncludeBinariesTest() {
    for (const char* name : {"main.pb", "data/x.bin", "shared.bin", "sub/gfx.pbi",
                             "sub/icons/a.png", "sub/only.bin", "both.bin", "sub/both.bin"}) {
      dir.Write(name, "x");
    }
    root = dir.path();
    state = ReadState(root);
    // With the test folder as current folder, CompilerPath resolves against it and warnings name
    // files relative to it, as sub/gfx.pbi.
    state.currentFolder = root;
    state.separator = platform::PathSeparator();
    gfx = root + "sub/gfx.pbi";
    gfxFolder = root + "sub/";
    compilerFile = CompilerPath(state, gfx);
    compilerFolder = CompilerPath(state, gfxFolder);
  }

  // Each record noted for the statement, as "argument -> file (value)", the file relative to
  // the test folder with "?" in front when it was not found; what went to standard error.
  std::vector<std::string> Noted(const std::string& statement, std::string* warnings = nullptr) {
    model::AnalysisModel model;
    model.CodeLines.Append(statement);
    const StatementFile file{gfx, gfxFolder, compilerFile, compilerFolder};
    testing::internal::CaptureStderr();
    NoteIncludeBinaries(model, state, file, statement);
    const std::string errors = testing::internal::GetCapturedStderr();
    if (warnings != nullptr) {
      *warnings = errors;
    } else {
      EXPECT_EQ("", errors);
    }
    // Every file is expected in compiler form under the test folder, so cutting off that prefix
    // leaves a path such as sub, separator, icons, separator, a.png.
    const std::string base = CompilerPath(state, root);
    std::vector<std::string> out;
    for (const model::IncludeBinaryRecord& record : model.IncludeBinaries) {
      EXPECT_EQ(0u, record.line);
      EXPECT_EQ(model.CodeLines.LastPlace(), record.place);
      std::string value = record.value.text;
      // Marks are put in from the last to the first, so text inserted at one mark leaves the
      // offsets still to be used unchanged. For example, a folder mark at 0 turns only.bin into
      // <folder>only.bin.
      for (auto mark = record.value.marks.rbegin(); mark != record.value.marks.rend(); ++mark) {
        value.insert(mark->at, mark->file ? "<file>" : "<folder>");
      }
      EXPECT_EQ(0u, record.file.find(base)) << record.file;
      out.push_back(statement.substr(record.argumentAt, record.argumentLength) + " -> " +
                    (record.exists ? "" : "?") + record.file.substr(base.size()) + " (" + value +
                    ")");
    }
    return out;
  }

  testsupport::TempDir dir;
  std::string root;
  ReadState state;
  std::string gfx;
  std::string gfxFolder;
  std::string compilerFile;
  std::string compilerFolder;
};

TEST_F(NoteIncludeBinariesTest, NotesTheFileEachArgumentNames) {
  const char s = platform::PathSeparator();
  const std::string sep(1, s);
  struct Case {
    const char* name;
    std::string statement;
    std::vector<std::string> want;
  };
  // #PB_Compiler_FilePath is evaluated twice: in the place of gfx.pbi it names sub, so only.bin is
  // found there, but on the output side the folder is empty and a mark stands at 0. both.bin
  // exists in both folders and the one in sub wins. ./data/x.bin is missing beside gfx.pbi and
  // found at the base. nothing.png exists nowhere and is named in sub, with the "?".
  const Case cases[] = {
      {"found beside its file",
       "IncludeBinary \"icons/a.png\"",
       {"\"icons/a.png\" -> sub" + sep + "icons" + sep + "a.png (icons/a.png)"}},
      {"from the parent folder",
       "IncludeBinary \"../shared.bin\"",
       {"\"../shared.bin\" -> shared.bin (../shared.bin)"}},
      {"built from the file's folder",
       "IncludeBinary #PB_Compiler_FilePath + \"only.bin\"",
       {"#PB_Compiler_FilePath + \"only.bin\" -> sub" + sep + "only.bin (<folder>only.bin)"}},
      {"in both folders: the one beside its file",
       "IncludeBinary \"both.bin\"",
       {"\"both.bin\" -> sub" + sep + "both.bin (both.bin)"}},
      {"found at the base",
       "IncludeBinary \"./data/x.bin\"",
       {"\"./data/x.bin\" -> data" + sep + "x.bin (./data/x.bin)"}},
      {"no such file: where the compiler looks",
       "IncludeBinary \"nothing.png\"",
       {"\"nothing.png\" -> ?sub" + sep + "nothing.png (nothing.png)"}},
      {"two behind labels in one data line",
       "A: IncludeBinary \"icons/a.png\" : B:\tIncludeBinary \"data/x.bin\"",
       {"\"icons/a.png\" -> sub" + sep + "icons" + sep + "a.png (icons/a.png)",
        "\"data/x.bin\" -> data" + sep + "x.bin (data/x.bin)"}},
      {"inside a literal", "Data.s \"x : IncludeBinary icons/a.png\"", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.want, Noted(c.statement));
  }
}

TEST_F(NoteIncludeBinariesTest, AnIncludePathInForceWhereTheStatementIsRead) {
  const std::string sep(1, platform::PathSeparator());
  // With the base moved to data/ and an IncludePath in force, x.bin is found behind it. only.bin
  // is missing in data and taken beside gfx.pbi instead. gone.bin exists in neither and stays
  // behind the IncludePath, unlike nothing.png above, which was named beside the holding file.
  state.includeBase = root + "data/";
  state.includePathInForce = true;
  state.outputIncludePath.seen = true;  // noted with each record as it is
  state.outputIncludePath.known = true;
  state.outputIncludePath.folder.text = "data";
  EXPECT_EQ((std::vector<std::string>{"\"x.bin\" -> data" + sep + "x.bin (x.bin)"}),
            Noted("IncludeBinary \"x.bin\""));
  EXPECT_EQ((std::vector<std::string>{"\"only.bin\" -> sub" + sep + "only.bin (only.bin)"}),
            Noted("IncludeBinary \"only.bin\""));
  EXPECT_EQ((std::vector<std::string>{"\"gone.bin\" -> ?data" + sep + "gone.bin (gone.bin)"}),
            Noted("IncludeBinary \"gone.bin\""));
  // Noted shows no outputIncludePath, so one record is made directly to read its folder text.
  model::AnalysisModel model;
  model.CodeLines.Append("IncludeBinary \"x.bin\"");
  NoteIncludeBinaries(model, state, {gfx, gfxFolder, compilerFile, compilerFolder},
                      "IncludeBinary \"x.bin\"");
  ASSERT_EQ(1u, model.IncludeBinaries.size());
  EXPECT_EQ("data", model.IncludeBinaries[0].outputIncludePath.folder.text);
}

// A constant built from #PB_Compiler_FilePath keeps the folder of the file that defined it: the
// writer writes its definition so (output/file_constants.h), so its value in the output is the
// value read.
TEST_F(NoteIncludeBinariesTest, ThroughAConstantBuiltFromTheFilesFolder) {
  const StatementFile file{gfx, gfxFolder, compilerFile, compilerFolder};
  // The constant is used in lower case behind a label, so the letter-case match and the split at
  // the colon both take part.
  NoteConstant("#Art$ = #PB_Compiler_FilePath + ~\"icons/\"", PlaceIn(state, file),
               state.constants);
  model::AnalysisModel model;
  const std::string statement = "Pic: : IncludeBinary #art$ + \"a.png\"";
  model.CodeLines.Append(statement);
  NoteIncludeBinaries(model, state, file, statement);
  ASSERT_EQ(1u, model.IncludeBinaries.size());
  const model::IncludeBinaryRecord& record = model.IncludeBinaries[0];
  EXPECT_EQ(CompilerPath(state, root + "sub/icons/a.png"), record.file);
  EXPECT_TRUE(record.exists);
  EXPECT_EQ(compilerFolder + "icons/a.png", record.value.text);
  EXPECT_TRUE(record.value.marks.empty());
}

TEST_F(NoteIncludeBinariesTest, LeavesWhatItCannotEvaluateAndSaysSo) {
  std::string warnings;
  // #Gone has no definition, so evaluation fails on it, no record is made, and the warning ends
  // with the outcome that NoteArgument passes.
  EXPECT_TRUE(Noted("Pic: : IncludeBinary #Gone + \"a.png\"", &warnings).empty());
  // The file as the user would write it: below the current folder, relative to it.
  EXPECT_EQ(std::string("sub") + platform::PathSeparator() +
                "gfx.pbi: warning: IncludeBinary #Gone + \"a.png\": cannot evaluate "
                "'#Gone', IncludeBinary left as written\n",
            warnings);
}

}  // namespace
}  // namespace intake
