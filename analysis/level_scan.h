// Which procedures the main code reaches, level by level, and how often each is called.
#pragma once

#include "app/model.h"

namespace analysis {

// Sets `level` and `calls` of every procedure record and prints the two scan lines.
void ScanLevels(app::AnalysisModel& model);

}  // namespace analysis
