// Removal of the statements of procedures that were never reached.
#pragma once

#include "model/model.h"

namespace analysis {

// Deletes from CodeLines the lines firstLine..lastLine of every record whose level is 0
// (nothing when lastLine < firstLine). The records themselves stay.
void RemoveUnused(model::AnalysisModel& model);

}  // namespace analysis
