// No input file is ever written over: the output and the log are checked against the source
// and every include file by file identity, however the paths are spelled.
#pragma once

#include <string>

#include "model/model.h"

namespace output {

// True when `path` names an existing file that is the source or a file named by an include
// record of the model.
[[nodiscard]] bool IsInputFile(const model::AnalysisModel& model, const std::string& sourcePath,
                               const std::string& path);

}  // namespace output
