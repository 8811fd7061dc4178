/*
 * Checks WithEdits on one short statement with edits in and out of order, overlapping, or running
 * past its end. Also checks RewrittenStatements on a model whose code and constant lists hold file
 * constants and IncludeBinary records, one statement holding both kinds.
 */
#include "output/rewritten.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace output {
namespace {

TEST(WithEdits, PutsEachEditInItsPlace) {
  struct Case {
    const char* name;
    std::vector<Edit> edits;
    std::string want;
  };
  const std::string statement = "a = b + c";
  // The edit at 8 is listed first yet applied after the one at 0; in the last case a length of 2
  // at 8 runs past the 9 characters.
  const Case cases[] = {
      {"none", {}, "a = b + c"},
      {"in any order", {{8, 1, "\"z\""}, {0, 1, "x"}}, "x = b + \"z\""},
      {"one that reaches into the one in front is left out", {{4, 5, "y"}, {8, 1, "z"}}, "a = y"},
      {"one out of the statement is left out", {{8, 2, "z"}}, "a = b + c"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.want, WithEdits(statement, c.edits));
  }
}

// Note: the model. Statements read from C:/p/main.pb and C:/p/lib/gfx.pbi, the output in C:/p/,
// a folder that is absolute on every system.
TEST(RewrittenStatements, EachListWithTheStatementsThatChange) {
  model::AnalysisModel model;
  // Appends the statement to `lines` and records one use of `name`, found by its spelling, at the
  // line the statement got.
  const auto addFileConstant = [&](model::StatementList list, model::TextList& lines,
                                   const std::string& statement, const std::string& file,
                                   const std::string& name, model::FileConstant which) {
    lines.Append(statement);
    model::FileConstantRecord& record = model.FileConstants.emplace_back();
    record.list = list;
    record.line = lines.size() - 1;
    record.place = lines.LastPlace();
    record.file = file;
    record.uses.push_back({statement.find(name), name.size(), which});
  };
  const auto code = model::StatementList::kCode;
  addFileConstant(code, model.CodeLines, "x$ = #PB_Compiler_FilePath", "C:/p/main.pb",
                  "#PB_Compiler_FilePath", model::FileConstant::kFilePath);
  addFileConstant(model::StatementList::kConstants, model.ConstantLines, "#F$ = #PB_Compiler_File",
                  "C:/p/lib/gfx.pbi", "#PB_Compiler_File", model::FileConstant::kFile);
  model.CodeLines.Append("IncludeBinary \"data.bin\"");  // names the same file from the output
  model::IncludeBinaryRecord& same = model.IncludeBinaries.emplace_back();
  same.line = 1;
  same.place = model.CodeLines.LastPlace();
  // 14 is the length of "IncludeBinary ", and 10 that of the quoted "data.bin".
  same.argumentAt = 14;
  same.argumentLength = 10;
  same.file = "C:/p/data.bin";
  same.value = {"data.bin", {}};
  // The constant is written in lower case; the rewrite goes by the record's position and kind, not
  // by the spelling.
  const std::string both = "Icon: : Data.s #pb_compiler_filename : IncludeBinary \"icons/a.png\"";
  addFileConstant(code, model.CodeLines, both, "C:/p/lib/gfx.pbi", "#pb_compiler_filename",
                  model::FileConstant::kFilename);
  model::IncludeBinaryRecord& moved = model.IncludeBinaries.emplace_back();
  // Same line and place as the file constant record just added, so both edits land in one
  // rewritten statement.
  moved.line = 2;
  moved.place = model.CodeLines.LastPlace();
  moved.argumentAt = both.find("\"icons");
  moved.argumentLength = 13;
  moved.file = "C:/p/lib/icons/a.png";
  moved.value = {"icons/a.png", {}};

  OutputPlace output;
  output.folder = "C:/p/";
  output.file = "C:/p/Kel_main.pb";
  output.currentFolder = "C:/";
  const std::vector<RewrittenStatement> inCode = RewrittenStatements(model, code, output);
  // Only `both` changes in the code list. main.pb lies in the output's folder, so
  // #PB_Compiler_FilePath stays, and data.bin is named the same from there.
  ASSERT_EQ(1u, inCode.size());
  EXPECT_EQ(moved.place, inCode[0].place);
  EXPECT_EQ("Icon: : Data.s \"gfx.pbi\" : IncludeBinary \"lib/icons/a.png\"", inCode[0].text);
  const std::vector<RewrittenStatement> inConstants =
      RewrittenStatements(model, model::StatementList::kConstants, output);
  ASSERT_EQ(1u, inConstants.size());
  EXPECT_EQ("#F$ = #PB_Compiler_FilePath + \"lib/gfx.pbi\"", inConstants[0].text);
  EXPECT_TRUE(RewrittenStatements(model, model::StatementList::kStructures, output).empty());
}

}  // namespace
}  // namespace output
