#include "intake/include_binary.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/platform.h"
#include "tests/support/temp_dir.h"

namespace intake {
namespace {

TEST(HoldsIncludeBinary, FindsTheKeywordAtTheStartOrBehindLabels) {
  struct Case {
    std::string statement;
    bool want;
  };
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
      {"IncludeBinaryCount = 1", false},
      {"Icon:", false},
      {"", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.statement);
    EXPECT_EQ(c.want, HoldsIncludeBinary(c.statement));
  }
}

// Note: the fixture. A project in the test folder: main.pb, data/x.bin, shared.bin, and
// sub/gfx.pbi, which holds the statements, beside sub/icons/a.png and sub/only.bin. The include
// base is the main file's folder; the output goes beside main.pb or into out/.
class IncludeBinaryForOutputTest : public testing::Test {
 protected:
  IncludeBinaryForOutputTest() {
    for (const char* name : {"main.pb", "data/x.bin", "shared.bin", "sub/gfx.pbi",
                             "sub/icons/a.png", "sub/only.bin", "out/keep"}) {
      dir.Write(name, "x");
    }
    root = dir.path();
    state = ReadState(root);
    state.currentFolder = root;
    state.separator = platform::PathSeparator();
    gfx = root + "sub/gfx.pbi";
    gfxFolder = root + "sub/";
    compilerFile = CompilerPath(state, gfx);
    compilerFolder = CompilerPath(state, gfxFolder);
  }

  void OutputIn(const std::string& folder) {
    state.outputFile = CompilerPath(state, root + folder + "Kel_main.pb");
    state.outputFolder = CompilerPath(state, root + folder);
  }

  // The statement as it is to stand in the output, and what went to standard error.
  std::string ForOutput(const std::string& statement, std::string* warnings = nullptr) {
    const StatementFile file{gfx, gfxFolder, compilerFile, compilerFolder};
    std::string scratch;
    testing::internal::CaptureStderr();
    std::string out(IncludeBinaryForOutput(statement, state, file, scratch));
    const std::string errors = testing::internal::GetCapturedStderr();
    if (warnings != nullptr) {
      *warnings = errors;
    } else {
      EXPECT_EQ("", errors);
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

TEST_F(IncludeBinaryForOutputTest, OutputBesideTheMainFile) {
  OutputIn("");
  struct Case {
    const char* name;
    std::string statement;
    std::string want;
  };
  const Case cases[] = {
      {"found beside its file", "IncludeBinary \"icons/a.png\"",
       "IncludeBinary \"sub/icons/a.png\""},
      {"backslashes stay backslashes", "IncludeBinary \"icons\\a.png\"",
       "IncludeBinary \"sub\\icons\\a.png\""},
      {"from the parent folder", "IncludeBinary \"../shared.bin\"", "IncludeBinary \"shared.bin\""},
      {"built from the file's folder", "IncludeBinary #PB_Compiler_FilePath + \"only.bin\"",
       "IncludeBinary \"sub/only.bin\""},
      {"separators from the system are no style", "IncludeBinary \"..\" + #PS$ + \"shared.bin\"",
       "IncludeBinary \"shared.bin\""},
      {"nor from the file's folder", "IncludeBinary #PB_Compiler_FilePath + \"icons\\a.png\"",
       "IncludeBinary \"sub\\icons\\a.png\""},
      {"found at the base, the output's folder", "IncludeBinary \"./data/x.bin\"",
       "IncludeBinary \"./data/x.bin\""},
      {"no such file: named where the compiler looks", "IncludeBinary \"nothing.png\"",
       "IncludeBinary \"sub/nothing.png\""},
      {"behind a label", "Icon: : IncludeBinary \"icons/a.png\"",
       "Icon: : IncludeBinary \"sub/icons/a.png\""},
      {"two in one data line, one kept",
       "A: IncludeBinary \"icons/a.png\" : B:\tIncludeBinary \"data/x.bin\" : C: IncludeBinary "
       "\"only.bin\"",
       "A: IncludeBinary \"sub/icons/a.png\" : B:\tIncludeBinary \"data/x.bin\" : C: "
       "IncludeBinary \"sub/only.bin\""},
      {"inside a literal", "Data.s \"x : IncludeBinary icons/a.png\"",
       "Data.s \"x : IncludeBinary icons/a.png\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.want, ForOutput(c.statement));
  }
}

TEST_F(IncludeBinaryForOutputTest, OutputInAnotherFolder) {
  OutputIn("out/");
  EXPECT_EQ("IncludeBinary \"../sub/icons/a.png\"", ForOutput("IncludeBinary \"icons/a.png\""));
  EXPECT_EQ("IncludeBinary \"../data/x.bin\"", ForOutput("IncludeBinary \"data/x.bin\""));
}

TEST_F(IncludeBinaryForOutputTest, AnIncludePathInForceInTheOutput) {
  OutputIn("");
  const std::string absolute = CompilerPath(state, root + "sub/icons/a.png");
  struct Case {
    const char* name;
    std::string outputBase;  // empty: in force, but where is unknown
    std::string want;
  };
  const Case cases[] = {
      {"names the same file there", CompilerPath(state, root + "sub/"), "\"icons/a.png\""},
      {"names another folder", CompilerPath(state, root + "data/"), "\"" + absolute + "\""},
      {"unknown folder", "", "\"" + absolute + "\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    state.outputIncludePath = true;
    state.outputIncludeBase = c.outputBase;
    EXPECT_EQ("IncludeBinary " + c.want, ForOutput("IncludeBinary \"icons/a.png\""));
  }
}

TEST_F(IncludeBinaryForOutputTest, AnIncludePathInForceWhereTheStatementIsRead) {
  OutputIn("");
  state.includeBase = root + "data/";
  state.includePathInForce = true;
  EXPECT_EQ("IncludeBinary \"data/x.bin\"", ForOutput("IncludeBinary \"x.bin\""));
  EXPECT_EQ("IncludeBinary \"sub/only.bin\"", ForOutput("IncludeBinary \"only.bin\""));
  EXPECT_EQ("IncludeBinary \"data/gone.bin\"", ForOutput("IncludeBinary \"gone.bin\""));
}

TEST_F(IncludeBinaryForOutputTest, AMissingFileTheOutputNamesAlreadyStays) {
  OutputIn("sub/");
  EXPECT_EQ("IncludeBinary \"gone.bin\"", ForOutput("IncludeBinary \"gone.bin\""));
  EXPECT_EQ("IncludeBinary \"./gone.bin\"", ForOutput("IncludeBinary \"./gone.bin\""));
}

TEST_F(IncludeBinaryForOutputTest, LeavesWhatItCannotEvaluateAndSaysSo) {
  OutputIn("");
  std::string warnings;
  EXPECT_EQ("Pic: : IncludeBinary #Gone + \"a.png\"",
            ForOutput("Pic: : IncludeBinary #Gone + \"a.png\"", &warnings));
  // The file as the user would write it: below the current folder, relative to it.
  EXPECT_EQ(std::string("sub") + platform::PathSeparator() +
                "gfx.pbi: warning: IncludeBinary #Gone + \"a.png\": cannot evaluate "
                "'#Gone', IncludeBinary left as written\n",
            warnings);
}

TEST_F(IncludeBinaryForOutputTest, StaysAsWrittenWithoutAnOutput) {
  EXPECT_EQ("IncludeBinary \"icons/a.png\"", ForOutput("IncludeBinary \"icons/a.png\""));
}

}  // namespace
}  // namespace intake
