/*
 * Tests the level scan, the call counter and the procedure index against models built straight
 * from statement lists, with no reader involved. ModelOf turns the lists into statements,
 * procedure records and notes, and MarkEntries sets entry kinds. Scan runs ScanLevels and returns
 * what it printed, and LevelsOf and CallsOf read back each record's results in record order. Table
 * cases fix the expected levels, calls and console text. ScanGapByGap is a slow reference scan
 * that the real scan must match on random and large inputs. Further tests cover call counts that
 * overflow, CountCalls on its own, and the chains of IndexProcedures.
 */
#include "analysis/level_scan.h"

#include <gtest/gtest.h>

#include <limits>
#include <random>
#include <string>
#include <vector>

#include "model/text.h"

namespace analysis {
namespace {

// A model as the reader leaves it: every statement in CodeLines, a record for each statement
// that begins with "Procedure " (its name runs to the "("), and each "EndProcedure" setting
// lastLine of the record added last. A line that begins with "~" is noted, without the "~".
model::AnalysisModel ModelOf(const std::vector<std::string>& lines) {
  model::AnalysisModel model;
  for (const std::string& written : lines) {
    // Only a leading "~" marks a note. The line is stored without it, so its index in CodeLines
    // and in CodeNotes agree.
    const bool noted = written.rfind('~', 0) == 0;
    const std::string line = noted ? written.substr(1) : written;
    model.CodeLines.Append(line);
    const auto index = static_cast<std::int32_t>(model.CodeLines.size() - 1);
    if (noted) {
      // The note holds the index of the line just appended; its other two fields are left at 0 and
      // false.
      model.CodeNotes.push_back({model.CodeLines.size() - 1, 0, false});
    }
    // Only the exact prefix "Procedure " starts a record. The name runs from offset 10, the length
    // of that prefix, up to the first "(", so "Procedure B(x = C())" gives "B".
    if (line.rfind("Procedure ", 0) == 0) {
      model::ProcedureRecord record;
      record.name = line.substr(10, line.find('(') - 10);
      // The key is taken over the upper-cased name, so a call written "b()" finds a procedure
      // named "B".
      record.nameKey = model::Crc32(model::UpperCase(record.name));
      record.kind = model::ProcedureKind::kPlain;
      record.firstLine = index;
      model.Procedures.push_back(record);
    } else if (line == "EndProcedure" && !model.Procedures.empty()) {
      model.Procedures.back().lastLine = index;
    }
  }
  // LevelsCallsAndConsole clears this again, so it can check that the scan sets it itself.
  model.procedureCount = static_cast<std::int32_t>(model.Procedures.size());
  return model;
}

// Marks the records named in `dll` as ProcedureDLL and those in `runtime` as Runtime.
void MarkEntries(model::AnalysisModel& model, const std::vector<std::string>& dll,
                 const std::vector<std::string>& runtime) {
  // Each record is checked against every name, so a name listed twice, or listed as both kinds, is
  // harmless.
  for (model::ProcedureRecord& record : model.Procedures) {
    for (const std::string& name : dll) {
      if (record.name == name) {
        record.kind = model::ProcedureKind::kDll;
      }
    }
    for (const std::string& name : runtime) {
      // The OR keeps a record marked once any listed name has matched it.
      record.runtime = record.runtime || record.name == name;
    }
  }
}

std::vector<std::int32_t> LevelsOf(const model::AnalysisModel& model) {
  std::vector<std::int32_t> levels;
  for (const model::ProcedureRecord& record : model.Procedures) {
    levels.push_back(record.level);
  }
  return levels;
}

std::vector<std::int32_t> CallsOf(const model::AnalysisModel& model) {
  std::vector<std::int32_t> calls;
  for (const model::ProcedureRecord& record : model.Procedures) {
    calls.push_back(record.calls);
  }
  return calls;
}

std::string Scan(model::AnalysisModel& model) {
  // CaptureStdout and GetCapturedStdout must come in pairs. The string holds exactly what
  // ScanLevels printed.
  testing::internal::CaptureStdout();
  ScanLevels(model);
  return testing::internal::GetCapturedStdout();
}

// A chain Main -> P1 -> P2 -> ... -> Pn.
std::vector<std::string> Chain(int n) {
  // The first statement is the main code, calling P1. Every Pi calls Pi+1 except the last; for n =
  // 2 this gives "P1()", "Procedure P1()", "P2()", "EndProcedure", "Procedure P2()",
  // "EndProcedure".
  std::vector<std::string> lines{"P1()"};
  for (int i = 1; i <= n; ++i) {
    lines.push_back("Procedure P" + std::to_string(i) + "()");
    if (i < n) {
      lines.push_back("P" + std::to_string(i + 1) + "()");
    }
    lines.push_back("EndProcedure");
  }
  return lines;
}

// Both ends are included, and the result is empty when from > to.
std::vector<std::int32_t> Range(std::int32_t from, std::int32_t to) {
  std::vector<std::int32_t> values;
  for (std::int32_t v = from; v <= to; ++v) {
    values.push_back(v);
  }
  return values;
}

TEST(ScanLevels, LevelsCallsAndConsole) {
  struct Case {
    const char* name;
    std::vector<std::string> lines;
    std::vector<std::int32_t> levels;
    std::vector<std::int32_t> calls;
    std::string console;
  };
  const std::string pre = "Do PreScan..done.\n";
  // For Chain(21), P1 to P20 get levels 1 to 20. P21 stays at 0 because no level above 20 is
  // scanned.
  std::vector<std::int32_t> chainLevels = Range(1, 20);
  chainLevels.push_back(0);
  std::vector<std::int32_t> chainCalls(20, 1);
  chainCalls.push_back(0);  // called only from the body of level 20, which is never scanned
  // Each level from 2 to 20 is printed followed by a dot, since every round through level 19 finds
  // one call.
  std::string chainLine = "Do DeepScan..Level: ";
  for (int level = 2; level <= 20; ++level) {
    chainLine += std::to_string(level) + ".";
  }
  // A level is printed before its bodies are scanned, so the last number printed is the first
  // level that found no call. In "chain of three", A, B and C get levels 1, 2 and 3 from the main
  // code, A's body and B's body. Scanning C's empty body at level 4 then finds nothing, which ends
  // the line after "4.".
  const Case cases[] = {
      {"main code calls nothing",
       {"x = 1", "Procedure A()", "EndProcedure"},
       {0},
       {0},
       pre + "Do DeepScan..Level: 2.done.\n"},
      {"chain of three",
       {"A()", "Procedure A()", "B()", "EndProcedure", "Procedure B()", "C()", "EndProcedure",
        "Procedure C()", "EndProcedure"},
       {1, 2, 3},
       {1, 1, 1},
       pre + "Do DeepScan..Level: 2.3.4.done.\n"},
      {"a level whose calls all have a level already",
       {"A() : B()", "Procedure A()", "B()", "EndProcedure", "Procedure B()", "EndProcedure",
        "A()"},
       {1, 1},
       {2, 2},
       pre + "Do DeepScan..Level: 2.3.done.\n"},
      {"recursion counts but keeps the level",
       {"Procedure R(n)", "R(n - 1)", "EndProcedure", "R(3)"},
       {1},
       {2},
       pre + "Do DeepScan..Level: 2.3.done.\n"},
      {"one statement of main code between procedures, other letter case",
       {"Procedure A()", "EndProcedure", "g = b()", "Procedure B()", "EndProcedure"},
       {0, 1},
       {0, 1},
       pre + "Do DeepScan..Level: 2.done.\n"},
      {"headers and ends belong to no gap; the lines around them do",
       {"x = A()", "Procedure A(v = B())", "EndProcedure", "y = A()", "Procedure B()",
        "EndProcedure"},
       {1, 0},
       {2, 0},
       pre + "Do DeepScan..Level: 2.done.\n"},
      {"a call reaches every procedure of its name",
       {"Procedure Twin()", "Leaf()", "EndProcedure", "Procedure Twin()", "Other()", "EndProcedure",
        "Procedure Leaf()", "EndProcedure", "Procedure Other()", "EndProcedure", "Twin()"},
       {1, 1, 2, 2},
       {1, 1, 1, 1},
       pre + "Do DeepScan..Level: 2.3.done.\n"},
      {"calls in the body of an unreached procedure reach nothing",
       {"Procedure Dead()", "Live()", "EndProcedure", "Procedure Live()", "EndProcedure"},
       {0, 0},
       {0, 0},
       pre + "Do DeepScan..Level: 2.done.\n"},
      {"procedures without EndProcedure: the gaps restart at index 1",
       {"a = C()", "Procedure A()", "b = C()", "Procedure B()", "c = C()", "Procedure C()",
        "EndProcedure"},
       {1, 1, 1},
       {2, 1, 4},
       pre + "Do DeepScan..Level: 2.done.\n"},
      {"a header at index 0 without EndProcedure",
       {"Procedure A()", "A()"},
       {1},
       {1},
       pre + "Do DeepScan..Level: 2.done.\n"},
      {"noted lines are no code: a Declare in the main code, a constant kept in a body",
       {"~Declare B()", "A()", "Procedure A()", "~#K = C(1)", "EndProcedure", "Procedure B()",
        "EndProcedure", "Procedure C()", "EndProcedure", "~#L = C(2)"},
       {1, 0, 0},
       {1, 0, 0},
       pre + "Do DeepScan..Level: 2.done.\n"},
      {"noted lines in overlapping gaps",
       {"~n = B()", "Procedure A()", "~m = B()", "Procedure B()", "EndProcedure"},
       {1, 0},
       {1, 0},
       pre + "Do DeepScan..Level: 2.done.\n"},
      {"a chain 21 deep stops at level 20", Chain(21), chainLevels, chainCalls,
       pre + chainLine + "done.\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    model::AnalysisModel model = ModelOf(c.lines);
    model.procedureCount = 0;  // set again by the scan
    EXPECT_EQ(c.console, Scan(model));
    // The count must equal the number of records, which ModelOf made and the scan set again.
    EXPECT_EQ(static_cast<std::int32_t>(c.levels.size()), model.procedureCount);
    EXPECT_EQ(c.levels, LevelsOf(model));
    EXPECT_EQ(c.calls, CallsOf(model));
  }
}

// Macros are text put in place of their uses: what their text names is reached.
TEST(ScanLevels, MacrosReach) {
  struct Case {
    const char* name;
    std::vector<std::string> lines;
    std::vector<std::int32_t> levels;
    std::vector<std::int32_t> calls;
  };
  // A large main code, which the prescan splits between two threads, with a use of a macro in
  // its second half and the macro in its first.
  std::vector<std::string> farUse = {"Procedure Far()", "EndProcedure", "Macro Call(Fn)", "Fn(0)",
                                     "EndMacro"};
  farUse.insert(farUse.end(), 70000, "x + 1");
  farUse.push_back("Call(Far)");
  // The expectations show that a macro body's names count as level-1 calls whether or not the
  // macro is used. In "an argument the body calls", Worker is counted twice: once as a bare name
  // and once as Mod::Worker with blanks around it. Deep is reached from Worker's body at level 2.
  const Case cases[] = {
      {"a macro renames a call",
       {"Procedure MessageRequesterSafe(a$, b$)", "EndProcedure", "Macro MessageRequester",
        "MessageRequesterSafe", "EndMacro", "MessageRequester(\"a\", \"b\")"},
       {1},
       {1}},
      {"a pattern with the parameter behind a prefix, behind a module",
       {"Procedure mac_TextWidth(t$)", "EndProcedure", "Procedure mac_TextHeight(t$)",
        "EndProcedure", "Procedure TextWidth(t$)", "EndProcedure", "Macro PB_(Function)",
        "Draw::mac_#Function", "EndMacro"},
       {1, 1, 0},
       {1, 1, 0}},
      {"a pattern with the parameter in front of a suffix",
       {"Procedure Width_Get()", "EndProcedure", "Procedure Width_Set(v)", "EndProcedure",
        "Macro Getter(Field)", "x = Field#_Get()", "EndMacro"},
       {1, 0},
       {1, 0}},
      {"a pattern with literal pieces at both ends; a parameter may stand for nothing",
       {"Procedure PrefixOneSuffix()", "EndProcedure", "Procedure PrefixSuffix()", "EndProcedure",
        "Procedure PrefixOne()", "EndProcedure", "Macro Wrap(Name)", "Prefix#Name#Suffix()",
        "EndMacro"},
       {1, 1, 0},
       {1, 1, 0}},
      {"pieces without a parameter join to one word; a word that begins with # is a constant",
       {"Procedure AB()", "EndProcedure", "Procedure Default()", "EndProcedure", "Macro M(x)",
        "A#B() + #x#Default", "EndMacro"},
       {1, 0},
       {1, 0}},
      {"an argument whose address the body takes",
       {"Procedure Paint(*this)", "EndProcedure", "Procedure Erase(*this)", "EndProcedure",
        "Macro AsMethode(MethodeName)",
        "PokeI(@VTable() + OffsetOf(IClass\\MethodeName()), @MethodeName())", "EndMacro",
        "OOP::AsMethode(Paint)"},
       {1, 0},
       {1, 0}},
      {"an argument the body calls, in the main code and in a body of level 1",
       {"Procedure Worker()", "Call(Deep)", "EndProcedure", "Procedure Deep()", "EndProcedure",
        "Macro Call(Fn)", "Fn(0)", "EndMacro", "Call(Worker) : Call ( x , Mod::Worker )"},
       {1, 2},
       {2, 1}},
      {"arguments that are no bare name, or a name of nothing",
       {"Procedure Count()", "EndProcedure", "Procedure Other()", "EndProcedure", "Macro Twice(x)",
        "((x) * 2)", "EndMacro", "y = Twice(counter) + Twice(Count + 1)",
        "z = Twice(\"Count\") + Twice(Other())"},
       {0, 1},
       {0, 1}},
      {"a bare name passed to a procedure, or to a macro without parameters, is no call",
       {"Procedure Handler()", "EndProcedure", "Procedure Run(p)", "EndProcedure", "Macro Go",
        "Run", "EndMacro", "Run(Handler) : Go(Handler)"},
       {0, 1},
       {0, 2}},
      {"a macro never used still reaches what its body names",
       {"Procedure Helper()", "EndProcedure", "Macro Unused(a)", "Helper", "EndMacro"},
       {1},
       {1}},
      {"a parameter stands for the argument, not for the procedure of its name",
       {"Procedure Text()", "EndProcedure", "Macro SetLook(Text)", "SetGadgetColor(Text, 1)",
        "EndMacro", "SetLook(label)"},
       {0},
       {0}},
      {"a name in a string of a macro body is no call",
       {"Procedure Helper()", "EndProcedure", "Macro Say", "Debug \"Helper()\"", "EndMacro"},
       {0},
       {0}},
      {"a macro's own name is no call, its parameters' defaults are text",
       {"Procedure Twice()", "EndProcedure", "Procedure Fallback()", "EndProcedure",
        "Macro Twice(x = Fallback())", "x", "EndMacro"},
       {0, 1},
       {0, 1}},
      {"a use far behind its macro", farUse, {1}, {1}},
  };
  // Only levels and calls are compared here; the printed lines are dropped.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    model::AnalysisModel model = ModelOf(c.lines);
    (void)Scan(model);
    EXPECT_EQ(c.levels, LevelsOf(model));
    EXPECT_EQ(c.calls, CallsOf(model));
  }
}

// The prescan as the rules state it, gap after gap with CountCalls, and the deep scan after it.
void ScanGapByGap(model::AnalysisModel& model) {
  // One index serves every CountCalls call below, since the records do not change.
  const ProcedureIndex index = IndexProcedures(model);
  std::int32_t gapStart = 0;
  for (const model::ProcedureRecord& record : model.Procedures) {
    (void)CountCalls(model, index, gapStart, record.firstLine - 1, 1);
    // The next gap starts behind this record's own lastLine, not behind the furthest line seen so
    // far; this is what lets gaps overlap.
    gapStart = record.lastLine + 1;
  }
  (void)CountCalls(model, index, gapStart, static_cast<std::int32_t>(model.CodeLines.size()) - 1,
                   1);
  // Bodies exclude the header and the EndProcedure line, so a default value in a parameter list is
  // never scanned here.
  for (std::int32_t level = 2; level <= 20; ++level) {
    std::int32_t sum = 0;
    for (std::size_t i = 0; i < model.Procedures.size(); ++i) {
      const model::ProcedureRecord record = model.Procedures[i];
      // A record reached during this round gets `level`, not `level - 1`, so its body waits for
      // the next round.
      if (record.level == level - 1) {
        sum += CountCalls(model, index, record.firstLine + 1, record.lastLine - 1, level);
      }
    }
    // A round that counts nothing ends the scan, matching the final number on the console line.
    if (sum == 0) {
      break;
    }
  }
}

// Procedures without EndProcedure make the gaps overlap; the one-pass prescan must count
// exactly as often as scanning the gaps one by one.
TEST(ScanLevels, MatchesGapByGapScan) {
  // A fixed seed makes any failing input repeat, and the trace prints it.
  std::mt19937 random(7);
  // The pool mixes headers without EndProcedure, a duplicate name, a call inside a parameter
  // default and calls in lower case.
  const std::vector<std::string> statements = {
      "Procedure A()", "Procedure B(x = C())", "Procedure C()", "EndProcedure", "EndProcedure",
      "A()",           "B() : C(A())",         "x = 1",         "c(1) + b(2)",  "Procedure A()"};
  for (int round = 0; round < 500; ++round) {
    // Each input has 0 to 13 statements.
    std::vector<std::string> lines(random() % 14);
    for (std::string& line : lines) {
      line = statements[random() % statements.size()];
    }
    model::AnalysisModel fast = ModelOf(lines);
    // An input without a procedure has nothing to compare.
    if (fast.Procedures.empty()) {
      continue;
    }
    model::AnalysisModel slow = ModelOf(lines);
    (void)Scan(fast);
    ScanGapByGap(slow);
    for (std::size_t i = 0; i < fast.Procedures.size(); ++i) {
      SCOPED_TRACE(testing::PrintToString(lines));
      ASSERT_EQ(slow.Procedures[i].level, fast.Procedures[i].level) << i;
      ASSERT_EQ(slow.Procedures[i].calls, fast.Procedures[i].calls) << i;
    }
  }
}

// Many chains side by side, as the rounds meet them in a large program: each round scans one
// link of every chain, bodies of many lengths with the call anywhere in them and noted lines
// among them, and some links reach procedures that stand in front of all chains. The rounds
// must count as the scan that walks every record in every round. With thousands of chains the
// rounds are split between two threads; a header without EndProcedure in front of the main code
// makes the prescan's gaps overlap, and a large prescan is split too.
TEST(ScanLevels, ManyBodiesPerRoundMatchGapByGapScan) {
  // Each chain has links P<c>_0 to P<c>_7, and each link calls the next one except the last.
  constexpr int kDepth = 8;
  for (const int chains : {40, 2500}) {
    SCOPED_TRACE(chains);
    std::vector<std::string> lines;
    // The Q procedures come first and call nothing, so they are reached only from inside the
    // chains.
    for (int c = 0; c < chains; ++c) {
      lines.insert(lines.end(),
                   {"Procedure Q" + std::to_string(c) + "()", "x = 1", "EndProcedure"});
    }
    for (int c = 0; c < chains; ++c) {
      for (int d = 0; d < kDepth; ++d) {
        const std::string link = std::to_string(c) + "_";
        lines.push_back("Procedure P" + link + std::to_string(d) + "()");
        // A body has 1 to 30 filler statements, and the call to the next link sits at a spot that
        // varies with the chain and the link.
        const int filler = (c * 7 + d * 3) % 30;
        for (int k = 0; k <= filler; ++k) {
          if (k == (c + d) % (filler + 1) && d + 1 < kDepth) {
            lines.push_back("y = P" + link + std::to_string(d + 1) + "(k) + 1");
          }
          // Every ninth filler, counting from k = 4, is a noted Declare of the chain's first link;
          // it must not count as a call.
          lines.push_back(k % 9 == 4 ? "~Declare P" + link + "0()" : "z = " + std::to_string(k));
        }
        if (d == 3 && c % 3 == 0) {
          lines.push_back("Q" + std::to_string(c) + "()");
        }
        lines.push_back("EndProcedure");
      }
    }
    // The header without EndProcedure keeps its initial lastLine, so the gap in front of it
    // overlaps every earlier gap.
    if (chains > 40) {
      lines.push_back("Procedure Open()");
    }
    // The main code calls each chain's first link.
    for (int c = 0; c < chains; ++c) {
      lines.push_back("P" + std::to_string(c) + "_0()");
    }
    model::AnalysisModel fast = ModelOf(lines);
    model::AnalysisModel slow = ModelOf(lines);
    (void)Scan(fast);
    ScanGapByGap(slow);
    EXPECT_EQ(LevelsOf(slow), LevelsOf(fast));
    EXPECT_EQ(CallsOf(slow), CallsOf(fast));
    if (chains == 40) {
      EXPECT_EQ(5, fast.Procedures[0].level);  // Q0, called from the fourth link
    }
  }
}

// 50,000 procedures without an EndProcedure put the statement behind the first header in
// 50,000 overlapping gaps; its 50,000 calls of P then count 2.5 billion times.
TEST(ScanLevels, CallCountStopsAtTheLargestValue) {
  // One statement holds 50,000 calls of p; the following loop then makes 50,000 headers without
  // EndProcedure.
  std::vector<std::string> lines{"Procedure P()", "x = p()"};
  for (int i = 1; i < 50000; ++i) {
    lines.back() += " + p()";
  }
  for (int i = 0; i < 50000; ++i) {
    lines.push_back("Procedure Q" + std::to_string(i) + "()");
  }
  model::AnalysisModel model = ModelOf(lines);
  (void)Scan(model);
  EXPECT_EQ(1, model.Procedures[0].level);
  // 2.5 billion is more than 2,147,483,647, so the count is held at that value instead of wrapping
  // around.
  EXPECT_EQ(std::numeric_limits<std::int32_t>::max(), model.Procedures[0].calls);
}

TEST(ScanLevels, NoProceduresPrintsNothing) {
  // Neither statement is a header, so there is no record, and the scan prints nothing and leaves
  // the count at 0.
  model::AnalysisModel model = ModelOf({"A()", "x = B(1)"});
  EXPECT_EQ("", Scan(model));
  EXPECT_EQ(0, model.procedureCount);
}

TEST(CountCalls, CountsEachCallSiteOnce) {
  model::AnalysisModel model =
      ModelOf({"Procedure A()", "EndProcedure", "Procedure A()", "EndProcedure", "Procedure B()",
               "EndProcedure", "x = A(B(1)) + a(2) + Nope(3)"});
  const ProcedureIndex index = IndexProcedures(model);
  EXPECT_EQ(0, CountCalls(model, index, 6, 5, 1));  // an empty range
  // The line holds the call sites A(, B( and a(; Nope( names no record. Both A records get 2
  // calls, one from "A(" and one from "a(", while B gets 1. Each record is given level 7 because
  // its level was still 0.
  EXPECT_EQ(3, CountCalls(model, index, 6, 6, 7));
  EXPECT_EQ(2, model.Procedures[0].calls);
  EXPECT_EQ(2, model.Procedures[1].calls);
  EXPECT_EQ(1, model.Procedures[2].calls);
  EXPECT_EQ(7, model.Procedures[1].level);
  // Counting the same line again adds calls but leaves the level alone.
  EXPECT_EQ(3, CountCalls(model, index, 6, 6, 2));
  EXPECT_EQ(7, model.Procedures[1].level);  // a level once set stays
  model.procedureCount = 0;
  // With procedureCount at 0, CountCalls counts nothing, although the records and the index are
  // still in place.
  EXPECT_EQ(0, CountCalls(model, index, 6, 6, 1));
}

TEST(CountCalls, RecordWithKeyZeroIsNeverMatched) {
  model::AnalysisModel model = ModelOf({"Procedure X()", "EndProcedure", "X()"});
  // The key is cleared after ModelOf, so the record keeps its name, but "X()" must still find
  // nothing.
  model.Procedures[0].nameKey = 0;
  const ProcedureIndex index = IndexProcedures(model);
  EXPECT_EQ(0, CountCalls(model, index, 2, 2, 1));
  EXPECT_EQ(0, model.Procedures[0].calls);
}

// Many records, every key twice or more, in a table that fills up to half: each key leads to
// its first record and its chain runs through the others in order; absent keys find nothing.
TEST(IndexProcedures, FindsTheFirstRecordOfEveryKeyAndChainsTheRest) {
  model::AnalysisModel model;
  const std::uint32_t keyCount = 5000;
  for (std::uint32_t round = 0; round < 3; ++round) {
    // Round 0 adds every key from 1 to 5000, round 1 every second key and round 2 every third, so
    // keys recur at different record distances.
    for (std::uint32_t k = 1; k <= keyCount; k += round + 1) {
      model.Procedures.emplace_back().nameKey = k * 0x10000u;  // the same low bits, many clashes
    }
  }
  const ProcedureIndex index = IndexProcedures(model);
  for (std::uint32_t k = 1; k <= keyCount; ++k) {
    std::vector<std::size_t> want;
    for (std::size_t i = 0; i < model.Procedures.size(); ++i) {
      if (model.Procedures[i].nameKey == k * 0x10000u) {
        want.push_back(i);
      }
    }
    std::vector<std::size_t> got;
    // The chain is walked through next from First until kNone, and must list the key's records in
    // ascending order.
    for (std::size_t r = index.First(k * 0x10000u); r != ProcedureIndex::kNone; r = index.next[r]) {
      got.push_back(r);
    }
    ASSERT_EQ(want, got) << "key " << k;
    // The neighbouring key shares the high bits of a stored key but must not be found.
    EXPECT_EQ(ProcedureIndex::kNone, index.First(k * 0x10000u + 1));
  }
  EXPECT_EQ(ProcedureIndex::kNone, index.First(0));
}

}  // namespace
}  // namespace analysis

namespace analysis {
namespace {

TEST(ScanLevels, EntryPointsAreReachedFromOutside) {
  struct Case {
    const char* name;
    std::vector<std::string> lines;
    std::vector<std::string> dll;
    std::vector<std::string> runtime;
    std::vector<std::int32_t> levels;
    std::vector<std::int32_t> calls;
  };
  // An exported or runtime record gets level 1 without being called, and its calls still count
  // only real call sites. In the third case, Export is called from B at level 3 but keeps level 1.
  const Case cases[] = {
      {"an uncalled export",
       {"Procedure Export()", "Helper()", "EndProcedure", "Procedure Helper()", "EndProcedure"},
       {"Export"},
       {},
       {1, 2},
       {0, 1}},
      {"a runtime procedure",
       {"Procedure OnEvent()", "EndProcedure", "Procedure Spare()", "EndProcedure"},
       {},
       {"OnEvent"},
       {1, 0},
       {0, 0}},
      {"an export called deep down keeps level 1",
       {"A()", "Procedure A()", "B()", "EndProcedure", "Procedure B()", "Export()", "EndProcedure",
        "Procedure Export()", "EndProcedure"},
       {"Export"},
       {},
       {1, 2, 1},
       {1, 1, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    model::AnalysisModel model = ModelOf(c.lines);
    // The kinds are set before the scan, as the scan reads them.
    MarkEntries(model, c.dll, c.runtime);
    static_cast<void>(Scan(model));
    EXPECT_EQ(c.levels, LevelsOf(model));
    EXPECT_EQ(c.calls, CallsOf(model));
  }
}

}  // namespace
}  // namespace analysis
