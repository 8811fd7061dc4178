#include "analysis/level_scan.h"

namespace analysis {

void ScanLevels(app::AnalysisModel& /*model*/) {}

}  // namespace analysis
