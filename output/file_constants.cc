#include "output/file_constants.h"

#include "model/path_text.h"
#include "model/text.h"
#include "platform/platform.h"

namespace output {

namespace {

// A string literal of `text`; empty when no plain literal can hold it.
std::string Literal(std::string_view text) {
  if (text.find('"') != std::string_view::npos) {
    return {};
  }
  return "\"" + std::string(text) + "\"";
}

// The text a constant of the record's file is written as in the output; empty when it stays
// as written.
std::string Replacement(std::string_view written, model::FileConstant which, std::string_view file,
                        const OutputPlace& output) {
  const std::string_view name = model::FilePart(file);
  if (which == model::FileConstant::kFilename) {
    return Literal(name);
  }
  const std::string relative = model::RelativePath(output.folder, file, '/');
  if (relative.empty()) {  // another root: no relative path leads there
    return Literal(which == model::FileConstant::kFile ? file : model::DirectoryPart(file));
  }
  const std::string_view folder = model::DirectoryPart(relative);
  if (which == model::FileConstant::kFilePath) {
    if (folder.empty()) {
      return {};
    }
    const std::string literal = Literal(folder);
    return literal.empty() ? std::string() : std::string(written) + " + " + literal;
  }
  const std::string literal = Literal(relative);
  return literal.empty() ? std::string() : "#PB_Compiler_FilePath + " + literal;
}

}  // namespace

OutputPlace PlaceOfOutput(const std::string& outputPath) {
  const std::string path = model::NormalPath(
      model::AbsolutePath(outputPath, platform::CurrentFolder()), platform::PathSeparator());
  return {std::string(model::DirectoryPart(path))};
}

// Note: file constants in the output. Each constant is written as an expression that gives,
// from the output's place, what it gave in the file that held it: #PB_Compiler_FilePath as
// itself plus the relative folder ("#PB_Compiler_FilePath + "lib/"", "../" where it leads up),
// or as it stands when the file's folder is the output's; #PB_Compiler_File as the folder
// expression and the file's name ("#PB_Compiler_FilePath + "lib/a.pbi""); #PB_Compiler_Filename
// as the name, a literal. Where no relative path leads from the output to the file (another
// drive), the absolute folder or path is written as a literal. Relative parts are written with
// "/", which every system the compiler runs on takes.
std::string WithFileConstants(std::string_view statement, const model::FileConstantRecord& record,
                              const OutputPlace& output) {
  std::string out;
  std::size_t copied = 0;
  for (const model::FileConstantUse& use : record.uses) {
    if (use.at < copied || use.at + use.length > statement.size()) {
      continue;  // not where the record says: left as it is
    }
    const std::string_view written = statement.substr(use.at, use.length);
    const std::string replacement = Replacement(written, use.which, record.file, output);
    if (replacement.empty()) {
      continue;
    }
    out.append(statement.substr(copied, use.at - copied));
    out += replacement;
    copied = use.at + use.length;
  }
  out.append(statement.substr(copied));
  return out;
}

std::vector<WrittenStatement> FileConstantsForOutput(const model::AnalysisModel& model,
                                                     model::StatementList list,
                                                     const OutputPlace& output) {
  const model::TextList& lines = list == model::StatementList::kCode        ? model.CodeLines
                                 : list == model::StatementList::kConstants ? model.ConstantLines
                                                                            : model.StructureLines;
  std::vector<WrittenStatement> written;
  for (const model::FileConstantRecord& record : model.FileConstants) {
    if (record.list != list) {
      continue;
    }
    const std::string_view statement = *lines.AtPlace(record.place);
    std::string text = WithFileConstants(statement, record, output);
    if (text != statement) {
      written.push_back({record.place, std::move(text)});
    }
  }
  return written;
}

}  // namespace output
