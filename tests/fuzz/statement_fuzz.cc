// Lines split into statements and each statement classified, checked against a plain
// reference: a comment begins at the first ";" with even counts of both quote kinds in front
// of it; a line splits at every colon outside quotes except one that is its last character; a
// "!" line and, inside a data section, the rest of a line are one statement; every statement
// is trimmed, and its kind follows from its leading words alone.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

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

// 0-based positions of `needle` with even quote counts up to and including it.
std::vector<std::size_t> OutsideQuotes(std::string_view text, char needle) {
  std::vector<std::size_t> hits;
  bool oddDouble = false;
  bool oddSingle = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '"') {
      oddDouble = !oddDouble;
    } else if (text[i] == '\'') {
      oddSingle = !oddSingle;
    }
    if (text[i] == needle && !oddDouble && !oddSingle) {
      hits.push_back(i);
    }
  }
  return hits;
}

// The statements of a line by the rules above; `dataFrom` is the index of the first statement
// taken inside a data section (the rest of the line is then one statement).
std::vector<std::string> ReferenceSplit(std::string_view line, std::size_t dataFrom) {
  line = model::Trim(line);
  const std::size_t first = line.find_first_not_of(" \t");
  if (first != std::string_view::npos && line[first] == '!') {
    return {std::string(line)};
  }
  const std::vector<std::size_t> comments = OutsideQuotes(line, ';');
  if (!comments.empty()) {
    line = model::Trim(line.substr(0, comments.front()));
  }
  std::vector<std::string> out;
  std::size_t start = 0;
  for (std::size_t colon : OutsideQuotes(line, ':')) {
    if (out.size() >= dataFrom || colon + 1 >= line.size()) {
      break;
    }
    out.emplace_back(model::Trim(line.substr(start, colon - start)));
    start = colon + 1;
    while (start < line.size() && line[start] == ' ') {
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
  const int found = intake::ParseProcedureHeader(*model, statement);
  Check(found == 0 || found == 1);
  Check(model->Procedures.size() == static_cast<std::size_t>(found));
  if (found == 1) {
    const model::ProcedureRecord& record = model->Procedures.front();
    Check(model::UpperCase(statement.substr(0, 9)) == "PROCEDURE");
    Check(record.firstLine == static_cast<std::int32_t>(model->CodeLines.size()) - 1);
    Check(record.lastLine == 0 && record.level == 0);
    Check(record.kind >= 1 && record.kind <= 3);
    Check(record.name == model::Trim(record.name));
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
  Check(got == ReferenceSplit(line, dataFrom));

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
