#include "output/file_constants.h"

#include <utility>

#include "model/path_text.h"
#include "model/text.h"
#include "textio/codec.h"

namespace output {

namespace {

// A string literal of the path `path`, in the output's texts; empty when no plain literal can
// hold it.
std::string Literal(std::string_view path, const OutputPlace& output) {
  if (path.find('"') != std::string_view::npos) {
    return {};
  }
  return "\"" + textio::TextFromPath(path, output.textFormat) + "\"";
}

// The text a constant of the record's file is written as in the output; empty when it stays
// as written.
std::string Replacement(std::string_view written, model::FileConstant which, std::string_view file,
                        const OutputPlace& output) {
  const std::string_view name = model::FilePart(file);
  if (which == model::FileConstant::kFilename) {
    return Literal(name, output);
  }
  const std::string relative = model::RelativePath(output.folder, file, '/');
  if (relative.empty()) {  // another root: no relative path leads there
    return Literal(which == model::FileConstant::kFile ? file : model::DirectoryPart(file), output);
  }
  const std::string_view folder = model::DirectoryPart(relative);
  if (which == model::FileConstant::kFilePath) {
    if (folder.empty()) {
      return {};
    }
    const std::string literal = Literal(folder, output);
    return literal.empty() ? std::string() : std::string(written) + " + " + literal;
  }
  const std::string literal = Literal(relative, output);
  return literal.empty() ? std::string() : "#PB_Compiler_FilePath + " + literal;
}

}  // namespace

// Note: file constants in the output. Each constant is written as an expression that gives,
// from the output's place, what it gave in the file that held it: #PB_Compiler_FilePath as
// itself plus the relative folder ("#PB_Compiler_FilePath + "lib/"", "../" where it leads up),
// or as it stands when the file's folder is the output's; #PB_Compiler_File as the folder
// expression and the file's name ("#PB_Compiler_FilePath + "lib/a.pbi""); #PB_Compiler_Filename
// as the name, a literal. Where no relative path leads from the output to the file (another
// drive), the absolute folder or path is written as a literal. Relative parts are written with
// "/", which every system the compiler runs on takes.
void FileConstantEdits(const model::FileConstantRecord& record, const OutputPlace& output,
                       std::string_view statement, std::vector<Edit>& edits) {
  for (const model::FileConstantUse& use : record.uses) {
    if (use.length > statement.size() || use.at > statement.size() - use.length) {
      continue;  // not where the record says: left as it is
    }
    std::string replacement =
        Replacement(statement.substr(use.at, use.length), use.which, record.file, output);
    if (!replacement.empty()) {
      edits.push_back({use.at, use.length, std::move(replacement)});
    }
  }
}

std::string WithFileConstants(std::string_view statement, const model::FileConstantRecord& record,
                              const OutputPlace& output) {
  std::vector<Edit> edits;
  FileConstantEdits(record, output, statement, edits);
  return WithEdits(statement, edits);
}

}  // namespace output
