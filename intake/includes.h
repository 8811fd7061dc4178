// Include statements: the path of the file an IncludeFile / XIncludeFile statement names, the
// once-only rule of XIncludeFile, and the include base that IncludePath sets.
#pragma once

#include <string>
#include <string_view>

#include "intake/read_state.h"
#include "model/model.h"

namespace intake {

// The path to read for an include statement (trimmed, beginning with its keyword), recorded in
// model.Includes; empty when nothing is to be read: an empty path, or an XIncludeFile whose
// path key or existing file an earlier record already has. A relative path stands behind
// state.includeBase; where that names no file, it is looked up in `includerFolder`, the folder
// of the file that holds the statement.
[[nodiscard]] std::string ResolveInclude(model::AnalysisModel& model, ReadState& state,
                                         std::string_view statement,
                                         std::string_view includerFolder);

// The include base after an IncludePath statement: the folder it names, absolute or behind
// `fileFolder` (the folder of the file that holds it), or `driverBase` when it names none.
[[nodiscard]] std::string IncludeBaseAfter(std::string_view statement, std::string_view fileFolder,
                                           std::string_view driverBase);

}  // namespace intake
