// Which procedures the main code reaches, level by level, and how often each is called.
#pragma once

#include <cstdint>
#include <vector>

#include "analysis/macro_text.h"
#include "model/model.h"

namespace analysis {

// The procedure records by name key, each key's records in the order of Procedures. Built
// once, so that looking up a call name does not walk all records.
struct ProcedureIndex {
  static constexpr std::size_t kNone = static_cast<std::size_t>(-1);
  // An open-addressing table: each used slot holds a key in its high 32 bits and the index of
  // the key's first record plus 1 in its low 32 bits; 0 marks a free slot.
  model::PageVector<std::uint64_t> slots;  // 2^slotBits of them
  unsigned slotBits = 0;
  model::PageVector<std::size_t>
      next;  // record index -> next record with its key; kNone at the end
  // The keys of the macros that take parameters: at a use of one, an argument that is a bare
  // name counts as a call of the procedures of that name. Empty in a program without them.
  KeySet macroUses;
  // The index of the first record with the key; kNone when there is none.
  [[nodiscard]] std::size_t First(std::uint32_t key) const;
  // Asks the processor to fetch the key's first slot, for a First that follows soon.
  void Prefetch(std::uint32_t key) const;
};
[[nodiscard]] ProcedureIndex IndexProcedures(const model::AnalysisModel& model);

// Scans CodeLines[first..last] (0-based, inclusive; empty when last < first) and returns the
// number of call sites that name a procedure. Every record of that name gets one more call
// and, while its level is 0, the given level.
std::int32_t CountCalls(model::AnalysisModel& model, const ProcedureIndex& index,
                        std::int32_t first, std::int32_t last, std::int32_t level);

// Sets procedureCount, `level` and `calls` of every procedure record, and prints the two scan
// lines; prints nothing when there is no procedure.
void ScanLevels(model::AnalysisModel& model);

}  // namespace analysis
