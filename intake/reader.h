// Reads a source file and, at the point of each include statement, the file it names, into
// the model: constants, structures, code lines and procedure records.
#pragma once

#include <string>

#include "app/model.h"

namespace intake {

// Reads the main source file, with model.includeBase already set to its folder. A main file
// that cannot be read is an error, an include that cannot be read a warning (app/diagnostics);
// either way reading goes on with what can be read.
void ReadSource(app::AnalysisModel& model, const std::string& path);

}  // namespace intake
