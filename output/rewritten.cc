/*
 * Builds the output's place and rewrites statements for it. PlaceOfOutput fixes the current folder
 * and separator that CompilerPath reads. RewrittenStatements walks the file-constant and
 * IncludeBinary records of one list side by side, gathering each statement's edits. WithEdits
 * splices those edits into the statement in one pass.
 */
#include "output/rewritten.h"

#include <algorithm>
#include <utility>

#include "model/path_text.h"
#include "model/text.h"
#include "output/file_constants.h"
#include "output/include_binary.h"
#include "platform/platform.h"

namespace output {

std::string OutputPlace::CompilerPath(std::string_view path) const {
  return model::NormalPath(model::AbsolutePath(path, currentFolder), separator);
}

OutputPlace PlaceOfOutput(const std::string& outputPath) {
  OutputPlace output;
  // These two are set before CompilerPath is called, because it reads both.
  output.currentFolder = platform::CurrentFolder();
  output.separator = platform::PathSeparator();
  output.file = output.CompilerPath(outputPath);
  output.folder = std::string(model::DirectoryPart(output.file));
  return output;
}

std::string WithEdits(std::string_view statement, const std::vector<Edit>& edits) {
  std::vector<const Edit*> inOrder;
  inOrder.reserve(edits.size());
  for (const Edit& edit : edits) {
    inOrder.push_back(&edit);
  }
  // A stable sort keeps edits at one position in the order they were added, so a single forward
  // pass with one copied mark can apply them.
  std::stable_sort(inOrder.begin(), inOrder.end(),
                   [](const Edit* a, const Edit* b) { return a->at < b->at; });
  std::string text;
  std::size_t copied = 0;
  for (const Edit* edit : inOrder) {
    // Example: for "a = b + c" with {4, 5, "y"} and {8, 1, "z"}, the first copies "a = " then "y"
    // and sets copied to 9. The second, at 8, is skipped, giving "a = y".
    if (edit->at < copied || edit->length > statement.size() - edit->at) {
      continue;
    }
    text.append(statement.substr(copied, edit->at - copied));
    text += edit->text;
    copied = edit->at + edit->length;
  }
  text.append(statement.substr(copied));
  return text;
}

// Both kinds of records stand in the order of their lines, the records of one statement
// together; a statement may have records of both kinds (a data section line that names a file
// constant and holds an IncludeBinary), whose edits are made together.
std::vector<RewrittenStatement> RewrittenStatements(const model::AnalysisModel& model,
                                                    model::StatementList list,
                                                    const OutputPlace& output) {
  const model::TextList& lines = list == model::StatementList::kCode        ? model.CodeLines
                                 : list == model::StatementList::kConstants ? model.ConstantLines
                                                                            : model.StructureLines;
  const auto& constants = model.FileConstants;
  const auto& binaries = model.IncludeBinaries;
  const bool code = list == model::StatementList::kCode;
  std::vector<RewrittenStatement> rewritten;
  std::size_t c = 0;
  // IncludeBinary edits are made only for the code list; for the others b starts at the end.
  std::size_t b = code ? 0 : binaries.size();
  const auto skipOtherLists = [&] {
    while (c < constants.size() && constants[c].list != list) {
      ++c;
    }
  };
  skipOtherLists();
  std::vector<Edit> edits;
  while (c < constants.size() || b < binaries.size()) {
    // The next statement with records: the lower line of the two next records.
    const bool takeConstant =
        c < constants.size() && (b == binaries.size() || constants[c].line <= binaries[b].line);
    const char* place = takeConstant ? constants[c].place : binaries[b].place;
    const std::string_view statement = *lines.AtPlace(place);
    edits.clear();
    // Each step consumes at least the record whose place was chosen, so the loop ends.
    if (c < constants.size() && constants[c].place == place) {
      FileConstantEdits(constants[c], output, statement, edits);
      ++c;
      skipOtherLists();
    }
    for (; b < binaries.size() && binaries[b].place == place; ++b) {
      IncludeBinaryEdit(binaries[b], output, statement, edits);
    }
    if (!edits.empty()) {
      rewritten.push_back({place, WithEdits(statement, edits)});
    }
  }
  return rewritten;
}

}  // namespace output
