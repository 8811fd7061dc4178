// The compiler constants that name the file being compiled, written so that they keep naming
// the file that held them in the merged output, whose folder and name are others.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "model/model.h"
#include "output/rewritten.h"

namespace output {

// Adds to `edits` the file constants of the record's statement that are written otherwise to
// name the record's file from the output at `output` (see Note: file constants in the output
// in output/file_constants.cc).
void FileConstantEdits(const model::FileConstantRecord& record, const OutputPlace& output,
                       std::string_view statement, std::vector<Edit>& edits);

// The statement of a record with its file constants written so.
[[nodiscard]] std::string WithFileConstants(std::string_view statement,
                                            const model::FileConstantRecord& record,
                                            const OutputPlace& output);

}  // namespace output
