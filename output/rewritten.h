// Statements written otherwise in the output than they were read: pieces that name a file from
// the place of the file that held them, which in the merged output is the output's place.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "base/text_format.h"
#include "model/model.h"

namespace output {

// Where the output stands, as the compiler sees it, and how paths are made absolute and normal.
struct OutputPlace {
  std::string folder;  // absolute and normal, ending in its separator
  std::string file;    // absolute and normal
  std::string currentFolder;
  char separator = '/';
  // The form of the output's texts: a path goes into a statement as TextFromPath makes it.
  base::TextFormat textFormat = base::TextFormat::Ansi;
  [[nodiscard]] std::string CompilerPath(std::string_view path) const;
};
[[nodiscard]] OutputPlace PlaceOfOutput(const std::string& outputPath);

// A piece of a statement, `length` characters at `at`, written as `text` in the output.
struct Edit {
  std::size_t at = 0;
  std::size_t length = 0;
  std::string text;
};

// The statement with its edits, in the order of their places; an edit that reaches into the
// one in front of it, or out of the statement, is left out.
[[nodiscard]] std::string WithEdits(std::string_view statement, const std::vector<Edit>& edits);

// A statement of one of the model's lists as it is to stand in the output.
struct RewrittenStatement {
  const char* place = nullptr;  // where its list keeps it (TextList::LastPlace)
  std::string text;
};

// The statements of `list` that are written otherwise from the output at `output`, in the order
// of the list: their file constants (output/file_constants.h) and, in CodeLines, their
// IncludeBinary arguments (output/include_binary.h). A statement that comes out as it was read
// is left out.
[[nodiscard]] std::vector<RewrittenStatement> RewrittenStatements(const model::AnalysisModel& model,
                                                                  model::StatementList list,
                                                                  const OutputPlace& output);

}  // namespace output
