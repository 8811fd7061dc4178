// Lines split into statements and each statement classified, checked against a plain
// reference: a comment begins at the first ";" in code (outside strings, escape strings and
// character constants); a line splits at every colon in code except one that is its last
// character or one of a module separator; a "!" line and, inside a data section, the rest of
// a line are one statement; every statement is trimmed of spaces and tabs, and its kind
// follows from its leading words alone. Whether a line continues follows from its last token.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "intake/line_rules.h"
#include "intake/procedure_header.h"
#include "intake/statement.h"
#include "model/model.h"
#include "model/text.h"
#include "tests/support/reference_statement.h"

namespace {

using intake::StatementKind;

void Check(bool ok) {
  if (!ok) {
    __builtin_trap();
  }
}

bool IsNameByte(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
         c == '$';
}

// A line trimmed of spaces and tabs, its comment cut, and whether its last token continues it.
struct CutLine {
  std::string_view text;
  bool raw = false;
  bool continues = false;
};

bool ContinuesAfter(std::string_view text) {
  // A space put behind the line stands in code exactly when the line ends in code.
  if (text.empty() || !testsupport::ReferenceInCode(std::string(text) + " ").back()) {
    return false;
  }
  const char last = text.back();
  if (last == ',' || last == '+' || last == '|') {
    return true;
  }
  std::size_t begin = text.size();
  while (begin > 0 && IsNameByte(text[begin - 1]) && text[begin - 1] != '$') {
    --begin;
  }
  if (begin > 0 && std::string_view("#.\\*@").find(text[begin - 1]) != std::string_view::npos) {
    return false;
  }
  const std::string word = model::UpperCase(text.substr(begin));
  return word == "AND" || word == "OR" || word == "XOR";
}

CutLine Cut(std::string_view line) {
  CutLine cut{model::TrimBlanks(line)};
  if (!cut.text.empty() && cut.text[0] == '!') {
    cut.raw = true;
    return cut;
  }
  const std::vector<bool> code = testsupport::ReferenceInCode(cut.text);
  for (std::size_t i = 0; i < cut.text.size(); ++i) {
    if (cut.text[i] == ';' && code[i]) {
      cut.text = model::TrimBlanks(cut.text.substr(0, i));
      break;
    }
  }
  cut.continues = ContinuesAfter(cut.text);
  return cut;
}

bool IsModuleAccess(std::string_view line, std::size_t i) {
  if (i == 0 || i + 2 >= line.size() || line[i + 1] != ':' || !IsNameByte(line[i - 1])) {
    return false;
  }
  const char next = line[i + 2];
  return (next >= 'a' && next <= 'z') || (next >= 'A' && next <= 'Z') || next == '_' ||
         next == '#' || next == '*' || next == '@';
}

// The statements of a cut line: it splits at every colon in code except one that is its last
// character or one of a module separator; `dataFrom` is the index of the first statement taken
// inside a data section (the rest of the line is then one statement).
std::vector<std::string> ReferenceSplit(const CutLine& cut, std::size_t dataFrom) {
  const std::string_view line = cut.text;
  if (cut.raw) {
    return {std::string(line)};
  }
  const std::vector<bool> code = testsupport::ReferenceInCode(line);
  std::vector<std::string> out;
  std::size_t start = 0;
  for (std::size_t colon = 0; colon < line.size(); ++colon) {
    if (line[colon] != ':' || !code[colon]) {
      continue;
    }
    if (IsModuleAccess(line, colon)) {
      ++colon;
      continue;
    }
    if (out.size() >= dataFrom || colon + 1 >= line.size()) {
      break;
    }
    out.emplace_back(model::TrimBlanks(line.substr(start, colon - start)));
    start = colon + 1;
    while (start < line.size() && (line[start] == ' ' || line[start] == '\t')) {
      ++start;
    }
  }
  out.emplace_back(line.substr(start));
  return out;
}

void CheckHeader(std::string_view statement) {
  // One model for many calls: a fresh one costs a block of a megabyte for its code lines.
  static auto model = std::make_unique<model::AnalysisModel>();
  if (model->CodeLines.size() > 100000) {
    model = std::make_unique<model::AnalysisModel>();
  }
  model->Procedures.clear();
  model->CodeLines.Append(statement);
  const bool found = intake::ParseProcedureHeader(*model, statement);
  Check(model->Procedures.size() == (found ? 1u : 0u));
  if (found) {
    const model::ProcedureRecord& record = model->Procedures.front();
    Check(model::UpperCase(intake::BehindRuntime(statement).substr(0, 9)) == "PROCEDURE");
    Check(record.firstLine == static_cast<std::int32_t>(model->CodeLines.size()) - 1);
    Check(record.lastLine == 0 && record.level == 0);
    Check(record.kind == model::ProcedureKind::kPlain ||
          record.kind == model::ProcedureKind::kDll || record.kind == model::ProcedureKind::kCDll);
    Check(record.name == model::TrimBlanks(record.name));
    Check(record.nameKey == model::Crc32(model::UpperCase(record.name)));
    for (std::size_t i = 0; i < record.parameters.size(); ++i) {
      Check(record.parameters[i] != ' ' || (i > 0 && record.parameters[i - 1] == ','));
    }
  }
}

}  // namespace

// The first byte holds the block flags and, in its high bits, the statement from which on the
// line stands inside a data section (7: never).
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) {
    return 0;
  }
  const bool inEnumeration = (data[0] & 1) != 0;
  const bool inStructure = (data[0] & 2) != 0;
  const std::size_t dataFrom = data[0] >> 5 == 7 ? std::size_t(-1) : std::size_t{data[0]} >> 5;
  const std::string line(reinterpret_cast<const char*>(data) + 1, size - 1);

  std::vector<std::string> got;
  intake::LineCursor cursor;
  intake::StartLine(line, cursor);
  while (!cursor.usedUp) {
    const std::string_view statement = intake::NextStatement(cursor, got.size() >= dataFrom);
    Check(statement.data() >= line.data() &&
          statement.data() + statement.size() <= line.data() + line.size());
    got.emplace_back(statement);
    Check(got.size() <= line.size() + 1);
  }
  const CutLine cut = Cut(line);
  Check(cursor.raw == cut.raw);
  Check(cursor.continues == cut.continues);
  Check(got == ReferenceSplit(cut, dataFrom));

  for (const std::string& statement : got) {
    const intake::StatementKey key = intake::MakeStatementKey(statement);
    Check(key.length <= 14);
    Check(key.view() == model::Trim(model::UpperCase(std::string_view(statement).substr(0, 14))));
    const StatementKind kind = intake::ClassifyStatement(statement, inEnumeration, inStructure);
    Check(kind == testsupport::ReferenceKind(statement, inEnumeration, inStructure));
    if (kind == StatementKind::kCode) {
      CheckHeader(statement);
    }
  }
  return 0;
}
