// IncludeBinary statements: the file each argument names, noted for the writer, which names
// that file from the output's place (see Note: IncludeBinary in the output in
// output/include_binary.cc).
#pragma once

#include <string_view>

#include "intake/includes.h"
#include "intake/read_state.h"
#include "model/model.h"

namespace intake {

// True when the statement holds an IncludeBinary: at its start, or behind labels and colons
// (a data section line such as `Icon: : IncludeBinary "icon.png"`).
[[nodiscard]] bool HoldsIncludeBinary(std::string_view statement);

// For a statement read in `file` that was just appended as the last element of CodeLines: adds
// a record to model.IncludeBinaries for each IncludeBinary it holds, with the file its argument
// names and the argument's value in the output. An argument that cannot be evaluated is
// reported and gets no record: it stays as written.
void NoteIncludeBinaries(model::AnalysisModel& model, const ReadState& state,
                         const StatementFile& file, std::string_view statement);

}  // namespace intake
