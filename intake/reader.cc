#include "intake/reader.h"

#include <cstdint>
#include <deque>
#include <string_view>
#include <vector>

#include "intake/include_argument.h"
#include "intake/include_binary.h"
#include "intake/includes.h"
#include "intake/procedure_header.h"
#include "intake/statement.h"
#include "model/text.h"
#include "platform/platform.h"
#include "report/diagnostics.h"
#include "textio/text_file.h"

namespace intake {

namespace {

// What one run of the reader keeps across files.
struct ReadContext {
  ReadContext(model::AnalysisModel& m, ReadState& s, const ReadLimits& l)
      : model(m), state(s), limits(l) {}
  model::AnalysisModel& model;
  ReadState& state;
  const ReadLimits& limits;
  std::size_t includeReads = 0;               // include files read so far, repeats counted
  std::vector<platform::FileIdentity> chain;  // the files being read, the main file first
  std::deque<std::string> lines;              // one line buffer per nesting depth, reused
  std::deque<std::string> joins;              // one buffer for continued lines per depth
  std::deque<std::string> waiting;            // a "!" line that ended a continued one
};

// One file being read. Its block state is its own: an include starts with every flag off and
// cannot change the flags of the file that includes it.
struct SourceFile {
  const std::string& path;
  std::string folder;  // where its relative IncludePath folders and neighbours are found
  textio::TextFormat format = textio::TextFormat::Ansi;
  bool inEnumeration = false;
  bool inStructure = false;
  bool inDataSection = false;
  std::string compilerFile{};    // #PB_Compiler_File in it
  std::string compilerFolder{};  // #PB_Compiler_FilePath in it
};

void ReadFile(ReadContext& context, const std::string& path, const std::string* includer);

void ReportUnreadable(const std::string& path, const std::string* includer,
                      const std::string& reason) {
  if (includer == nullptr) {
    report::ReportError("cannot read " + report::Quoted(path) + ": " + reason);
  } else {
    report::ReportWarning(*includer + ": cannot read include " + report::Quoted(path) + ": " +
                          reason);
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

StatementFile FileOf(const SourceFile& source) {
  return {source.path, source.folder, source.compilerFile, source.compilerFolder};
}

void ReadInclude(ReadContext& context, const SourceFile& source, std::string_view statement) {
  const std::string path = ResolveInclude(context.model, context.state, statement, FileOf(source));
  if (path.empty()) {
    return;  // nothing to read: no path, or a once-only file that was read already
  }
  ReadFile(context, path, &source.path);
  context.model.textFormat = source.format;
}

void CloseProcedure(model::AnalysisModel& model) {
  // An EndProcedure before any header has no procedure to close; it stays a code line.
  if (!model.Procedures.empty()) {
    model.Procedures.back().lastLine = static_cast<std::int32_t>(model.CodeLines.size()) - 1;
  }
}

// An IncludeBinary goes to the code as it is to stand in the output (intake/include_binary.h).
void AppendIncludeBinary(ReadContext& context, const SourceFile& source,
                         std::string_view statement) {
  std::string scratch;
  context.model.CodeLines.Append(
      IncludeBinaryForOutput(statement, context.state, FileOf(source), scratch));
}

void TakeStatement(ReadContext& context, SourceFile& source, std::string_view statement) {
  model::AnalysisModel& model = context.model;
  if (!statement.empty() && statement[0] == '#') {
    // Every constant statement is seen here, so that include arguments can name it.
    NoteConstant(statement, PlaceIn(context.state, FileOf(source)), context.state.constants);
  }
  switch (ClassifyStatement(statement, source.inEnumeration, source.inStructure)) {
    case StatementKind::kDrop:
    case StatementKind::kDeclare:
      return;
    case StatementKind::kOpenEnumeration:
      source.inEnumeration = true;
      model.ConstantLines.Append(statement);
      return;
    case StatementKind::kCloseEnumeration:
      source.inEnumeration = false;
      model.ConstantLines.Append(statement);
      return;
    case StatementKind::kConstant:
      model.ConstantLines.Append(statement);
      return;
    case StatementKind::kOpenStructure:
      source.inStructure = true;
      model.StructureLines.Append(statement);
      return;
    case StatementKind::kCloseStructure:
      source.inStructure = false;
      model.StructureLines.Append(statement);
      return;
    case StatementKind::kStructure:
      model.StructureLines.Append(statement);
      return;
    case StatementKind::kInclude:
      ReadInclude(context, source, statement);
      return;
    case StatementKind::kIncludePath:
      model.CodeLines.Append(statement);
      TakeIncludePath(context.state, statement, FileOf(source));
      return;
    case StatementKind::kIncludeBinary:
      AppendIncludeBinary(context, source, statement);
      return;
    case StatementKind::kOpenDataSection:
      model.CodeLines.Append(statement);
      source.inDataSection = true;
      return;
    case StatementKind::kCloseDataSection:
      model.CodeLines.Append(statement);
      source.inDataSection = false;
      return;
    case StatementKind::kEndProcedure:
      model.CodeLines.Append(statement);
      CloseProcedure(model);
      return;
    case StatementKind::kOpenBlock:
    case StatementKind::kCloseBlock:
    case StatementKind::kOpenMacro:
    case StatementKind::kCloseMacro:
      model.CodeLines.Append(statement);
      return;
    case StatementKind::kCode:
      if (source.inDataSection && HoldsIncludeBinary(statement)) {
        AppendIncludeBinary(context, source, statement);  // behind a label
        return;
      }
      model.CodeLines.Append(statement);
      // A header adds its record; any other statement leaves the model as it is.
      static_cast<void>(ParseProcedureHeader(model, statement));
      return;
  }
}

void TakeLine(ReadContext& context, SourceFile& source, LineCursor& cursor) {
  while (!cursor.usedUp) {
    TakeStatement(context, source, NextStatement(cursor, source.inDataSection));
  }
}

// Note: continued lines. The lines that carry on a line whose last token is ",", "+", "|",
// And, Or or XOr are joined to it, each with its comment cut, trimmed and put behind one
// space; an empty or comment-only line joins as empty text and the line goes on. The joined
// line is then split at its colons as one line. A "!" line is never joined: it ends the
// continued line and is taken after it, on its own; true then, with the line in `waiting`.
bool JoinContinuedLines(int file, const SourceFile& source, LineCursor& cursor, std::string& joined,
                        std::string& buffer, std::string& waiting) {
  joined.assign(cursor.quotes.text);
  bool waits = false;
  LineCursor next;
  for (bool continues = true; continues && !textio::AtEnd(file);) {
    StartLine(textio::ReadLine(file, source.format, buffer), next);
    if (next.raw) {
      waiting.assign(next.quotes.text);
      waits = true;
      break;
    }
    joined += ' ';
    joined += next.quotes.text;
    continues = next.continues || next.quotes.text.empty();
  }
  StartLine(joined, cursor);
  return waits;
}

// Reads the open file line by line. An include is read at the very point of its statement;
// the rest of its line waits in this file's own line buffer.
void ReadLines(ReadContext& context, SourceFile& source, int file) {
  const std::size_t depth = context.chain.size() - 1;
  if (context.lines.size() <= depth) {
    context.lines.emplace_back();
    context.joins.emplace_back();
    context.waiting.emplace_back();
  }
  std::string& buffer = context.lines[depth];
  LineCursor cursor;
  while (!textio::AtEnd(file)) {
    StartLine(textio::ReadLine(file, source.format, buffer), cursor);
    if (cursor.continues && !cursor.raw) {
      std::string& waiting = context.waiting[depth];
      const bool waits =
          JoinContinuedLines(file, source, cursor, context.joins[depth], buffer, waiting);
      TakeLine(context, source, cursor);
      if (waits) {
        StartLine(waiting, cursor);
      }
    }
    TakeLine(context, source, cursor);
  }
}

// `includer` is the path of the file whose include statement named this one; null for the
// main file.
void ReadFile(ReadContext& context, const std::string& path, const std::string* includer) {
  const std::int64_t size = platform::FileSize(path);
  const std::string reason = UnreadableReason(path, size);
  if (!reason.empty()) {
    ReportUnreadable(path, includer, reason);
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
  if (includer != nullptr && IsBeingRead(context, id)) {
    report::ReportWarning(*includer + ": include " + report::Quoted(path) +
                          ": include cycle, skipped");
    return;
  }
  if (context.chain.size() >= context.limits.maxNesting) {
    report::ReportWarning(*includer + ": include " + report::Quoted(path) +
                          ": includes nested deeper than " +
                          std::to_string(context.limits.maxNesting) + ", skipped");
    return;
  }
  if (includer != nullptr && ++context.includeReads > context.limits.maxIncludeReads) {
    if (context.includeReads == context.limits.maxIncludeReads + 1) {
      report::ReportWarning(*includer + ": include " + report::Quoted(path) + ": more than " +
                            std::to_string(context.limits.maxIncludeReads) +
                            " include files read, this and all further includes skipped");
    }
    return;
  }
  const int file = textio::OpenForReading(path);
  if (file == 0) {
    ReportUnreadable(path, includer, platform::LastErrorText());
    return;
  }
  context.chain.push_back(id);
  SourceFile source{path, includer == nullptr ? context.state.mainFolder
                                              : std::string(model::DirectoryPart(path))};
  source.compilerFile = CompilerPath(context.state, path);
  source.compilerFolder = std::string(model::DirectoryPart(source.compilerFile));
  source.format = textio::DetectTextFormat(file);
  context.model.textFormat = source.format;
  ReadLines(context, source, file);
  std::string failure;
  if (!textio::Close(file, &failure)) {
    // A read that broke off mid-file leaves the model short of its later statements.
    ReportUnreadable(path, includer, failure);
  }
  context.chain.pop_back();
}

}  // namespace

void ReadSource(model::AnalysisModel& model, ReadState& state, const std::string& path,
                const ReadLimits& limits) {
  ReadContext context(model, state, limits);
  ReadFile(context, path, nullptr);
}

}  // namespace intake
