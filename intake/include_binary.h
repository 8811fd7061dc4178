// IncludeBinary statements as they are to stand in the merged output, whose folder need not be
// the folder of the file that held them.
#pragma once

#include <string>
#include <string_view>

#include "intake/includes.h"
#include "intake/read_state.h"

namespace intake {

// True when the statement holds an IncludeBinary: at its start, or behind labels and colons
// (a data section line such as `Icon: : IncludeBinary "icon.png"`).
[[nodiscard]] bool HoldsIncludeBinary(std::string_view statement);

// The statement as it is to stand in the output, given that it was read in `file`: the
// statement itself, or `scratch` holding a copy in which the argument of each IncludeBinary
// that would name another file from the output names its file (see Note: IncludeBinary in the
// output). An argument that cannot be evaluated is reported and stays as written.
[[nodiscard]] std::string_view IncludeBinaryForOutput(std::string_view statement,
                                                      const ReadState& state,
                                                      const StatementFile& file,
                                                      std::string& scratch);

}  // namespace intake
