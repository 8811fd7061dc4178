#include "intake/reader.h"

#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>
#include <string_view>
#include <vector>

#include "intake/in_place.h"
#include "intake/includes.h"
#include "intake/line_rules.h"
#include "intake/second_half.h"
#include "intake/statement.h"
#include "intake/take.h"
#include "model/text.h"
#include "platform/platform.h"
#include "report/diagnostics.h"
#include "textio/text_file.h"

namespace intake {

namespace {

// What one run of the reader keeps across files.
struct ReadContext {
  ReadContext(model::AnalysisModel& m, ReadState& s, const ReadLimits& l)
      : model(m), state(s), target{m, s}, limits(l) {}
  model::AnalysisModel& model;
  ReadState& state;
  const ReadTarget target;
  const ReadLimits& limits;
  std::size_t includeReads = 0;               // include files read so far, repeats counted
  std::vector<platform::FileIdentity> chain;  // the files being read, the main file first
  std::deque<std::string> lines;              // one line buffer per nesting depth, reused
  std::deque<std::string> joins;              // one buffer for continued lines per depth
  std::deque<std::string> waiting;            // a "!" line that ended a continued one
  // Threads reading now: this one and the second halves under way (see Note: halves on demand).
  std::atomic<int> readers{1};
  const int processors = platform::ProcessorCount();
  bool mainUnread = false;  // the main file could not be read, or not to its end
};

// The include statement that names a file, and the file it stands in.
struct IncludeSite {
  const SourceFile& file;
  std::string_view statement;
};

void ReadFile(ReadContext& context, const std::string& path, const IncludeSite* site);

// Tells a problem with the include statement at `site`.
void WarnAt(const ReadContext& context, const IncludeSite& site, const std::string& problem) {
  WarnAtStatement(context.state, FileOf(site.file), site.statement, problem);
}

// The path quoted, as the user would write it.
std::string Shown(const ReadContext& context, const std::string& path) {
  return report::Quoted(ShownPath(context.state, path));
}

void ReportUnreadable(ReadContext& context, const std::string& path, const IncludeSite* site,
                      const std::string& reason) {
  if (site == nullptr) {
    context.mainUnread = true;
    report::ReportError("cannot read " + report::Quoted(path) + ": " + reason);
  } else {
    WarnAt(context, *site, "cannot read " + Shown(context, path) + ": " + reason);
  }
}

// Why a file of this size cannot be read; empty when it can be (or is merely empty). A FIFO
// or a device is never opened: opening a FIFO may wait for a writer that never comes.
std::string UnreadableReason(const std::string& path, std::int64_t size) {
  if (size == platform::kNoSuchFile) {
    return "No such file or directory";
  }
  if (size == platform::kIsDirectory) {
    return "Is a directory";
  }
  if (!platform::IsRegularFile(path)) {
    return "not a regular file";
  }
  return {};
}

bool IsBeingRead(const ReadContext& context, const platform::FileIdentity& id) {
  for (const platform::FileIdentity& open : context.chain) {
    if (open == id) {
      return true;
    }
  }
  return false;
}

void ReadInclude(ReadContext& context, const SourceFile& source, std::string_view statement) {
  const std::string path = ResolveInclude(context.model, context.state, statement, FileOf(source));
  if (path.empty()) {
    return;  // nothing to read: no path, or a once-only file that was read already
  }
  const IncludeSite site{source, statement};
  ReadFile(context, path, &site);
}

// Takes the statements of a line. In an include, outside a macro, the include-only branches
// decide first what is read (see Note: include-only branches in intake/include_branches.cc).
void TakeLine(ReadContext& context, SourceFile& source, LineCursor& cursor) {
  while (!cursor.usedUp) {
    std::string_view statement = NextStatement(cursor, source.inDataSection);
    std::string written;
    if (source.isInclude && !context.state.inMacro) {
      const Followed followed = FollowIncludeBranches(source.branches, statement, written);
      if (!followed.read) {
        continue;
      }
      statement = followed.text;
    }
    if (TakeStatement(context.target, source, statement) == StatementKind::kInclude) {
      ReadInclude(context, source, statement);
    }
  }
}

// Joins the lines that carry on a continued line to it (see Note: continued lines in
// intake/line_rules.cc) and starts the cursor on the joined line. A "!" line ends the continued
// line and is taken after it, on its own: true then, with the line in `waiting`.
bool JoinContinuedLines(int file, const SourceFile& source, LineCursor& cursor, std::string& joined,
                        std::string& buffer, std::string& waiting) {
  joined.assign(cursor.text);
  bool waits = false;
  LineCursor next;
  std::string_view line;
  for (bool continues = true;
       continues && textio::ReadNextLine(file, source.format, source.output, buffer, line);) {
    StartLine(line, next);
    if (next.raw) {
      waiting.assign(next.text);
      waits = true;
      break;
    }
    continues = JoinContinuation(next, joined);
  }
  StartLine(joined, cursor);
  return waits;
}

bool NothingOpen(const ReadContext& context, const SourceFile& source) {
  const ReadState& state = context.state;
  return !state.inMacro && state.blockDepth == 0 && state.held.statements.empty() &&
         !source.inEnumeration && !source.inStructure && !source.inDataSection &&
         source.branches.empty();
}

// Where a stretch of reading stopped.
enum class Stop {
  kEnd,      // at the end of the file
  kAtHalf,   // at the start of its second half, with nothing open: the half can be joined
  kAtLimit,  // at or past the limit, at a line read but not taken
};

bool ReadInHalves(ReadContext& context, SourceFile& source, int file, std::int64_t middle,
                  std::int64_t end);

// Reads the open file line by line to its end, or up to the first line that starts at `limit`
// or behind it (-1: no limit), which is read but not taken and whose offset goes to `unread`.
// An include is read at the very point of its statement; the rest of its line waits in this
// file's own line buffer. With a second half read beside it (see Note: two halves in
// intake/second_half.cc), it stops at the line where the half begins when nothing is open
// there, that line read but not taken; else it tells the half that it comes too late, and reads
// on.
Stop ReadLinesOf(ReadContext& context, SourceFile& source, int file, SecondHalf* half,
                 std::int64_t limit, std::int64_t& unread) {
  const std::size_t depth = context.chain.size() - 1;
  std::string& buffer = context.lines[depth];
  LineCursor cursor;
  std::string_view line;
  std::int64_t start = 0;
  bool splits =
      source.size >= context.limits.halvesFrom && source.format != textio::TextFormat::Utf16Le;
  while (textio::ReadNextLine(file, source.format, source.output, buffer, line, &start)) {
    if (limit >= 0 && start >= limit) {
      if (half != nullptr) {
        half->late.store(true, std::memory_order_relaxed);
      }
      unread = start;
      return Stop::kAtLimit;
    }
    if (half != nullptr && start >= half->start) {
      if (start == half->start && NothingOpen(context, source)) {
        return Stop::kAtHalf;
      }
      half->late.store(true, std::memory_order_relaxed);
      half = nullptr;
    }
    source.lineStart = start;
    StartLine(line, cursor);
    if (cursor.continues) {
      std::string& waiting = context.waiting[depth];
      const bool waits =
          JoinContinuedLines(file, source, cursor, context.joins[depth], buffer, waiting);
      TakeLine(context, source, cursor);
      if (waits) {
        StartLine(waiting, cursor);
      }
    }
    TakeLine(context, source, cursor);
    if (splits && context.readers.load(std::memory_order_relaxed) < context.processors) {
      // See Note: halves on demand.
      const std::int64_t end = half != nullptr ? half->start : limit;
      const std::int64_t upTo = end >= 0 ? end : source.size;
      const std::int64_t at = textio::ProgressOf(file).position;
      if (upTo - at >= context.limits.halvesFrom) {
        splits = ReadInHalves(context, source, file, at + (upTo - at) / 2, end);
      }
    }
  }
  if (half != nullptr) {
    half->late.store(true, std::memory_order_relaxed);  // the file ended in front of it
  }
  return Stop::kEnd;
}

// Note: halves on demand. A file of halvesFrom bytes or more in an 8-bit format is read in
// two halves side by side (see Note: two halves in intake/second_half.cc) whenever a processor
// is free and enough is left to read: after each line the reader looks whether fewer threads
// read than there are processors, and if so reads what is left in front of it (up to its
// second half, or to the end) in two halves in turn, the second stopping where the first one's
// own reading must stop. So a file that begins with its includes reads them, each in halves of
// its own while no other half is under way, and then reads its own lines in halves; and no
// more threads read at once than the processors can run.

// Reads a large file in two halves side by side when it can: the second from the first line at
// or behind `middle` up to the line at `end` (-1: to the end of the file), this thread the
// lines in front of it; then the second half's statements stand behind the first's, and the
// reader stands where the second half stopped or at the first line it did not take. False when
// no second half could be started.
bool ReadInHalves(ReadContext& context, SourceFile& source, int file, std::int64_t middle,
                  std::int64_t end) {
  auto half = std::make_unique<SecondHalf>();
  int second = 0;
  if (!FindSecondHalf(source.path, middle, end, second, *half)) {
    return false;
  }
  Stop stop = Stop::kEnd;
  std::int64_t unread = 0;
  context.readers.fetch_add(1, std::memory_order_relaxed);
  const bool ran = platform::TryRunSideBySide(
      [&] {
        ReadSecondHalf(second, source.format, source.output, *half);
        context.readers.fetch_sub(1, std::memory_order_relaxed);
      },
      [&] { stop = ReadLinesOf(context, source, file, half.get(), end, unread); });
  if (!ran) {
    context.readers.fetch_sub(1, std::memory_order_relaxed);
    (void)textio::Close(second);
    return false;
  }
  // A file that cannot be read on at the half's stop fails as if it broke off there.
  if (stop == Stop::kAtHalf && textio::SkipTo(file, half->stop, half->lastZero)) {
    JoinSecondHalf(context.model, context.state.inPlaceNames, *half);
  } else if (stop == Stop::kAtLimit) {
    (void)textio::SkipTo(file, unread, textio::ProgressOf(file).lastZero);
  }
  return true;
}

// Reads the open file to its end.
void ReadLines(ReadContext& context, SourceFile& source, int file) {
  const std::size_t depth = context.chain.size() - 1;
  if (context.lines.size() <= depth) {
    context.lines.emplace_back();
    context.joins.emplace_back();
    context.waiting.emplace_back();
  }
  std::int64_t unread = 0;
  (void)ReadLinesOf(context, source, file, nullptr, -1, unread);
  // A block still open at the end of its file ends with the file.
  ReleaseHeld(context.target);
}

// `site` is the include statement that named this file; null for the main file.
void ReadFile(ReadContext& context, const std::string& path, const IncludeSite* site) {
  const std::int64_t size = platform::FileSize(path);
  const std::string reason = UnreadableReason(path, size);
  if (!reason.empty()) {
    ReportUnreadable(context, path, site, reason);
    return;
  }
  if (size == 0) {
    return;  // an empty file holds no statement
  }
  // Note: include cycles. A file that is being read is not read again from inside itself, or
  // an IncludeFile chain that leads back to it would recurse without end; nor is a chain of
  // more than maxNesting files (when identities cannot be had, this still ends it). Repeated
  // IncludeFile statements at several depths multiply (ten at each of ten depths ask for ten
  // billion reads), so the reads in all are bounded too; that bound is told once.
  const platform::FileIdentity id = platform::IdentifyFile(path);
  if (site != nullptr && IsBeingRead(context, id)) {
    WarnAt(context, *site, "include cycle through " + Shown(context, path) + ", skipped");
    return;
  }
  if (context.chain.size() >= context.limits.maxNesting) {
    WarnAt(context, *site,
           Shown(context, path) + ": includes nested deeper than " +
               std::to_string(context.limits.maxNesting) + ", skipped");
    return;
  }
  if (site != nullptr && ++context.includeReads > context.limits.maxIncludeReads) {
    if (context.includeReads == context.limits.maxIncludeReads + 1) {
      WarnAt(context, *site,
             Shown(context, path) + ": more than " +
                 std::to_string(context.limits.maxIncludeReads) +
                 " include files read, this and all further includes skipped");
    }
    return;
  }
  const int file = textio::OpenForReading(path);
  if (file == 0) {
    ReportUnreadable(context, path, site, platform::LastErrorText());
    return;
  }
  context.chain.push_back(id);
  SourceFile source{
      path, site == nullptr ? context.state.mainFolder : std::string(model::DirectoryPart(path))};
  source.compilerFile = CompilerPath(context.state, path);
  source.compilerFolder = std::string(model::DirectoryPart(source.compilerFile));
  source.size = size;
  source.isInclude = site != nullptr;
  source.format = textio::DetectTextFormat(file);
  if (site == nullptr) {
    // See Note: held text in textio/text_format.h: decided here, before any include is read.
    context.model.textFormat = source.format;
    context.state.textFormat = source.format;
  }
  source.output = context.state.textFormat;
  ReadLines(context, source, file);
  const textio::ReadProgress progress = textio::ProgressOf(file);
  std::string failure;
  if (!textio::Close(file, &failure)) {
    // A read that broke off mid-file leaves the model short of its later statements.
    ReportUnreadable(context, path, site, failure);
  } else if (site == nullptr && source.format != textio::TextFormat::Utf16Le) {
    // Read to its end: in an 8-bit format every zero byte ended a line.
    context.model.mainLength = progress.bytesRead;
    context.model.mainLastZero = progress.lastZero;
  }
  context.chain.pop_back();
}

}  // namespace

bool ReadSource(model::AnalysisModel& model, ReadState& state, const std::string& path,
                const ReadLimits& limits) {
  ReadContext context(model, state, limits);
  ReadFile(context, path, nullptr);
  KeepAskedProceduresInPlace(model, state.definedNames);
  return !context.mainUnread;
}

}  // namespace intake
