/*
 * Checks WithFileConstants end to end. RecordOf finds the three constants in a statement by their
 * spelling and builds the record the reader would give. A table of held-file and output-folder
 * pairs then compares the rewritten statement with the expected text.
 */
#include "output/file_constants.h"

#include <gtest/gtest.h>

#include <string>

namespace output {
namespace {

// A statement read in `file`, whose uses of the file constants are found by their spelling.
model::FileConstantRecord RecordOf(const std::string& statement, const std::string& file) {
  model::FileConstantRecord record;
  record.file = file;
  struct Name {
    const char* text;
    model::FileConstant which;
  };
  // The bare #PB_Compiler_File is a prefix of both longer names, so it is tried last; in any other
  // order "#PB_Compiler_FilePath" would be recorded as #PB_Compiler_File with a length of 17.
  const Name names[] = {{"#PB_Compiler_FilePath", model::FileConstant::kFilePath},
                        {"#PB_Compiler_Filename", model::FileConstant::kFilename},
                        {"#PB_Compiler_File", model::FileConstant::kFile}};
  for (std::size_t at = statement.find('#'); at != std::string::npos;
       at = statement.find('#', at + 1)) {
    for (const Name& name : names) {
      if (statement.compare(at, std::string(name.text).size(), name.text) == 0) {
        record.uses.push_back({at, std::string(name.text).size(), name.which});
        break;
      }
    }
  }
  return record;
}

TEST(WithFileConstants, NamesTheFileThatHeldThemFromTheOutput) {
  const std::string statement =
      "Debug #PB_Compiler_FilePath + \"a.png\" + #PB_Compiler_File + #PB_Compiler_Filename";
  struct Case {
    const char* name;
    std::string file;
    std::string outputFolder;
    std::string want;
  };
  // In the first case the path from /p/src/ is "lib/a.pbi", so the folder constant gains "lib/"
  // and the file constant becomes the folder expression plus "lib/a.pbi". Where the held file's
  // folder is the output's own, the relative folder is empty and #PB_Compiler_FilePath stays as
  // written.
  const Case cases[] = {
      {"a file in a subfolder", "/p/src/lib/a.pbi", "/p/src/",
       "Debug #PB_Compiler_FilePath + \"lib/\" + \"a.png\" + #PB_Compiler_FilePath + "
       "\"lib/a.pbi\" + \"a.pbi\""},
      {"the output in another folder: up and down", "/p/src/main.pb", "/p/out/",
       "Debug #PB_Compiler_FilePath + \"../src/\" + \"a.png\" + #PB_Compiler_FilePath + "
       "\"../src/main.pb\" + \"main.pb\""},
      {"a file in the parent folder", "/p/a.pbi", "/p/src/",
       "Debug #PB_Compiler_FilePath + \"../\" + \"a.png\" + #PB_Compiler_FilePath + \"../a.pbi\" "
       "+ \"a.pbi\""},
      {"the same folder: the folder stays", "/p/src/main.pb", "/p/src/",
       "Debug #PB_Compiler_FilePath + \"a.png\" + #PB_Compiler_FilePath + \"main.pb\" + "
       "\"main.pb\""},
      {"no relative path: absolute literals", "D:\\lib\\a.pbi", "C:\\out\\",
       "Debug \"D:\\lib\\\" + \"a.png\" + \"D:\\lib\\a.pbi\" + \"a.pbi\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Only the folder is set; the text format keeps its default.
    OutputPlace output;
    output.folder = c.outputFolder;
    EXPECT_EQ(c.want, WithFileConstants(statement, RecordOf(statement, c.file), output));
  }
}

}  // namespace
}  // namespace output
