// Reads a source file and, at the point of each include statement, the file it names, into
// the model: constants, structures, code lines and procedure records.
#pragma once

#include <string>

#include "app/model.h"

namespace intake {

// Reads the main source file. Problems are reported through app/diagnostics.
void ReadSource(app::AnalysisModel& model, const std::string& path);

}  // namespace intake
