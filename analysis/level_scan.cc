#include "analysis/level_scan.h"

#include <algorithm>
#include <cassert>
#include <limits>
#include <string>
#include <string_view>
#include <utility>

#include "analysis/call_scanner.h"
#include "app/console.h"
#include "app/text.h"

namespace analysis {

namespace {

constexpr std::int32_t kMaxLevel = 20;

// A count that would pass the largest 32-bit value stays there: a statement that stands in
// many overlapping gaps counts its calls that many times over, which can run past it.
std::int32_t AddCapped(std::int32_t count, std::int64_t more) {
  return static_cast<std::int32_t>(
      std::min<std::int64_t>(count + more, std::numeric_limits<std::int32_t>::max()));
}

// Counts the call sites of one statement `times` over (see Note: overlapping gaps) and
// returns how many named a procedure, times included.
std::int64_t CountInStatement(app::AnalysisModel& model, const ProcedureIndex& index,
                              std::string_view statement, std::int32_t level, std::int32_t times) {
  if (statement.find('(') == std::string_view::npos) {
    return 0;  // no call site
  }
  std::int64_t count = 0;
  CallScan scan = StartCallScan(statement);
  for (std::string_view name = NextCallNameAsWritten(scan); !name.empty();
       name = NextCallNameAsWritten(scan)) {
    const std::size_t found = index.First(app::Crc32Upper(name));
    if (found == ProcedureIndex::kNone) {
      continue;  // not a procedure (the index holds no key 0, so such names pass here too)
    }
    // A call reaches every procedure of its name: two procedures of one name stand in
    // alternative compiler branches, and each branch must keep its own.
    for (std::size_t r = found; r != ProcedureIndex::kNone; r = index.next[r]) {
      app::ProcedureRecord& record = model.Procedures[r];
      record.calls = AddCapped(record.calls, times);
      if (record.level == 0) {
        record.level = level;
      }
    }
    count += times;
  }
  return count;
}

// Note: overlapping gaps.
// The main code is what lies between the procedures: from the line behind one procedure's
// EndProcedure to the line before the next header. A procedure whose EndProcedure never came
// has lastLine 0, so the next gap starts again at index 1 and overlaps the earlier ones; a
// statement in k gaps counts its call sites k times. The prescan therefore sweeps over the
// edges of all gaps, keeping how many gaps hold the current stretch, and scans each statement
// once with that multiplicity: the same counts and levels as scanning gap after gap, in one
// pass however many gaps overlap.
void PreScan(app::AnalysisModel& model, const ProcedureIndex& index) {
  // (line, +1) where a gap starts and (line, -1) behind where it ends.
  std::vector<std::pair<std::int64_t, std::int32_t>> edges;
  auto addGap = [&edges](std::int64_t first, std::int64_t last) {
    if (last >= first) {
      edges.emplace_back(first, 1);
      edges.emplace_back(last + 1, -1);
    }
  };
  std::int64_t gapStart = 0;
  for (const app::ProcedureRecord& record : model.Procedures) {
    addGap(gapStart, std::int64_t{record.firstLine} - 1);
    gapStart = std::int64_t{record.lastLine} + 1;
  }
  addGap(gapStart, static_cast<std::int64_t>(model.CodeLines.size()) - 1);
  std::sort(edges.begin(), edges.end());

  std::int32_t times = 0;
  for (std::size_t k = 0; k + 1 < edges.size(); ++k) {
    times += edges[k].second;
    for (std::int64_t i = edges[k].first; times > 0 && i < edges[k + 1].first; ++i) {
      (void)CountInStatement(model, index, model.CodeLines[static_cast<std::size_t>(i)], 1, times);
    }
  }
}

// Scans the bodies of the procedures of level - 1; true when they held a call of any
// procedure. Procedures reached here get `level` and wait for the next round.
bool DeepScanLevel(app::AnalysisModel& model, const ProcedureIndex& index, std::int32_t level) {
  std::int64_t sum = 0;
  for (std::size_t i = 0; i < model.Procedures.size(); ++i) {
    const app::ProcedureRecord& record = model.Procedures[i];
    if (record.level == level - 1) {
      sum += CountCalls(model, index, record.firstLine + 1, record.lastLine - 1, level);
    }
  }
  return sum != 0;
}

}  // namespace

namespace {

// The first slot to try for a key, in a table of 2^bits slots.
std::size_t HomeSlot(std::uint32_t key, unsigned bits) {
  return static_cast<std::size_t>((key * 0x9E3779B1u) >> (32 - bits));
}

}  // namespace

std::size_t ProcedureIndex::First(std::uint32_t key) const {
  if (key == 0 || slots.empty()) {
    return kNone;
  }
  const std::size_t mask = slots.size() - 1;
  for (std::size_t slot = HomeSlot(key, slotBits);; slot = (slot + 1) & mask) {
    const std::uint64_t entry = slots[slot];
    if (entry == 0) {
      return kNone;
    }
    if (static_cast<std::uint32_t>(entry >> 32) == key) {
      return static_cast<std::size_t>(entry & 0xFFFFFFFFu) - 1;
    }
  }
}

ProcedureIndex IndexProcedures(const app::AnalysisModel& model) {
  ProcedureIndex index;
  const std::size_t count = model.Procedures.size();
  index.next.assign(count, ProcedureIndex::kNone);
  // At most half the slots in use, so that a search ends at a free slot soon.
  unsigned bits = 4;
  while ((std::size_t{1} << bits) < 2 * count) {
    ++bits;
  }
  index.slots.assign(std::size_t{1} << bits, 0);
  index.slotBits = bits;
  const std::size_t mask = index.slots.size() - 1;
  // From the last record to the first, so that each key ends up at its first record and each
  // chain runs in the order of Procedures.
  for (std::size_t i = count; i > 0; --i) {
    const std::uint32_t key = model.Procedures[i - 1].nameKey;
    if (key == 0) {
      continue;  // a call name with key 0 is passed over, so such a record is never matched
    }
    std::size_t slot = HomeSlot(key, bits);
    while (index.slots[slot] != 0 && static_cast<std::uint32_t>(index.slots[slot] >> 32) != key) {
      slot = (slot + 1) & mask;
    }
    if (index.slots[slot] != 0) {
      index.next[i - 1] = static_cast<std::size_t>(index.slots[slot] & 0xFFFFFFFFu) - 1;
    }
    index.slots[slot] = (std::uint64_t{key} << 32) | static_cast<std::uint64_t>(i);
  }
  return index;
}

std::int32_t CountCalls(app::AnalysisModel& model, const ProcedureIndex& index, std::int32_t first,
                        std::int32_t last, std::int32_t level) {
  if (last < first || model.procedureCount < 1) {
    return 0;
  }
  assert(first >= 0 && static_cast<std::size_t>(last) < model.CodeLines.size());
  std::int32_t count = 0;
  for (std::int32_t i = first; i <= last; ++i) {
    count = AddCapped(
        count,
        CountInStatement(model, index, model.CodeLines[static_cast<std::size_t>(i)], level, 1));
  }
  return count;
}

void ScanLevels(app::AnalysisModel& model) {
  model.procedureCount = static_cast<std::int32_t>(model.Procedures.size());
  if (model.procedureCount == 0) {
    return;
  }
  const ProcedureIndex index = IndexProcedures(model);
  app::Print("Do PreScan..");
  PreScan(model, index);
  app::PrintLine("done.");
  app::Print("Do DeepScan..Level: ");
  for (std::int32_t level = 2; level <= kMaxLevel; ++level) {
    app::Print(std::to_string(level) + ".");
    if (!DeepScanLevel(model, index, level)) {
      break;
    }
  }
  app::PrintLine("done.");
}

}  // namespace analysis
