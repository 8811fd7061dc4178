#include "analysis/removal.h"

namespace analysis {

void RemoveUnused(app::AnalysisModel& /*model*/) {}

}  // namespace analysis
