#include "analysis/removal.h"

#include <cstddef>
#include <utility>
#include <vector>

#include "model/declares.h"

namespace analysis {

namespace {

using Ranges = model::IndexRanges;

// The line ranges of the records whose level is 0, ascending and disjoint.
Ranges UnreachedRanges(const model::AnalysisModel& model) {
  Ranges ranges;
  const auto count = static_cast<std::size_t>(model.procedureCount);
  ranges.reserve(count);  // room enough for all of them: growing would copy them again
  for (std::size_t i = 0; i < count && i < model.Procedures.size(); ++i) {
    const model::ProcedureRecord& record = model.Procedures[i];
    if (record.level == 0 && record.lastLine >= record.firstLine) {
      ranges.push_back({static_cast<std::size_t>(record.firstLine),
                        static_cast<std::size_t>(record.lastLine), record.headerPlace,
                        record.endPlace});
    }
  }
  return ranges;
}

bool InCodeLines(const model::FileConstantRecord& record) {
  return record.list == model::StatementList::kCode;
}
bool InCodeLines(const model::IncludeBinaryRecord& /*record*/) {
  return true;
}

// Drops the records of the code statements in the ranges, which go with them: the file constants
// and the IncludeBinary arguments that the writer would rewrite.
template <typename Record>
void DropRecordsIn(std::vector<Record>& records, const Ranges& ranges) {
  std::size_t next = 0;  // the first range that may still hold a record
  std::size_t kept = 0;
  for (std::size_t i = 0; i < records.size(); ++i) {
    const std::size_t line = records[i].line;
    if (InCodeLines(records[i])) {
      while (next < ranges.size() && ranges[next].last < line) {
        ++next;
      }
      if (next < ranges.size() && ranges[next].first <= line) {
        continue;
      }
    }
    if (kept != i) {
      records[kept] = std::move(records[i]);
    }
    ++kept;
  }
  records.erase(records.begin() + static_cast<std::ptrdiff_t>(kept), records.end());
}

}  // namespace

// The records' line ranges are disjoint and rise along Procedures, and so do the noted lines;
// merged in order, they are removed in one pass, which leaves what removing them one by one,
// from the last to the first, would leave. A Declare line stays only for a name that is not
// declared in front and that a kept procedure bears (see model/declares.h).
void RemoveUnused(model::AnalysisModel& model) {
  const Ranges procedures = UnreachedRanges(model);
  const std::vector<std::uint32_t> inPlace = model::KeysDeclaredInPlace(model);
  Ranges ranges;
  ranges.reserve(procedures.size() + model.CodeNotes.size());
  std::size_t next = 0;  // the first procedure range not yet taken
  for (const model::CodeNote& note : model.CodeNotes) {
    if (!note.isDeclare || model::HasKey(inPlace, note.declareKey)) {
      continue;
    }
    while (next < procedures.size() && procedures[next].last < note.line) {
      ranges.push_back(procedures[next++]);
    }
    if (next < procedures.size() && procedures[next].first <= note.line) {
      continue;  // inside a procedure that goes anyway
    }
    ranges.push_back({note.line, note.line});
  }
  ranges.insert(ranges.end(), procedures.begin() + static_cast<std::ptrdiff_t>(next),
                procedures.end());
  DropRecordsIn(model.FileConstants, ranges);
  DropRecordsIn(model.IncludeBinaries, ranges);
  model.CodeLines.RemoveRanges(ranges);
}

}  // namespace analysis
