#include "analysis/level_scan.h"

#include <algorithm>
#include <cassert>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "analysis/call_scanner.h"
#include "analysis/macro_text.h"
#include "base/byte_scan.h"
#include "base/bytes.h"
#include "intake/statement.h"
#include "model/page_allocator.h"
#include "model/text.h"
#include "platform/platform.h"
#include "report/console.h"

namespace analysis {

namespace {

constexpr std::int32_t kMaxLevel = 20;

// Record indices, of a size up to the number of records: their memory comes in whole pages.
using Indices = model::PageVector<std::size_t>;

// A count that would pass the largest 32-bit value stays there: a statement that stands in
// many overlapping gaps counts its calls that many times over, which can run past it.
std::int32_t AddCapped(std::int32_t count, std::int64_t more) {
  return static_cast<std::int32_t>(
      std::min<std::int64_t>(count + more, std::numeric_limits<std::int32_t>::max()));
}

// True when the statement holds a "(" anywhere from the 0-based place `from` on, in code or
// not: most statements call nothing, and this look at them is quicker than the scan.
bool HoldsParen(std::string_view statement, std::size_t from) {
  for (std::size_t i = from; i < statement.size(); i += base::TextBlock::kSize) {
    if (base::TextBlock(statement, i).Match('(') != 0) {
      return true;
    }
  }
  return false;
}

// Call sites that a batch on the second thread found, kept apart from the records, which only
// the first thread changes: how many named each record, and the records named, in the order
// first named. Added to the records when both threads are done (AddTally).
struct Tally {
  model::PageVector<std::int64_t> counts;  // by record index
  Indices named;
};

// Call sites on their way to the records they name. Each lookup is a trip to memory for the
// name's slot in the procedure table and another for its records; the names of many statements
// are taken together, and their slots and then their records asked for ahead, so that the
// trips overlap instead of following one another. Within one scan a call adds to its records'
// counts and gives the scan's level to those still at 0, so the order of the lookups changes
// nothing.
class CallBatch {
 public:
  // Each record that gets its level from this batch is added to `reached`, when there is one.
  // With a tally, the batch leaves the records alone and counts there instead.
  CallBatch(model::AnalysisModel& model, const ProcedureIndex& index, std::int32_t level,
            Indices* reached = nullptr, Tally* tally = nullptr)
      : model_(model), index_(index), level_(level), reached_(reached), tally_(tally) {}
  CallBatch(const CallBatch&) = delete;
  CallBatch& operator=(const CallBatch&) = delete;

  // Counts the call sites of one statement `times` over (see Note: overlapping gaps).
  void AddStatement(std::string_view statement, std::int32_t times) {
    if (statement.empty()) {
      return;
    }
    // Most statements are short: their first block is all of them, and the scan starts with it.
    const base::TextBlock first(statement, 0);
    const bool firstHoldsParen = first.Match('(') != 0;
    if (!firstHoldsParen && !HoldsParen(statement, base::TextBlock::kSize)) {
      return;  // no call site
    }
    CallScan scan = firstHoldsParen ? StartCallScan(statement, first) : StartCallScan(statement);
    bool usesMacro = false;
    for (std::string_view name = NextCallNameAsWritten(scan); !name.empty();
         name = NextCallNameAsWritten(scan)) {
      const std::uint32_t key = model::Crc32Upper(name);
      if (key == 0) {
        continue;  // the index holds no key 0
      }
      usesMacro = usesMacro || (!index_.macroUses.empty() && index_.macroUses.count(key) != 0);
      AddKey(key, times);
    }
    if (usesMacro) {
      AddMacroArguments(statement, times);
    }
  }

  // One call site, `times` over, of the procedures whose name has the key (none when no
  // procedure has it).
  void AddKey(std::uint32_t key, std::int32_t times) {
    if (key == 0) {
      return;  // the index holds no key 0
    }
    index_.Prefetch(key);
    calls_[pending_++] = {key, times};
    if (pending_ == kSize) {
      Flush();
    }
  }

  // Looks up what waits; returns how many call sites so far named a procedure, times
  // included.
  std::int64_t Flush() {
    std::size_t found = 0;
    for (std::size_t i = 0; i < pending_; ++i) {
      const std::size_t first = index_.First(calls_[i].key);
      if (first != ProcedureIndex::kNone) {
        if (tally_ == nullptr) {
          base::Prefetch(&model_.Procedures[first]);
        }
        calls_[found++] = {static_cast<std::uint32_t>(first), calls_[i].times};
      }
    }
    for (std::size_t i = 0; i < found; ++i) {
      // A call reaches every procedure of its name: two procedures of one name stand in
      // alternative compiler branches, and each branch must keep its own.
      for (std::size_t r = calls_[i].key; r != ProcedureIndex::kNone; r = index_.next[r]) {
        if (tally_ != nullptr) {
          if (tally_->counts[r] == 0) {
            model::PushBack(tally_->named, r);
          }
          tally_->counts[r] += calls_[i].times;
          continue;
        }
        model::ProcedureRecord& record = model_.Procedures[r];
        record.calls = AddCapped(record.calls, calls_[i].times);
        if (record.level == 0) {
          record.level = level_;
          if (reached_ != nullptr) {
            model::PushBack(*reached_, r);
          }
        }
      }
      count_ += calls_[i].times;
    }
    pending_ = 0;
    return count_;
  }

 private:
  static constexpr std::size_t kSize = 64;
  struct Call {
    std::uint32_t key;  // the name's key; after the lookup, the index of its first record
    std::int32_t times;
  };
  // The bare-name arguments of the uses of macros in the statement, each a call site (see
  // Note: macro arguments in analysis/macro_text.cc).
  void AddMacroArguments(std::string_view statement, std::int32_t times) {
    arguments_.clear();
    FindMacroArguments(statement, index_.macroUses, arguments_);
    for (const std::uint32_t key : arguments_) {
      AddKey(key, times);
    }
  }

  model::AnalysisModel& model_;
  const ProcedureIndex& index_;
  const std::int32_t level_;
  Indices* reached_;
  Tally* tally_;
  Call calls_[kSize];
  std::size_t pending_ = 0;
  std::int64_t count_ = 0;
  std::vector<std::uint32_t> arguments_;
};

// Adds what a batch on the second thread counted to the records, as that batch would have: the
// same counts and levels as one batch that found all the call sites. Empties the tally.
void AddTally(model::AnalysisModel& model, Tally& tally, std::int32_t level, Indices* reached) {
  for (const std::size_t r : tally.named) {
    model::ProcedureRecord& record = model.Procedures[r];
    record.calls = AddCapped(record.calls, tally.counts[r]);
    if (record.level == 0) {
      record.level = level;
      if (reached != nullptr) {
        model::PushBack(*reached, r);
      }
    }
    tally.counts[r] = 0;
  }
  tally.named.clear();
}

// Note: two threads. A scan of many statements is split in two halves of about as many
// statements, and the second half is scanned on a second thread into a tally, while the first
// thread scans the first half into the records; the tally is added to them when both are done.
// The order of the call sites changes no count and no level (see CallBatch), so the results are
// those of one thread. A scan of fewer statements than kSplitFrom stays on one thread.
constexpr std::size_t kSplitFrom = std::size_t{1} << 15;

// Scans in two batches side by side (see Note: two threads): `own(batch)` on this thread into
// the records, `side(batch)` on a second thread into the tally, which is then added. Returns
// how many call sites named a procedure.
template <class Own, class Side>
std::int64_t ScanSideBySide(model::AnalysisModel& model, const ProcedureIndex& index,
                            std::int32_t level, Indices* reached, Tally& tally, const Own& own,
                            const Side& side) {
  if (tally.counts.empty()) {
    tally.counts.assign(model.Procedures.size(), 0);
  }
  std::int64_t found = 0;
  std::int64_t sideFound = 0;
  platform::RunSideBySide(
      [&] {
        CallBatch batch(model, index, level, nullptr, &tally);
        side(batch);
        sideFound = batch.Flush();
      },
      [&] {
        CallBatch batch(model, index, level, reached);
        own(batch);
        found = batch.Flush();
      });
  AddTally(model, tally, level, reached);
  return found + sideFound;
}

// Tells which lines of CodeLines hold noted statements, which are no code to scan (see Note:
// blocks in intake/in_place.cc), for lines asked about in rising order.
class NoteCursor {
 public:
  NoteCursor(const std::vector<model::CodeNote>& notes, std::size_t from)
      : notes_(notes),
        next_(static_cast<std::size_t>(
            std::lower_bound(
                notes.begin(), notes.end(), from,
                [](const model::CodeNote& note, std::size_t line) { return note.line < line; }) -
            notes.begin())) {}
  [[nodiscard]] bool IsNoted(std::size_t line) {
    while (next_ < notes_.size() && notes_[next_].line < line) {
      ++next_;
    }
    return next_ < notes_.size() && notes_[next_].line == line;
  }

 private:
  const std::vector<model::CodeNote>& notes_;
  std::size_t next_;
};

// Note: overlapping gaps.
// The main code is what lies between the procedures: from the line behind one procedure's
// EndProcedure to the line before the next header. A procedure whose EndProcedure never came
// has lastLine 0, so the next gap starts again at index 1 and overlaps the earlier ones; a
// statement in k gaps counts its call sites k times. The prescan therefore sweeps over the
// edges of all gaps, keeping how many gaps hold the current stretch, and scans each statement
// once with that multiplicity: the same counts and levels as scanning gap after gap, in one
// pass however many gaps overlap.

// Statements CodeLines[first, end), each counted `times` over.
struct Stretch {
  std::size_t first;
  std::size_t end;
  std::int32_t times;
};

// The stretches of the main code, in rising order.
std::vector<Stretch> MainCode(const model::AnalysisModel& model) {
  // (line, +1) where a gap starts and (line, -1) behind where it ends.
  std::vector<std::pair<std::int64_t, std::int32_t>> edges;
  auto addGap = [&edges](std::int64_t first, std::int64_t last) {
    if (last >= first) {
      edges.emplace_back(first, 1);
      edges.emplace_back(last + 1, -1);
    }
  };
  std::int64_t gapStart = 0;
  for (const model::ProcedureRecord& record : model.Procedures) {
    addGap(gapStart, std::int64_t{record.firstLine} - 1);
    gapStart = std::int64_t{record.lastLine} + 1;
  }
  addGap(gapStart, static_cast<std::int64_t>(model.CodeLines.size()) - 1);
  std::sort(edges.begin(), edges.end());

  std::vector<Stretch> stretches;
  std::int32_t times = 0;
  for (std::size_t k = 0; k + 1 < edges.size(); ++k) {
    times += edges[k].second;
    if (times > 0 && edges[k].first < edges[k + 1].first) {
      stretches.push_back({static_cast<std::size_t>(edges[k].first),
                           static_cast<std::size_t>(edges[k + 1].first), times});
    }
  }
  return stretches;
}

// Note: macros. A macro is text put in place of its uses, so what its text names is reached
// wherever it is used: its body is scanned as main code, whether or not it is used, but by its
// words rather than by the names in front of "(" (see analysis/macro_text.h): every word that
// names a procedure is a call of it, and a word joined with "#" calls every procedure whose name
// it can form. The macros of the main code are found, and their text scanned, before the
// prescan, in a walk that looks at the first byte of each statement of the main code; the
// prescan then passes over their lines. At a use of a macro that takes parameters, in any code
// the scan reads, an argument that is a bare name is a call (CallBatch::AddMacroArguments). A
// macro defined inside a procedure is read as the procedure's code. A program without macros is
// scanned exactly as before.

// The lines first..last of CodeLines, both included.
struct LineSpan {
  std::size_t first;
  std::size_t last;
};

// The macros of the main code.
struct MainCodeMacros {
  std::vector<LineSpan> spans;  // each from its Macro statement to its EndMacro, in rising order
  std::vector<std::pair<std::uint32_t, std::int32_t>> calls;  // key and times of each name
  KeySet uses;                                                // the keys of those with parameters
};

// Tells which lines lie in one of the spans, for lines asked about in rising order.
class SpanCursor {
 public:
  SpanCursor(const std::vector<LineSpan>& spans, std::size_t from)
      : spans_(spans),
        next_(static_cast<std::size_t>(std::lower_bound(spans.begin(), spans.end(), from,
                                                        [](const LineSpan& span, std::size_t line) {
                                                          return span.last < line;
                                                        }) -
                                       spans.begin())) {}
  [[nodiscard]] bool Holds(std::size_t line) {
    while (next_ < spans_.size() && spans_[next_].last < line) {
      ++next_;
    }
    return next_ < spans_.size() && spans_[next_].first <= line;
  }

 private:
  const std::vector<LineSpan>& spans_;
  std::size_t next_;
};

// Takes the names found in one statement of macro text, `times` over, and empties `names`. The
// names a pattern can form are looked up once for each distinct pattern.
class MacroNameTaker {
 public:
  MacroNameTaker(const model::AnalysisModel& model, const ProcedureIndex& index,
                 MainCodeMacros& macros)
      : model_(model), index_(index), macros_(macros) {}

  void Take(MacroTextNames& names, std::int32_t times) {
    for (const std::uint32_t key : names.words) {
      macros_.calls.emplace_back(key, times);
    }
    for (const NamePattern& pattern : names.patterns) {
      for (const std::uint32_t key : Formed(pattern)) {
        macros_.calls.emplace_back(key, times);
      }
    }
    names.words.clear();
    names.patterns.clear();
  }

 private:
  const std::vector<std::uint32_t>& Formed(const NamePattern& pattern) {
    std::string text;
    for (const std::string& piece : pattern.pieces) {
      text += piece;
      text += '#';
    }
    auto [found, isNew] = formed_.try_emplace(std::move(text));
    if (isNew) {
      if (!names_.has_value()) {
        names_.emplace();
        for (std::size_t i = 0; i < model_.Procedures.size(); ++i) {
          const model::ProcedureRecord& record = model_.Procedures[i];
          if (record.nameKey != 0 && index_.First(record.nameKey) == i) {
            names_->Add(record.name, record.nameKey);
          }
        }
        names_->Sort();
      }
      names_->Find(pattern, found->second);
    }
    return found->second;
  }

  const model::AnalysisModel& model_;
  const ProcedureIndex& index_;
  MainCodeMacros& macros_;
  std::optional<NameIndex> names_;  // made at the first pattern
  std::unordered_map<std::string, std::vector<std::uint32_t>> formed_;
};

bool BeginsWithKeyword(std::string_view statement, char upperFirst, std::string_view upperWord) {
  return !statement.empty() &&
         base::UpperByte(static_cast<unsigned char>(statement[0])) ==
             static_cast<unsigned char>(upperFirst) &&
         intake::BeginsWithWord(statement, upperWord);
}

// Finds the macros of the main code and the names in their text (see Note: macros).
MainCodeMacros FindMacros(const model::AnalysisModel& model, const ProcedureIndex& index,
                          const std::vector<Stretch>& stretches) {
  MainCodeMacros macros;
  if (stretches.empty()) {
    return macros;
  }
  MacroNameTaker taker(model, index, macros);
  MacroTextNames names;
  NoteCursor notes(model.CodeNotes, stretches.front().first);
  bool open = false;
  std::vector<std::uint32_t> parameters;
  for (const Stretch& stretch : stretches) {
    auto statement = model.CodeLines.At(stretch.first);
    for (std::size_t i = stretch.first; i < stretch.end; ++i, ++statement) {
      if (notes.IsNoted(i)) {
        continue;  // a definition kept in place, which no macro holds
      }
      if (!open) {
        if (!BeginsWithKeyword(*statement, 'M', "MACRO")) {
          continue;
        }
        open = true;
        const MacroHeader header = ReadMacroHeader(*statement);
        if (header.takesParameters && header.nameKey != 0) {
          macros.uses.insert(header.nameKey);
        }
        parameters = header.parameterKeys;
        macros.spans.push_back({i, i});
        FindMacroTextNames(header.rest, parameters, names);  // default values are macro text
      } else {
        macros.spans.back().last = i;
        if (BeginsWithKeyword(*statement, 'E', "ENDMACRO")) {
          open = false;
          continue;
        }
        FindMacroTextNames(*statement, parameters, names);
      }
      taker.Take(names, stretch.times);
    }
  }
  return macros;
}

void ScanStretches(CallBatch& batch, const model::AnalysisModel& model,
                   const std::vector<Stretch>& stretches, const std::vector<LineSpan>& macros) {
  if (stretches.empty()) {
    return;
  }
  NoteCursor notes(model.CodeNotes, stretches.front().first);
  SpanCursor inMacro(macros, stretches.front().first);
  for (const Stretch& stretch : stretches) {
    auto statement = model.CodeLines.At(stretch.first);
    for (std::size_t i = stretch.first; i < stretch.end; ++i, ++statement) {
      if (!notes.IsNoted(i) && !inMacro.Holds(i)) {
        batch.AddStatement(*statement, stretch.times);
      }
    }
  }
}

void AddMacroCalls(CallBatch& batch, const MainCodeMacros& macros) {
  for (const auto& [key, times] : macros.calls) {
    batch.AddKey(key, times);
  }
}

void PreScan(model::AnalysisModel& model, const ProcedureIndex& index, std::vector<Stretch> own,
             const MainCodeMacros& macros, Tally& tally) {
  std::size_t total = 0;
  for (const Stretch& stretch : own) {
    total += stretch.end - stretch.first;
  }
  if (total < kSplitFrom) {
    CallBatch batch(model, index, 1);
    AddMacroCalls(batch, macros);
    ScanStretches(batch, model, own, macros.spans);
    (void)batch.Flush();
    return;
  }
  // The second half: from the stretch that holds the middle statement on, that stretch cut.
  std::vector<Stretch> side;
  std::size_t before = 0;
  for (std::size_t k = 0; k < own.size(); ++k) {
    const std::size_t length = own[k].end - own[k].first;
    if (before + length > total / 2) {
      const std::size_t middle = own[k].first + (total / 2 - before);
      side.push_back({middle, own[k].end, own[k].times});
      side.insert(side.end(), own.begin() + static_cast<std::ptrdiff_t>(k) + 1, own.end());
      own.resize(k + 1);
      own[k].end = middle;
      break;
    }
    before += length;
  }
  (void)ScanSideBySide(
      model, index, 1, nullptr, tally,
      [&](CallBatch& batch) {
        AddMacroCalls(batch, macros);
        ScanStretches(batch, model, own, macros.spans);
      },
      [&](CallBatch& batch) { ScanStretches(batch, model, side, macros.spans); });
}

// Adds the statements CodeLines[first..last] to the batch, once each, but for noted ones; none
// when last < first. `statement` stands at CodeLines[first].
void AddRange(CallBatch& batch, const model::AnalysisModel& model,
              model::TextList::Iterator statement, std::int32_t first, std::int32_t last) {
  assert(last < first || (first >= 0 && static_cast<std::size_t>(last) < model.CodeLines.size()));
  if (last < first) {
    return;
  }
  if (model.CodeNotes.empty()) {
    for (std::int32_t i = first; i <= last; ++i, ++statement) {
      batch.AddStatement(*statement, 1);
    }
    return;
  }
  NoteCursor notes(model.CodeNotes, static_cast<std::size_t>(first));
  for (std::int32_t i = first; i <= last; ++i, ++statement) {
    if (!notes.IsNoted(static_cast<std::size_t>(i))) {
      batch.AddStatement(*statement, 1);
    }
  }
}

// The body of a record: the statements behind its header, up to its EndProcedure.
void AddBody(CallBatch& batch, const model::AnalysisModel& model,
             const model::ProcedureRecord& record) {
  const std::int32_t first = record.firstLine + 1;
  const std::int32_t last = record.lastLine - 1;
  if (last < first) {
    return;
  }
  // The header's place is known when the reader made the record; a search finds it otherwise.
  model::TextList::Iterator statement =
      record.headerPlace != nullptr
          ? model.CodeLines.AtPlace(record.headerPlace)
          : model.CodeLines.At(static_cast<std::size_t>(record.firstLine));
  AddRange(batch, model, ++statement, first, last);
}

// Note: fetching ahead. The bodies one round scans lie apart in memory (of chains of calls,
// a round takes one link of every chain), and each costs trips to memory, one after the
// other: its record, then the statements of its body. The round asks for these a few bodies
// ahead, so that the trips of several bodies overlap: the record kRecordsAhead bodies ahead,
// and kTextsAhead bodies ahead the kLines cache lines from the place of its header in
// CodeLines, behind which the statements of the body stand one after the other. What is asked
// for changes no result.
constexpr std::size_t kRecordsAhead = 6;
constexpr std::size_t kTextsAhead = 3;
constexpr std::size_t kLines = 8;
constexpr std::uintptr_t kCacheLine = 64;

// Asks for what the bodies behind bodies[k] need, before bodies[k] is scanned.
void FetchAhead(const model::AnalysisModel& model, const std::size_t* bodies, std::size_t count,
                std::size_t k) {
  if (k + kRecordsAhead < count) {
    base::Prefetch(&model.Procedures[bodies[k + kRecordsAhead]]);
  }
  if (k + kTextsAhead < count) {
    const char* at = model.Procedures[bodies[k + kTextsAhead]].headerPlace;
    for (std::size_t line = 0; at != nullptr && line < kLines; ++line) {
      base::Prefetch(at, line * kCacheLine);
    }
  }
}

// The number of statements in a record's body.
std::size_t BodyLength(const model::ProcedureRecord& record) {
  return static_cast<std::size_t>(std::max(0, record.lastLine - record.firstLine - 1));
}

// Scans the bodies of `count` procedures, bodies[0] to bodies[count - 1].
void ScanBodies(CallBatch& batch, const model::AnalysisModel& model, const std::size_t* bodies,
                std::size_t count) {
  for (std::size_t k = 0; k < count; ++k) {
    FetchAhead(model, bodies, count, k);
    AddBody(batch, model, model.Procedures[bodies[k]]);
  }
}

// Note: level rounds. Each round scans the bodies of the procedures that the round before
// reached, and only those: a procedure gets its level once, so the procedures of level - 1 are
// the ones that got it in the round before (in the prescan, or as entry points, for level 1).
// They are scanned in the order of Procedures, as a walk over all records would find them;
// within a round the order changes no count and no level (see CallBatch) but keeps the reads
// of the code in rising order.
//
// Scans the bodies of the procedures `scanned` (indices into Procedures, all of level - 1);
// true when they held a call of any procedure. Procedures reached here get `level` and are
// added to `reached`, for the next round.
bool DeepScanLevel(model::AnalysisModel& model, const ProcedureIndex& index, std::int32_t level,
                   const Indices& scanned, Indices& reached, Tally& tally) {
  std::size_t total = 0;
  for (const std::size_t r : scanned) {
    total += BodyLength(model.Procedures[r]);
  }
  if (total < kSplitFrom) {
    CallBatch batch(model, index, level, &reached);
    ScanBodies(batch, model, scanned.data(), scanned.size());
    return batch.Flush() != 0;
  }
  // The second thread takes the bodies from the one that holds the middle statement on.
  std::size_t half = 0;
  for (std::size_t before = 0; half < scanned.size() && before < total / 2; ++half) {
    before += BodyLength(model.Procedures[scanned[half]]);
  }
  return ScanSideBySide(
             model, index, level, &reached, tally,
             [&](CallBatch& batch) { ScanBodies(batch, model, scanned.data(), half); },
             [&](CallBatch& batch) {
               ScanBodies(batch, model, scanned.data() + half, scanned.size() - half);
             }) != 0;
}

// Note: entry points. The procedures a DLL exports (ProcedureDLL, ProcedureCDLL) are called
// from outside the program, and a Runtime procedure is found by its name in a string: each is
// reached from the main code whether or not a call to it is found, and its body is scanned at
// level 2 as any other of level 1.
void MarkEntryPoints(model::AnalysisModel& model) {
  for (model::ProcedureRecord& record : model.Procedures) {
    if (record.kind == model::ProcedureKind::kDll || record.kind == model::ProcedureKind::kCDll ||
        record.runtime) {
      record.level = 1;
    }
  }
}

// Puts distinct record indices in rising order, as a sort would: each sets a bit, and the bits
// are read back in order, which costs a word per 32 records instead of a sort's comparisons.
void PutInOrder(Indices& indices, std::vector<unsigned>& bits) {
  for (const std::size_t i : indices) {
    bits[i / 32] |= 1u << (i % 32);
  }
  indices.clear();
  for (std::size_t word = 0; word < bits.size(); ++word) {
    for (unsigned set = bits[word]; set != 0; set &= set - 1) {
      model::PushBack(indices, word * 32 + base::LowestSetBit(set));
    }
    bits[word] = 0;
  }
}

}  // namespace

namespace {

// The first slot to try for a key, in a table of 2^bits slots.
std::size_t HomeSlot(std::uint32_t key, unsigned bits) {
  return static_cast<std::size_t>((key * 0x9E3779B1u) >> (32 - bits));
}

}  // namespace

void ProcedureIndex::Prefetch(std::uint32_t key) const {
  if (!slots.empty()) {
    base::Prefetch(&slots[HomeSlot(key, slotBits)]);
  }
}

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

ProcedureIndex IndexProcedures(const model::AnalysisModel& model) {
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

std::int32_t CountCalls(model::AnalysisModel& model, const ProcedureIndex& index,
                        std::int32_t first, std::int32_t last, std::int32_t level) {
  if (last < first || model.procedureCount < 1) {
    return 0;
  }
  CallBatch batch(model, index, level);
  AddRange(batch, model, model.CodeLines.At(static_cast<std::size_t>(first)), first, last);
  return AddCapped(0, batch.Flush());
}

void ScanLevels(model::AnalysisModel& model) {
  model.procedureCount = static_cast<std::int32_t>(model.Procedures.size());
  if (model.procedureCount == 0) {
    return;
  }
  ProcedureIndex index = IndexProcedures(model);
  Tally tally;  // for the scans split in two, sized at its first use
  report::Print("Do PreScan..");
  MarkEntryPoints(model);
  std::vector<Stretch> mainCode = MainCode(model);
  MainCodeMacros macros = FindMacros(model, index, mainCode);
  index.macroUses = std::move(macros.uses);
  PreScan(model, index, std::move(mainCode), macros, tally);
  report::PrintLine("done.");
  report::Print("Do DeepScan..Level: ");
  // The rounds take turns with the room of these two, which grows as model::PushBack grows it.
  Indices scanned;
  for (std::size_t i = 0; i < model.Procedures.size(); ++i) {
    if (model.Procedures[i].level == 1) {
      model::PushBack(scanned, i);
    }
  }
  Indices reached;
  std::vector<unsigned> bits((model.Procedures.size() + 31) / 32);
  for (std::int32_t level = 2; level <= kMaxLevel; ++level) {
    report::Print(std::to_string(level) + ".");
    reached.clear();
    if (!DeepScanLevel(model, index, level, scanned, reached, tally)) {
      break;
    }
    PutInOrder(reached, bits);
    scanned.swap(reached);
  }
  report::PrintLine("done.");
}

}  // namespace analysis
