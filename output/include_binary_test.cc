/*
 * Checks IncludeBinaryEdit through RewrittenStatements on real files in a temporary folder. Each
 * case gives a statement held by sub/gfx.pbi, the arguments the reader would note in it and the
 * output's folder. ForOutput builds the model, rewrites its code list and returns the statement as
 * it stands in the output. An argument that names another file from the output, or none, becomes a
 * relative or absolute literal; one that already names the same file stays.
 */
#include "output/include_binary.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/path_text.h"
#include "platform/platform.h"
#include "tests/support/temp_dir.h"

namespace output {
namespace {

// An IncludeBinary argument as the reader notes it: the file (relative to the test folder) and
// its value in the output, "<folder>" at its start standing for the output's folder.
struct Argument {
  // The argument exactly as it appears in the statement; ForOutput finds this text there to set
  // the record's position.
  std::string written;
  std::string file;
  // Whether the reader found the file: a found file is compared by file identity, a missing one by
  // its normal path.
  bool exists;
  std::string value;
};

// Note: the fixture. A project in the test folder: main.pb, data/x.bin, shared.bin, and
// sub/gfx.pbi, which held the statements, beside sub/icons/a.png and sub/only.bin. The output
// goes beside main.pb unless a test says otherwise.
class IncludeBinaryEditTest : public testing::Test {
 protected:
  IncludeBinaryEditTest() {
    for (const char* name : {"main.pb", "data/x.bin", "shared.bin", "sub/gfx.pbi",
                             "sub/icons/a.png", "sub/only.bin", "out/keep"}) {
      // out/keep makes the out/ folder exist for the tests that put the output there.
      dir.Write(name, "x");
    }
  }

  // The form the records hold: absolute and normal, with the system's separator.
  std::string CompilerPath(const std::string& relative) const {
    return model::NormalPath(dir.path() + relative, platform::PathSeparator());
  }

  // The statement as it is to stand in the output.
  std::string ForOutput(const std::string& statement, const std::vector<Argument>& arguments) {
    model::AnalysisModel model;
    model.CodeLines.Append("Before");
    model.CodeLines.Append(statement);
    std::size_t from = 0;
    for (const Argument& argument : arguments) {
      model::IncludeBinaryRecord& record = model.IncludeBinaries.emplace_back();
      record.line = 1;
      record.place = model.CodeLines.LastPlace();
      // Searching on from the end of the previous argument lets equal texts stand for successive
      // arguments of one statement.
      record.argumentAt = statement.find(argument.written, from);
      record.argumentLength = argument.written.size();
      from = record.argumentAt + record.argumentLength;
      record.file = CompilerPath(argument.file);
      record.exists = argument.exists;
      const std::string folder = "<folder>";
      // "<folder>" becomes a mark at 0 that is not a file mark, so the output's folder is put in
      // front of the rest: "<folder>only.bin" gives the output's folder plus "only.bin".
      if (argument.value.compare(0, folder.size(), folder) == 0) {
        record.value = {argument.value.substr(folder.size()), {{0, false}}};
      } else {
        record.value = {argument.value, {}};
      }
      record.outputIncludePath = includePath;
    }
    const std::vector<RewrittenStatement> rewritten =
        RewrittenStatements(model, model::StatementList::kCode,
                            PlaceOfOutput(dir.path() + outputFolder + "Kel_main.pb"));
    // No rewritten statement means every argument already names its file from the output.
    if (rewritten.empty()) {
      return statement;
    }
    EXPECT_EQ(1u, rewritten.size());
    EXPECT_EQ(model.CodeLines.LastPlace(), rewritten[0].place);
    return rewritten[0].text;
  }

  testsupport::TempDir dir;
  std::string outputFolder;
  model::OutputIncludePath includePath;
};

TEST_F(IncludeBinaryEditTest, OutputBesideTheMainFile) {
  struct Case {
    const char* name;
    std::string statement;
    std::vector<Argument> arguments;
    std::string want;
  };
  // "icons/a.png" from beside main.pb would name a missing file, so it becomes the path from the
  // output to sub/icons/a.png. "./data/x.bin" already names data/x.bin from there and stays. A
  // path written with backslashes only keeps them, while "..", #PS$ and "shared.bin" contain no
  // separator as written, so "/" is used.
  const Case cases[] = {
      {"found beside its file",
       "IncludeBinary \"icons/a.png\"",
       {{"\"icons/a.png\"", "sub/icons/a.png", true, "icons/a.png"}},
       "IncludeBinary \"sub/icons/a.png\""},
      {"backslashes stay backslashes",
       "IncludeBinary \"icons\\a.png\"",
       {{"\"icons\\a.png\"", "sub/icons/a.png", true, "icons\\a.png"}},
       "IncludeBinary \"sub\\icons\\a.png\""},
      {"from the parent folder",
       "IncludeBinary \"../shared.bin\"",
       {{"\"../shared.bin\"", "shared.bin", true, "../shared.bin"}},
       "IncludeBinary \"shared.bin\""},
      {"built from the file's folder",
       "IncludeBinary #PB_Compiler_FilePath + \"only.bin\"",
       {{"#PB_Compiler_FilePath + \"only.bin\"", "sub/only.bin", true, "<folder>only.bin"}},
       "IncludeBinary \"sub/only.bin\""},
      {"separators from the system are no style",
       "IncludeBinary \"..\" + #PS$ + \"shared.bin\"",
       {{"\"..\" + #PS$ + \"shared.bin\"", "shared.bin", true, "../shared.bin"}},
       "IncludeBinary \"shared.bin\""},
      {"nor from the file's folder",
       "IncludeBinary #PB_Compiler_FilePath + \"icons\\a.png\"",
       {{"#PB_Compiler_FilePath + \"icons\\a.png\"", "sub/icons/a.png", true,
         "<folder>icons\\a.png"}},
       "IncludeBinary \"sub\\icons\\a.png\""},
      {"found at the base, the output's folder",
       "IncludeBinary \"./data/x.bin\"",
       {{"\"./data/x.bin\"", "data/x.bin", true, "./data/x.bin"}},
       "IncludeBinary \"./data/x.bin\""},
      {"no such file: named where the compiler looks",
       "IncludeBinary \"nothing.png\"",
       {{"\"nothing.png\"", "sub/nothing.png", false, "nothing.png"}},
       "IncludeBinary \"sub/nothing.png\""},
      {"two in one data line, one kept",
       "A: IncludeBinary \"icons/a.png\" : B:\tIncludeBinary \"data/x.bin\" : C: IncludeBinary "
       "\"only.bin\"",
       {{"\"icons/a.png\"", "sub/icons/a.png", true, "icons/a.png"},
        {"\"data/x.bin\"", "data/x.bin", true, "data/x.bin"},
        {"\"only.bin\"", "sub/only.bin", true, "only.bin"}},
       "A: IncludeBinary \"sub/icons/a.png\" : B:\tIncludeBinary \"data/x.bin\" : C: "
       "IncludeBinary \"sub/only.bin\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.want, ForOutput(c.statement, c.arguments));
  }
}

// With the output in out/, each literal first leads up out of out/, even for data/x.bin.
TEST_F(IncludeBinaryEditTest, OutputInAnotherFolder) {
  outputFolder = "out/";
  EXPECT_EQ("IncludeBinary \"../sub/icons/a.png\"",
            ForOutput("IncludeBinary \"icons/a.png\"",
                      {{"\"icons/a.png\"", "sub/icons/a.png", true, "icons/a.png"}}));
  EXPECT_EQ("IncludeBinary \"../data/x.bin\"",
            ForOutput("IncludeBinary \"data/x.bin\"",
                      {{"\"data/x.bin\"", "data/x.bin", true, "data/x.bin"}}));
}

TEST_F(IncludeBinaryEditTest, AnIncludePathInForceInTheOutput) {
  // What is written whenever an IncludePath is in force and the argument does not name the file
  // behind it: the record's file, absolute.
  const std::string absolute = CompilerPath("sub/icons/a.png");
  // The folder of the IncludePath in force, "<folder>" at its start standing for the output's
  // folder; none when it could not be worked out.
  struct Case {
    const char* name;
    bool known;
    std::string folder;
    std::string want;
  };
  // " sub" is trimmed and set behind the output's folder, where icons/a.png names the same file,
  // so the argument stays. "data" leads to a missing data/icons/a.png. An unknown folder gives no
  // base to compare. A blank folder sets no IncludePath, so the relative path is written.
  const Case cases[] = {
      {"names the same file there", true, " sub", "\"icons/a.png\""},
      {"behind the output's own folder", true, "<folder>sub", "\"icons/a.png\""},
      {"names another folder", true, "data", "\"" + absolute + "\""},
      {"unknown folder", false, "", "\"" + absolute + "\""},
      {"an empty folder sets none", true, " ", "\"sub/icons/a.png\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string mark = "<folder>";
    // The fixture's includePath lasts across cases and is copied into every record, so it is reset
    // before each.
    includePath = {};
    includePath.seen = true;
    includePath.known = c.known;
    if (c.folder.compare(0, mark.size(), mark) == 0) {
      includePath.folder.text = c.folder.substr(mark.size());
      includePath.folder.marks.push_back({0, false});
    } else {
      includePath.folder.text = c.folder;
    }
    EXPECT_EQ("IncludeBinary " + c.want,
              ForOutput("IncludeBinary \"icons/a.png\"",
                        {{"\"icons/a.png\"", "sub/icons/a.png", true, "icons/a.png"}}));
  }
}

// With the output in sub/, the missing file's argument already leads where the compiler would
// look. Both spellings stay, because the paths are compared once made normal.
TEST_F(IncludeBinaryEditTest, AMissingFileTheOutputNamesAlreadyStays) {
  outputFolder = "sub/";
  EXPECT_EQ("IncludeBinary \"gone.bin\"",
            ForOutput("IncludeBinary \"gone.bin\"",
                      {{"\"gone.bin\"", "sub/gone.bin", false, "gone.bin"}}));
  EXPECT_EQ("IncludeBinary \"./gone.bin\"",
            ForOutput("IncludeBinary \"./gone.bin\"",
                      {{"\"./gone.bin\"", "sub/gone.bin", false, "./gone.bin"}}));
}

}  // namespace
}  // namespace output
