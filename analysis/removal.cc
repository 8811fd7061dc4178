#include "analysis/removal.h"

#include <cstddef>
#include <utility>
#include <vector>

namespace analysis {

// The records' line ranges are disjoint and rise along Procedures, so removing them all in one
// pass leaves what removing them one by one, from the last record to the first, would leave.
void RemoveUnused(model::AnalysisModel& model) {
  std::vector<std::pair<std::size_t, std::size_t>> ranges;
  const auto count = static_cast<std::size_t>(model.procedureCount);
  for (std::size_t i = 0; i < count && i < model.Procedures.size(); ++i) {
    const model::ProcedureRecord& record = model.Procedures[i];
    if (record.level == 0 && record.lastLine >= record.firstLine) {
      ranges.emplace_back(static_cast<std::size_t>(record.firstLine),
                          static_cast<std::size_t>(record.lastLine));
    }
  }
  model.CodeLines.RemoveRanges(ranges);
}

}  // namespace analysis
