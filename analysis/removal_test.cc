#include "analysis/removal.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace analysis {
namespace {

struct Range {
  std::int32_t first;
  std::int32_t last;
  std::int32_t level;
};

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
    for (char name : std::string("abcdef")) {
      model.CodeLines.Append(std::string(1, name));
    }
    for (const Range& range : c.procedures) {
      model::ProcedureRecord record;
      record.firstLine = range.first;
      record.lastLine = range.last;
      record.level = range.level;
      model.Procedures.push_back(record);
    }
    model.procedureCount = static_cast<std::int32_t>(model.Procedures.size());
    RemoveUnused(model);
    std::string kept;
    for (std::string_view line : model.CodeLines) {
      kept += line;
    }
    EXPECT_EQ(c.kept, kept);
    EXPECT_EQ(c.procedures.size(), model.Procedures.size());
  }
}

}  // namespace
}  // namespace analysis
