/*
 * Checks RemoveUnused on models whose code lines are single letters a, b, c and so on, so the
 * letters left show which lines went. The first test gives the procedure records only ranges and
 * levels, and notes every line as an IncludeBinary to check that the records of removed lines go
 * with those lines. The second test adds names, header placement and Declare notes to check which
 * Declare lines stay.
 */
#include "analysis/removal.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/text.h"

namespace analysis {
namespace {

// first and last are indices into the code lines, and level 0 marks a procedure that was never
// reached.
struct Range {
  std::int32_t first;
  std::int32_t last;
  std::int32_t level;
};

// Appends one code line per letter of `names`, each line being its letter.
void AppendLines(model::AnalysisModel& model, const std::string& names) {
  for (char name : names) {
    model.CodeLines.Append(std::string(1, name));
  }
}

// The letters of the code lines that are left.
std::string KeptLines(const model::AnalysisModel& model) {
  std::string kept;
  for (std::string_view line : model.CodeLines) {
    kept += line;
  }
  return kept;
}

TEST(RemoveUnused, RemovesTheLinesOfUnreachedProcedures) {
  struct Case {
    const char* name;
    std::vector<Range> procedures;
    std::string kept;  // one letter per remaining line, lines named a, b, c, ... in order
  };
  const Case cases[] = {
      {"no procedures", {}, "abcdef"},
      {"every procedure reached", {{1, 2, 1}, {3, 4, 2}}, "abcdef"},
      {"two adjacent unreached procedures", {{1, 2, 0}, {3, 4, 0}}, "af"},
      {"reached between unreached", {{0, 1, 0}, {2, 3, 1}, {4, 5, 0}}, "cd"},
      {"no EndProcedure: nothing removed", {{2, 0, 0}}, "abcdef"},
      {"no EndProcedure, header at index 0: that line goes", {{0, 0, 0}, {2, 3, 1}}, "bcdef"},
      {"second EndProcedure moved the end", {{1, 4, 0}}, "af"},
      {"the last line", {{3, 5, 0}}, "abc"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    model::AnalysisModel model;
    for (char name : std::string("abcdef")) {  // each an IncludeBinary, noted as such
      model.CodeLines.Append(std::string(1, name));
      model.IncludeBinaries.push_back({});
      // RemoveUnused uses the line index to drop the record. The place is read back after removal
      // through AtPlace, to show which surviving line each kept record points to.
      model.IncludeBinaries.back().line = model.CodeLines.size() - 1;
      model.IncludeBinaries.back().place = model.CodeLines.LastPlace();
    }
    for (const Range& range : c.procedures) {
      model::ProcedureRecord record;
      record.firstLine = range.first;
      record.lastLine = range.last;
      record.level = range.level;
      model.Procedures.push_back(record);
    }
    // RemoveUnused looks only at the first procedureCount records, so this count covers every one.
    model.procedureCount = static_cast<std::int32_t>(model.Procedures.size());
    RemoveUnused(model);
    EXPECT_EQ(c.kept, KeptLines(model));
    // Only lines are removed; the procedure records themselves stay.
    EXPECT_EQ(c.procedures.size(), model.Procedures.size());
    std::string noted;  // the records of removed lines go with them
    for (const model::IncludeBinaryRecord& record : model.IncludeBinaries) {
      noted += *model.CodeLines.AtPlace(record.place);
    }
    EXPECT_EQ(c.kept, noted);
  }
}

TEST(RemoveUnused, KeepsADeclareLineOnlyWhereAKeptProcedureNeedsIt) {
  struct Procedure {
    const char* name;
    std::int32_t first;
    std::int32_t last;
    std::int32_t level;
    bool inPlace;
  };
  struct Note {
    std::size_t line;
    const char* declares;  // null for a statement kept in place that is no Declare
  };
  struct Case {
    const char* name;
    std::vector<Procedure> procedures;
    std::vector<Note> notes;
    std::string kept;  // one letter per remaining line, lines named a, b, c, ... in order
  };
  const Case cases[] = {
      {"one scope: a Declare in front stands for the procedure",
       {{"Foo", 2, 3, 1, false}},
       {{0, "Foo"}, {5, "foo"}},
       "bcdegh"},
      {"a procedure in place keeps its Declare lines",
       {{"Foo", 2, 3, 1, true}},
       {{0, "Foo"}, {5, "FOO"}},
       "abcdefgh"},
      {"a removed procedure takes its Declare lines along",
       {{"Foo", 2, 3, 0, true}},
       {{0, "Foo"}, {5, "Foo"}},
       "begh"},
      {"no procedure of that name", {{"Foo", 2, 3, 1, true}}, {{0, "Bar"}}, "bcdefgh"},
      {"one of two kept procedures in place: the name is declared in place",
       {{"Foo", 1, 2, 1, false}, {"Foo", 4, 5, 1, true}},
       {{0, "Foo"}, {6, "Foo"}},
       "abcdefgh"},
      {"the one in place is removed, the one kept is declared in front",
       {{"Foo", 1, 2, 1, false}, {"Foo", 4, 5, 0, true}},
       {{0, "Foo"}, {6, "Foo"}},
       "bcdh"},
      {"a Declare line inside a removed procedure goes with it",
       {{"Foo", 1, 4, 0, false}, {"Bar", 6, 7, 1, true}},
       {{2, "Bar"}, {3, "Foo"}, {5, "Foo"}},
       "agh"},
      {"statements kept in place stay",
       {{"Foo", 3, 4, 1, false}},
       {{0, nullptr}, {1, "Foo"}, {2, nullptr}},
       "acdefgh"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    model::AnalysisModel model;
    AppendLines(model, "abcdefgh");
    for (const Procedure& p : c.procedures) {
      model::ProcedureRecord record;
      record.name = p.name;
      record.nameKey = model::Crc32Upper(p.name);
      record.firstLine = p.first;
      record.lastLine = p.last;
      record.level = p.level;
      record.headerInPlace = p.inPlace;
      model.Procedures.push_back(record);
    }
    for (const Note& note : c.notes) {
      // A note that is no Declare has isDeclare false, so RemoveUnused passes over it and its line
      // stays.
      model.CodeNotes.push_back({note.line,
                                 note.declares == nullptr ? 0 : model::Crc32Upper(note.declares),
                                 note.declares != nullptr});
    }
    model.procedureCount = static_cast<std::int32_t>(model.Procedures.size());
    RemoveUnused(model);
    EXPECT_EQ(c.kept, KeptLines(model));
  }
}

}  // namespace
}  // namespace analysis
