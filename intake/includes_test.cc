/*
 * Tests of the include statements: ResolveInclude against one model and read state, checking both
 * the path it returns and what it records in model.Includes, then IncludeBaseAfter alone, then
 * TakeIncludePath over a run of statements. Cases that share a model and state show how earlier
 * records make a later XIncludeFile return empty. Cases that test lookup by existence write real
 * files into a temporary folder. Cases that expect warnings capture stderr and compare the whole
 * text.
 */
#include "intake/includes.h"

#include <gtest/gtest.h>

#include <string>

#include "model/text.h"
#include "platform/platform.h"
#include "tests/support/temp_dir.h"

namespace intake {
namespace {

// The file "main.pb" in `folder`, as the reader describes the file that holds a statement.
struct FileIn {
  // path is built from folder, which works only because folder is declared before path: members
  // are set up in declaration order, not in the order the initializer list is written.
  explicit FileIn(std::string in) : folder(std::move(in)), path(folder + "main.pb") {}
  std::string folder;
  std::string path;
  // The StatementFile views this object's strings, so it stays valid only while the FileIn lives;
  // a temporary passed straight to ResolveInclude lives to the end of that call. lineStart keeps
  // -1, so no line is known.
  operator StatementFile() const { return {path, folder, path, folder}; }
};

// Statements resolved one after another against one model; `records` is the length of
// Includes afterwards.
struct Step {
  std::string statement;
  std::string want;
  // records counts every record made so far in the run, not just this step's: IncludeFile adds one
  // each time, a refused XIncludeFile adds none.
  std::size_t records;
};

// One model and one state serve all steps, so a record made by an earlier step is what makes a
// later XIncludeFile return empty.
void RunSteps(const std::string& base, const std::vector<Step>& steps) {
  model::AnalysisModel model;
  ReadState state(base);
  for (const Step& s : steps) {
    SCOPED_TRACE(s.statement);
    EXPECT_EQ(s.want, ResolveInclude(model, state, s.statement, FileIn(base)));
    EXPECT_EQ(s.records, model.Includes.size());
  }
}

// No file exists here, so only the path key decides: "Common.pbi" differs in case from
// "common.pbi" and gets its own record, while the lower-case keyword "xincludefile" is still
// once-only.
TEST(ResolveInclude, OnceOnlyGoesByPathKey) {
  RunSteps("C:\\src\\", {
                            {"XIncludeFile \"common.pbi\"", "C:\\src\\common.pbi", 1},
                            {"XIncludeFile \"common.pbi\"", "", 1},
                            {"XIncludeFile \"Common.pbi\"", "C:\\src\\Common.pbi", 2},
                            {"xincludefile \"a.pbi\"", "C:\\src\\a.pbi", 3},
                            {"XIncludeFile \"a.pbi\"", "", 3},
                        });
  // IncludeFile records on every call, even for a path already recorded, and those records are
  // enough to refuse a later XIncludeFile of the same path.
  RunSteps("C:\\src\\", {
                            {"IncludeFile \"common.pbi\"", "C:\\src\\common.pbi", 1},
                            {"IncludeFile \"common.pbi\"", "C:\\src\\common.pbi", 2},
                            {"XIncludeFile \"common.pbi\"", "", 2},
                        });
}

// Each record holds the returned path, its CRC-32 as pathKey, and onceOnly set only for
// XIncludeFile.
TEST(ResolveInclude, RecordsWhatItReturns) {
  model::AnalysisModel model;
  ReadState state("C:\\src\\");
  ASSERT_EQ("C:\\src\\x.pbi",
            ResolveInclude(model, state, "XIncludeFile \"x.pbi\"", FileIn("C:\\src\\")));
  ASSERT_EQ("C:\\src\\y.pbi",
            ResolveInclude(model, state, "IncludeFile \"y.pbi\"", FileIn("C:\\src\\")));
  ASSERT_EQ(2u, model.Includes.size());
  EXPECT_EQ("C:\\src\\x.pbi", model.Includes[0].path);
  EXPECT_EQ(model::Crc32("C:\\src\\x.pbi"), model.Includes[0].pathKey);
  EXPECT_TRUE(model.Includes[0].onceOnly);
  EXPECT_FALSE(model.Includes[1].onceOnly);
}

// rooted reads whether this system treats "/x" as absolute, so the slash case expects either the
// path unchanged or the path joined behind the base.
TEST(ResolveInclude, PathForms) {
  const bool rooted = platform::IsRootedPath("/x");
  const std::string longName(300, 'n');
  struct Case {
    const char* name;
    std::string base;
    std::string statement;
    std::string want;
  };
  // A leading single backslash is joined behind the base, doubling the separator. A 300-character
  // name comes back as its first 259 characters. An unterminated literal drops its last character,
  // so "x.pbi becomes x.pb.
  const Case cases[] = {
      {"drive letter is absolute", "C:\\src\\", "IncludeFile \"D:\\lib\\x.pbi\"", "D:\\lib\\x.pbi"},
      {"leading backslash is relative", "C:\\src\\", "IncludeFile \"\\lib\\x.pbi\"",
       "C:\\src\\\\lib\\x.pbi"},
      {"UNC path is absolute", "C:\\src\\", "IncludeFile \"\\\\host\\share\\x.pbi\"",
       "\\\\host\\share\\x.pbi"},
      {"leading slash is absolute where the system roots it", "C:\\src\\",
       "IncludeFile \"/lib/x.pbi\"", rooted ? "/lib/x.pbi" : "C:\\src\\/lib/x.pbi"},
      {"empty path gives the base", "C:\\src\\", "IncludeFile \"\"", "C:\\src\\"},
      {"empty path and base give nothing", "", "IncludeFile \"\"", ""},
      {"unterminated literal loses its last character", "C:\\src\\", "IncludeFile \"x.pbi",
       "C:\\src\\x.pb"},
      {"path cut at 260 characters", "", "IncludeFile \"" + longName + "\"",
       longName.substr(0, 259)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    model::AnalysisModel model;
    ReadState state(c.base);
    EXPECT_EQ(c.want, ResolveInclude(model, state, c.statement, FileIn(c.base)));
    // An empty result records nothing, so the count is 0 exactly when want is empty.
    EXPECT_EQ(c.want.empty() ? 0u : 1u, model.Includes.size());
  }
}

// Note: these run in a file C:\src\lib\util.pbi whose include base is C:\src\; no file
// exists, so relative paths stand beside the holding file.
TEST(ResolveInclude, EvaluatesArgumentsThatAreNoPlainLiteral) {
  struct Case {
    const char* name;
    std::string statement;
    bool hasHome;
    std::string want;
    std::string warning;  // behind "C:/src/lib/util.pbi: warning: " and the statement
  };
  const Case cases[] = {
      {"literals joined", "XIncludeFile \"gui\" + \"\\\" + \"x.pbi\"", false,
       "C:\\src\\lib\\gui\\x.pbi", ""},
      {"a user constant", "XIncludeFile \"..\"+#Separator+\"x.pbi\"", false,
       "C:\\src\\lib\\..\\x.pbi", ""},
      {"the folder of the file that holds it", "IncludeFile #PB_Compiler_FilePath + \"x.pbi\"",
       false, "C:\\src\\lib\\x.pbi", ""},
      {"home", "IncludeFile #PB_Compiler_Home + \"x.pbi\"", true, "C:\\PB\\x.pbi", ""},
      {"home unset", "IncludeFile #PB_Compiler_Home + \"x.pbi\"", false, "",
       "cannot evaluate '#PB_Compiler_Home' (PUREBASIC_HOME is not set), include skipped"},
      {"unknown constant", "XIncludeFile #Gone + \"x.pbi\"", true, "",
       "cannot evaluate '#Gone', include skipped"},
      {"no quotes", "IncludeFile x.pbi", true, "", "cannot evaluate 'x.pbi', include skipped"},
      {"no argument", "IncludeFile", true, "",
       "cannot evaluate an empty argument, include skipped"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    model::AnalysisModel model;
    ReadState state("C:\\src\\");
    // The constant is keyed "SEPARATOR" while the statements write #Separator, and the "a user
    // constant" case still resolves with that table.
    state.constants = {{"SEPARATOR", "\\"}};
    state.hasHome = c.hasHome;
    // home is set in every case, but hasHome decides whether #PB_Compiler_Home can be evaluated:
    // with it false the statement is skipped with a warning naming PUREBASIC_HOME.
    state.home = "C:\\PB\\";
    const StatementFile file{"C:\\src\\lib\\util.pbi", "C:\\src\\lib\\", "C:\\src\\lib\\util.pbi",
                             "C:\\src\\lib\\"};
    // Warnings go to stderr. The expected text names the file with forward slashes and with no
    // line, because lineStart is -1.
    testing::internal::CaptureStderr();
    EXPECT_EQ(c.want, ResolveInclude(model, state, c.statement, file));
    const std::string warnings = testing::internal::GetCapturedStderr();
    // No line is known here: the file is named alone.
    EXPECT_EQ(c.warning.empty()
                  ? ""
                  : "C:/src/lib/util.pbi: warning: " + c.statement + ": " + c.warning + "\n",
              warnings);
    // A skipped include must leave model.Includes empty; ASSERT stops the case before indexing a
    // record that is not there.
    ASSERT_EQ(c.want.empty() ? 0u : 1u, model.Includes.size());
    if (!c.want.empty()) {
      EXPECT_EQ(c.want, model.Includes[0].path);
      EXPECT_EQ(model::Crc32(c.want), model.Includes[0].pathKey);
    }
  }
}

TEST(ResolveInclude, LooksBesideTheHoldingFileFirst) {
  testsupport::TempDir dir;
  const std::string root = dir.path();
  const std::string sub = root + "sub/";
  const std::string inc = root + "inc/";
  dir.Write("sub/only_here.pbi", "x = 1\n");
  dir.Write("sub/both.pbi", "x = 1\n");
  dir.Write("both.pbi", "x = 1\n");
  dir.Write("base_only.pbi", "x = 1\n");
  // "sub/pkg" is a file while "pkg" at the root is a folder, and "folder" is the other way round:
  // lookup counts only files, so each name lands where the file is.
  dir.Write("sub/pkg", "x = 1\n");
  dir.Write("pkg/inside.pbi", "x = 1\n");
  dir.Write("sub/folder/inside.pbi", "x = 1\n");
  dir.Write("folder", "x = 1\n");
  dir.Write("inc/both.pbi", "x = 1\n");
  struct Case {
    const char* name;
    std::string statement;
    std::string holderFolder;
    std::string includePath;  // the folder of an IncludePath in force; empty: none
    std::string want;
  };
  // With no IncludePath in force the holding folder wins over the base when both have the file. A
  // name found nowhere is placed beside the holding file.
  const Case cases[] = {
      {"found beside the holding file", "IncludeFile \"only_here.pbi\"", sub, "",
       sub + "only_here.pbi"},
      {"a file of that name in both places: the holding folder's", "IncludeFile \"both.pbi\"", sub,
       "", sub + "both.pbi"},
      {"escape string, holding folder first", "XIncludeFile ~\"both.pbi\"", sub, "",
       sub + "both.pbi"},
      {"only at the base", "IncludeFile \"base_only.pbi\"", sub, "", root + "base_only.pbi"},
      {"a directory at the base does not count", "IncludeFile \"pkg\"", sub, "", sub + "pkg"},
      {"a directory beside the holding file does not count", "IncludeFile \"folder\"", sub, "",
       root + "folder"},
      {"missing everywhere: beside the holding file", "IncludeFile \"none.pbi\"", sub, "",
       sub + "none.pbi"},
      {"holding file in the base folder", "IncludeFile \"only_here.pbi\"", root, "",
       root + "only_here.pbi"},
      {"an IncludePath in force comes first", "IncludeFile \"both.pbi\"", sub, inc,
       inc + "both.pbi"},
      {"beside the holding file when the IncludePath has no such file",
       "IncludeFile \"only_here.pbi\"", sub, inc, sub + "only_here.pbi"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    model::AnalysisModel model;
    ReadState state(root);
    // An IncludePath in force needs both the base and the flag set, as TakeIncludePath would leave
    // them; an empty includePath keeps the root base with no flag.
    if (!c.includePath.empty()) {
      state.includeBase = c.includePath;
      state.includePathInForce = true;
    }
    EXPECT_EQ(c.want, ResolveInclude(model, state, c.statement, FileIn(c.holderFolder)));
    ASSERT_EQ(1u, model.Includes.size());
    EXPECT_EQ(c.want, model.Includes[0].path);
  }
}

// Once "lib/Unknwn.pbi" exists and is recorded, the ".." spelling and the backslash, lower-case
// spelling are both refused as the same file. IncludeFile still returns its own spelling
// unchanged, "lib/./Unknwn.pbi".
TEST(ResolveInclude, OnceOnlyRefusesTheSameFileUnderAnotherSpelling) {
  testsupport::TempDir dir;
  dir.Write("lib/Unknwn.pbi", "x = 1\n");
  model::AnalysisModel model;
  ReadState state(dir.path());
  auto resolve = [&](const std::string& statement) {
    return ResolveInclude(model, state, statement, FileIn(dir.path()));
  };
  EXPECT_EQ(dir.path() + "lib/Unknwn.pbi", resolve("XIncludeFile \"lib/Unknwn.pbi\""));
  EXPECT_EQ("", resolve("XIncludeFile \"lib/../lib/Unknwn.pbi\""));
  EXPECT_EQ("", resolve("XIncludeFile \"lib\\unknwn.pbi\""));
  // IncludeFile reads every time, whatever the spelling.
  EXPECT_EQ(dir.path() + "lib/./Unknwn.pbi", resolve("IncludeFile \"lib/./Unknwn.pbi\""));
  // Two records: the first XIncludeFile and the IncludeFile; the refused ones add none.
  EXPECT_EQ(2u, model.Includes.size());
}

// The second ReadState took no part in the first call, yet the XIncludeFile of "./a.pbi" is still
// refused, so the once-only check also draws on records already in model.Includes, not only on
// what this state has seen.
TEST(ResolveInclude, IndexCatchesUpWithRecordsMadeWithoutIt) {
  testsupport::TempDir dir;
  dir.Write("a.pbi", "x = 1\n");
  model::AnalysisModel model;
  ReadState first(dir.path());
  ASSERT_FALSE(ResolveInclude(model, first, "IncludeFile \"a.pbi\"", FileIn(dir.path())).empty());
  ReadState fresh(dir.path());
  EXPECT_EQ("", ResolveInclude(model, fresh, "XIncludeFile \"./a.pbi\"", FileIn(dir.path())));
}

TEST(IncludeBaseAfter, Cases) {
  const bool rooted = platform::IsRootedPath("/x");
  const std::string longName(300, 'd');
  struct Case {
    const char* name;
    std::string statement;
    std::string fileFolder;
    std::string driverBase;
    std::string want;
  };
  // A trailing backslash is added unless the folder already ends in a separator, and "../b" is
  // kept as written, unnormalized. Quotes are dropped wherever they stand, so "  li"b " gives lib.
  // An empty folder gives driverBase back, and the 300-character folder is cut to 259 characters
  // before the separator is added.
  const Case cases[] = {
      {"relative folder", "IncludePath \"lib\"", "C:\\src\\", "C:\\src\\", "C:\\src\\lib\\"},
      {"relative to the file that holds it", "IncludePath \"lib\"", "C:\\src\\sub\\", "C:\\src\\",
       "C:\\src\\sub\\lib\\"},
      {"sibling folder from the main file", "IncludePath \"../b\"", "C:\\src\\a\\", "C:\\src\\a\\",
       "C:\\src\\a\\../b\\"},
      {"drive letter replaces", "IncludePath \"D:\\pb\\lib\"", "C:\\src\\", "C:\\src\\",
       "D:\\pb\\lib\\"},
      {"UNC folder replaces", "IncludePath \"\\\\host\\lib\"", "C:\\src\\", "C:\\src\\",
       "\\\\host\\lib\\"},
      {"rooted where the system roots it", "IncludePath \"/opt/pb\"", "C:\\src\\", "C:\\src\\",
       rooted ? "/opt/pb\\" : "C:\\src\\/opt/pb\\"},
      {"trailing backslash kept", "IncludePath \"lib\\\"", "C:\\src\\", "C:\\src\\",
       "C:\\src\\lib\\"},
      {"trailing slash kept", "IncludePath \"lib/\"", "/src/", "/src/", "/src/lib/"},
      {"quotes removed, spaces trimmed", "IncludePath \"  li\"b \" ", "C:\\src\\", "C:\\src\\",
       "C:\\src\\lib\\"},
      {"no space behind the keyword", "includepath\"lib\"", "C:\\src\\", "C:\\src\\",
       "C:\\src\\lib\\"},
      {"empty goes back to the driver's base", "IncludePath \"\"", "C:\\src\\sub\\", "C:\\src\\",
       "C:\\src\\"},
      {"empty with an empty driver base stays empty", "IncludePath \"\"", "", "", ""},
      {"relative with no folder at all", "IncludePath \"lib\"", "", "", "lib\\"},
      {"folder cut at 260 characters", "IncludePath " + longName, "", "",
       longName.substr(0, 259) + "\\"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.want, IncludeBaseAfter(c.statement, c.fileFolder, c.driverBase));
  }
}

// IncludePath statements taken one after another, by a file in C:\src\lib\ of a project whose
// main file is in C:\src\: the include base, and the folder noted for the output's side, with
// "<folder>" where the output's folder goes ("?" when it cannot be worked out there).
TEST(TakeIncludePath, SetsTheBaseAndNotesTheFolderForTheOutput) {
  // One state runs through all steps, in order. The failed "#Unknown" step keeps the base "D:\pb\"
  // from the step before, warns, and marks the output's folder as unknown.
  ReadState state("C:\\src\\");
  state.separator = '\\';
  state.constants = {{"SEP", "\\"}};
  const StatementFile file{"C:\\src\\lib\\util.pbi", "C:\\src\\lib\\", "C:\\src\\lib\\util.pbi",
                           "C:\\src\\lib\\"};
  struct Taken {
    std::string statement;
    std::string base;
    std::string output;
    bool warns;
  };
  const Taken steps[] = {
      {"IncludePath \"img\"", "C:\\src\\lib\\img\\", " img", false},  // trimmed there
      {"IncludePath \"\"", "C:\\src\\", " ", false},
      {"IncludePath #PB_Compiler_FilePath + \"img\"", "C:\\src\\lib\\img\\", "<folder>img", false},
      {"IncludePath \"..\" + #SEP + \"common\" + #SEP", "C:\\src\\lib\\..\\common\\",
       "..\\common\\", false},
      {"IncludePath \"D:\\pb\"", "D:\\pb\\", " D:\\pb", false},
      {"IncludePath #Unknown", "D:\\pb\\", "?", true},  // in force, somewhere unknown
      {"IncludePath \"\" + \"\"", "C:\\src\\", "", false},
  };
  EXPECT_FALSE(state.outputIncludePath.seen);
  for (const Taken& s : steps) {
    SCOPED_TRACE(s.statement);
    testing::internal::CaptureStderr();
    TakeIncludePath(state, s.statement, file);
    const std::string warnings = testing::internal::GetCapturedStderr();
    EXPECT_EQ(s.base, state.includeBase);
    // The IncludePath counts as in force for any base other than "C:\src\", the folder the state
    // was made with, so the empty statement turns it off again.
    EXPECT_EQ(s.base != "C:\\src\\", state.includePathInForce);  // any base but the main folder
    const model::OutputIncludePath& there = state.outputIncludePath;
    EXPECT_TRUE(there.seen);
    std::string output = there.known ? there.folder.text : "?";
    // Marks are inserted from the last to the first, so each insertion leaves the offsets of the
    // marks still to come valid.
    for (auto mark = there.folder.marks.rbegin(); mark != there.folder.marks.rend(); ++mark) {
      output.insert(mark->at, mark->file ? "<file>" : "<folder>");
    }
    EXPECT_EQ(s.output, output);
    EXPECT_EQ(s.warns, !warnings.empty()) << warnings;
  }
}

}  // namespace
}  // namespace intake
