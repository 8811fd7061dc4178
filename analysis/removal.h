// Removal of the statements of procedures that were never reached.
#pragma once

#include "model/model.h"

namespace analysis {

// Deletes from CodeLines the lines firstLine..lastLine of every record whose level is 0
// (nothing when lastLine < firstLine), and every Declare line that no kept procedure needs
// where it stands (model/declares.h). The records themselves stay; CodeNotes no longer index
// CodeLines afterwards.
void RemoveUnused(model::AnalysisModel& model);

}  // namespace analysis
