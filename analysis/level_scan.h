// Which procedures the main code reaches, level by level, and how often each is called.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "app/model.h"

namespace analysis {

// The procedure records by name key, each key's records in the order of Procedures. Built
// once, so that looking up a call name does not walk all records.
struct ProcedureIndex {
  std::unordered_map<std::uint32_t, std::size_t> first;  // key -> index of its first record
  std::vector<std::size_t> next;  // record index -> next record with its key; kNone at the end
  static constexpr std::size_t kNone = static_cast<std::size_t>(-1);
};
[[nodiscard]] ProcedureIndex IndexProcedures(const app::AnalysisModel& model);

// Scans CodeLines[first..last] (0-based, inclusive; empty when last < first) and returns the
// number of call sites that name a procedure. Every record of that name gets one more call
// and, while its level is 0, the given level.
std::int32_t CountCalls(app::AnalysisModel& model, const ProcedureIndex& index, std::int32_t first,
                        std::int32_t last, std::int32_t level);

// Sets procedureCount, `level` and `calls` of every procedure record, and prints the two scan
// lines; prints nothing when there is no procedure.
void ScanLevels(app::AnalysisModel& model);

}  // namespace analysis
