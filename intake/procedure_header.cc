#include "intake/procedure_header.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "base/byte_scan.h"
#include "base/bytes.h"
#include "intake/statement.h"
#include "model/text.h"

namespace intake {

namespace {

constexpr std::uint64_t kLowerCaseBits = 0x2020202020202020u;

// The kind named by the last four characters of the keyword, upper-cased; none when none fits.
std::optional<model::ProcedureKind> KindOf(std::string_view tail) {
  if (tail == "DURE" || tail == "UREC") {
    return model::ProcedureKind::kPlain;
  }
  if (tail == "EDLL") {
    return model::ProcedureKind::kDll;
  }
  if (tail == "CDLL") {
    return model::ProcedureKind::kCDll;
  }
  return std::nullopt;
}

// Spaces removed, then ", " put after every comma.
std::string NormaliseParameters(std::string_view text) {
  std::string out;
  out.reserve(text.size() + text.size() / 4);
  for (char c : text) {
    if (c == ' ') {
      continue;
    }
    out += c;
    if (c == ',') {
      out += ' ';
    }
  }
  return out;
}

}  // namespace

// Note: procedure headers. The keyword runs from the start of the statement to its first space,
// so a tab behind the keyword does not end it. A type suffix is a dot and one letter at the end
// of the keyword, or a "$" for a string; the kind is read from the last four characters of what
// is left. The name, the rest and the parameter text are trimmed of spaces and tabs. The rest of
// the statement, behind the keyword's space, is taken whole: the name ends at the first "(",
// and the parameter text loses its last character (the closing parenthesis) whatever it is.
bool ParseProcedureHeader(model::AnalysisModel& model, std::string_view whole,
                          std::int32_t blockDepth, const NameKeys& names) {
  if (!MayBeProcedureHeader(whole)) {
    return false;
  }
  // "Runtime Procedure ..." is the header of a procedure that is found by its name at run time.
  const std::string_view statement =
      base::UpperByte(static_cast<unsigned char>(whole[0])) == 'R' ? BehindRuntime(whole) : whole;
  // A header has a space behind its keyword, so it is at least 10 characters long. The keyword
  // is all letters, and a byte with 0x20 set is a given lower-case letter only when it is that
  // letter in either case: eight of its letters are compared at once.
  if (statement.size() < 10 ||
      (base::WordAt(statement.data()) | kLowerCaseBits) != base::WordAt("procedur") ||
      (statement[8] | 0x20) != 'e') {
    return false;
  }
  if ((statement[9] | 0x20) == 'r') {
    return false;  // ProcedureReturn
  }
  const std::size_t space = statement.find(' ', 8);
  if (space == std::string_view::npos) {
    return false;
  }
  // The keyword is "PROCEDURE" and more, so at least nine characters long.
  std::string_view keyword = statement.substr(0, space);
  std::uint8_t returnType = 0;
  if (keyword[keyword.size() - 2] == '.') {
    returnType = base::LowerByte(static_cast<unsigned char>(statement[space - 1]));
    keyword.remove_suffix(2);
  } else if (keyword.back() == '$') {
    returnType = 's';  // Procedure$ returns a string, as Procedure.s does
    keyword.remove_suffix(1);
  }
  char tail[4];
  for (std::size_t i = 0; i < 4; ++i) {
    tail[i] = static_cast<char>(
        base::UpperByte(static_cast<unsigned char>(keyword[keyword.size() - 4 + i])));
  }
  const std::optional<model::ProcedureKind> kind = KindOf(std::string_view(tail, 4));
  if (!kind) {
    return false;
  }
  const std::string_view rest = model::TrimBlanks(statement.substr(space));
  const std::size_t paren = rest.find('(');
  if (paren == std::string_view::npos) {
    return false;
  }
  RoomForRecords(model, 1);
  model::ProcedureRecord& record = model.Procedures.emplace_back();
  record.returnType = returnType;
  record.kind = *kind;
  record.runtime = statement.size() != whole.size();
  record.name = std::string(model::TrimBlanks(rest.substr(0, paren)));
  record.nameKey = model::Crc32Upper(record.name);
  std::string_view parameters = model::TrimBlanks(rest.substr(paren + 1));
  if (!parameters.empty()) {
    parameters.remove_suffix(1);
  }
  parameters = model::TrimBlanks(parameters);
  record.parameters = NormaliseParameters(parameters);
  record.firstLine = static_cast<std::int32_t>(model.CodeLines.size()) - 1;
  record.headerPlace = model.CodeLines.LastPlace();
  record.headerInPlace = HeaderInPlace(whole, blockDepth, names);
  return true;
}

bool HeaderInPlace(std::string_view header, std::int32_t blockDepth, const NameKeys& names) {
  return blockDepth > 0 || NamesInPlace(header, names);
}

// The records grow eightfold rather than twofold: each growth copies them all into fresh memory,
// and from 2 MiB on room that is never used costs address space only.
void RoomForRecords(model::AnalysisModel& model, std::size_t more) {
  const std::size_t needed = model.Procedures.size() + more;
  const std::size_t capacity = model.Procedures.capacity();
  if (needed > capacity) {
    model.Procedures.reserve(std::max({std::size_t{4096}, needed, capacity * 8}));
  }
}

void CloseRecord(model::ProcedureRecord& record, std::size_t line, const char* place) {
  record.lastLine = static_cast<std::int32_t>(line);
  record.endPlace = place;
}

// Note: procedure ends. An EndProcedure closes the procedure that is open, the record added
// last while it has no end. A second one before the next recognised header ends the body of a
// header that was not recognised (a typo in a branch the compiler skips): it closes nothing, so
// the lines between the two ends stay code of their own and never go with the procedure before.
bool IsOpen(const model::ProcedureRecord& record) {
  return record.lastLine == 0;
}

void CloseProcedure(model::AnalysisModel& model) {
  if (!model.Procedures.empty() && IsOpen(model.Procedures.back())) {
    CloseRecord(model.Procedures.back(), model.CodeLines.size() - 1, model.CodeLines.LastPlace());
  }
}

}  // namespace intake
