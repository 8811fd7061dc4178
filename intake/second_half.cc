#include "intake/second_half.h"

#include <string_view>
#include <utility>

#include "base/bytes.h"
#include "intake/line_rules.h"
#include "intake/procedure_header.h"
#include "intake/statement.h"
#include "intake/take.h"
#include "model/page_allocator.h"
#include "textio/text_file.h"

namespace intake {

// Note: two halves. Most statements of a program are taken the same way whatever stands in
// front of them: code (and procedure headers) and EndProcedure, outside any block, enumeration,
// structure, data section or macro. So the second half of a large file is read ahead on a second
// thread, from its first whole line on, into a model of its own, and only as far as its lines
// hold such statements alone (a continued line, a constant, a definition, an include, any block
// keyword, or a statement that names a compiler constant or asks Defined() ends it). When the
// reader comes to that line with nothing open, the half's statements and records go behind its
// own and it reads on where the half stopped; else it reads the half itself, as it would have
// anyway. A header's tie to the items kept in place is settled when the half is joined: no
// statement of the half can add such an item.

namespace {

// How far behind the middle of a file the end of its line is looked for: past the longest
// lines of real programs, and of files made of lines of a megabyte.
constexpr std::size_t kLineEndSearch = std::size_t{4} << 20;

// True when the statement may name one of the compiler's own constants ("#PB_Compiler_...")
// or ask Defined(): the reader takes those with what it knows of the file and the run.
bool AsksTheReader(std::string_view statement) {
  for (std::size_t at = statement.find_first_of("#dD"); at != std::string_view::npos;
       at = statement.find_first_of("#dD", at + 1)) {
    const std::string_view rest = statement.substr(at);
    if (base::BeginsWithUpper(rest, "DEFINED") || base::BeginsWithUpper(rest, "#PB_COMPILER_")) {
      return true;
    }
  }
  return false;
}

// True, with its kind, when the reader takes the statement the same way whatever went before,
// in a state with nothing open.
bool TakenAlike(std::string_view statement, StatementKind& kind) {
  if ((!statement.empty() && statement[0] == '#') || AsksTheReader(statement)) {
    return false;
  }
  kind = ClassifyStatement(statement, false, false);
  return kind == StatementKind::kCode || kind == StatementKind::kDrop ||
         kind == StatementKind::kEndProcedure;
}

// Takes a statement of a kind that TakenAlike allows, as the reader takes it. The first
// EndProcedure in front of the half's first header ends the reader's last record when that is
// open: where, is kept for the join.
void Take(SecondHalf& half, SourceFile& file, std::string_view statement, StatementKind kind) {
  model::AnalysisModel& part = half.part;
  TakeOfKind(ReadTarget{part, half.state}, file, statement, kind);
  if (kind == StatementKind::kEndProcedure && part.Procedures.empty() && !half.endsOpenRecord) {
    half.endsOpenRecord = true;
    half.endLine = part.CodeLines.size() - 1;
    half.endPlace = part.CodeLines.LastPlace();
  }
}

// A statement of a line and its kind.
struct Piece {
  std::string_view statement;
  StatementKind kind;
};

// Takes every statement of the line when each is taken alike; false, with nothing taken,
// otherwise. `pieces` is room for the line's statements.
bool TakeLine(SecondHalf& half, SourceFile& file, LineCursor& cursor,
              model::PageVector<Piece>& pieces) {
  if (cursor.continues) {
    return false;
  }
  pieces.clear();
  while (!cursor.usedUp) {
    Piece piece{NextStatement(cursor, false), StatementKind::kDrop};
    if (!TakenAlike(piece.statement, piece.kind)) {
      return false;
    }
    model::PushBack(pieces, piece);
  }
  for (const Piece& piece : pieces) {
    Take(half, file, piece.statement, piece.kind);
  }
  return true;
}

}  // namespace

bool FindSecondHalf(const std::string& path, std::int64_t middle, std::int64_t end, int& file,
                    SecondHalf& half) {
  file = textio::OpenForReading(path);
  if (file == 0) {
    return false;
  }
  // The line that the middle falls into is the first half's; a line end not found near the
  // middle (in a line of several megabytes) leaves the file whole.
  half.start = textio::NextLineStart(file, middle, kLineEndSearch);
  half.end = end;
  if (half.start >= 0 && (end < 0 || half.start < end) && textio::SkipTo(file, half.start, -1)) {
    return true;
  }
  (void)textio::Close(file);
  file = 0;
  return false;
}

void ReadSecondHalf(int file, textio::TextFormat format, textio::TextFormat output,
                    SecondHalf& half) {
  std::string buffer;
  std::string_view line;
  LineCursor cursor;
  model::PageVector<Piece> pieces;  // as many as a line holds: see model::PushBack
  const std::string noPath;
  SourceFile source{noPath, {}};  // with nothing open, as the half is read
  std::int64_t start = 0;
  for (;;) {
    if (half.late.load(std::memory_order_relaxed)) {
      break;  // of no use: where it stops does not matter
    }
    if (!textio::ReadNextLine(file, format, output, buffer, line, &start)) {
      half.stop = textio::ProgressOf(file).position;
      break;
    }
    if (half.end >= 0 && start >= half.end) {
      half.stop = start;
      break;
    }
    StartLine(line, cursor);
    if (!TakeLine(half, source, cursor, pieces)) {
      half.stop = start;
      break;
    }
  }
  half.lastZero = textio::ProgressOf(file).lastZero;
  // A read that failed here fails again for the reader, which reads on at `stop`.
  (void)textio::Close(file);
}

void JoinSecondHalf(model::AnalysisModel& model, const NameKeys& names, SecondHalf& half) {
  model::AnalysisModel& part = half.part;
  const std::size_t base = model.CodeLines.size();
  if (half.endsOpenRecord && !model.Procedures.empty() && IsOpen(model.Procedures.back())) {
    CloseRecord(model.Procedures.back(), base + half.endLine, half.endPlace);
  }
  RoomForRecords(model, part.Procedures.size());
  for (model::ProcedureRecord& record : part.Procedures) {
    record.firstLine += static_cast<std::int32_t>(base);
    if (record.lastLine != 0) {  // 0 while no EndProcedure was met
      record.lastLine += static_cast<std::int32_t>(base);
    }
    // Nothing the half read can add an item kept in place: the reader's items decide.
    record.headerInPlace = HeaderInPlace(*part.CodeLines.AtPlace(record.headerPlace), 0, names);
    model.Procedures.push_back(std::move(record));
  }
  model.CodeLines.AppendList(std::move(part.CodeLines));
}

}  // namespace intake
