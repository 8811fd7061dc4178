// The compiler constants that name the file being compiled, written so that they keep naming
// the file that held them in the merged output, whose folder and name are others.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "model/model.h"

namespace output {

// A statement of one of the model's lists as it is to stand in the output.
struct WrittenStatement {
  const char* place = nullptr;  // where its list keeps it (model::FileConstantRecord::place)
  std::string text;
};

// The output's place, as the file constants see it.
struct OutputPlace {
  std::string folder;  // absolute and normal, ending in its separator
};
[[nodiscard]] OutputPlace PlaceOfOutput(const std::string& outputPath);

// The statement of a record with its file constants written to name the record's file from the
// output at `output` (see Note: file constants in the output in output/file_constants.cc).
[[nodiscard]] std::string WithFileConstants(std::string_view statement,
                                            const model::FileConstantRecord& record,
                                            const OutputPlace& output);

// The statements of `list` that name file constants, as they are to stand in the output; in
// the order of the list. Statements whose constants name the same from the output are left out.
[[nodiscard]] std::vector<WrittenStatement> FileConstantsForOutput(
    const model::AnalysisModel& model, model::StatementList list, const OutputPlace& output);

}  // namespace output
