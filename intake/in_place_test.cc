/*
 * Checks the three name helpers of intake/in_place.h against tables of statements. Each row runs
 * under SCOPED_TRACE with its name or statement, so a failing expectation points at its row.
 * Expected keys are built with model::Crc32Upper, so the tables may spell a name in any letter
 * case ("#MAX", "twice") and still match.
 */
#include "intake/in_place.h"

#include <gtest/gtest.h>

#include <string>

#include "model/text.h"

namespace intake {
namespace {

TEST(NamesInPlace, Cases) {
  // Kept in place: the constants #Sep$ and #Max, the structure Point and the macro Twice.
  const NameKeys kept = {model::Crc32Upper("#Sep$"), model::Crc32Upper("#MAX"),
                         model::Crc32Upper("Point"), model::Crc32Upper("twice")};
  struct Case {
    const char* name;
    std::string statement;
    bool want;
  };
  // A kept name counts only as a whole word with the same "#" and "$": "#Max" does not match
  // "#MaxValue", and "Max" does not match "#Max". "$Point" and "1Point" show that a hex number, or
  // digits followed by letters, never starts a name. Strings, escape strings and character
  // constants hide both names and "::". A backslash-quote inside ~"..." does not end the string,
  // so "#Max" behind it still counts.
  const Case cases[] = {
      {"a kept constant, another letter case", "#Root$ = \"C:\" + #SEP$", true},
      {"the dollar is part of the name", "#Root = #Sep + 1", false},
      {"a longer name is another name", "#A = #MaxValue", false},
      {"a constant at the very end", "#A = 1 + #Max", true},
      {"a kept structure as a type", "*p.Point", true},
      {"a kept structure in SizeOf", "#Size = SizeOf(point)", true},
      {"a macro", "#Four = Twice(2)", true},
      {"a constant's name is not a bare name", "#A = #Point", false},
      {"a bare name is not a constant", "#A = Max", false},
      {"inside a string", "#A$ = \"#Max Point ::\"", false},
      {"inside an escape string", "#A$ = ~\"\\\" #Max\"", false},
      {"behind an escape string", "#A$ = ~\"\\\"\" + #Max", true},
      {"inside a character constant", "#A = ':' + ':'", false},
      {"module access", "#A = Geo::#Other", true},
      {"module access in a type", "*n.Geo::Node", true},
      {"hex number", "#A = $Point", false},
      {"number with letters", "#A = 1Point", false},
      {"part of a longer word", "#A = PointCount", false},
      {"nothing kept", "#A = 1", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.want, NamesInPlace(c.statement, kept));
  }
  // With nothing kept only "::" ties a statement to its place.
  EXPECT_FALSE(NamesInPlace("#A = #Max", {}));
  // With an empty set only "::" ties a statement to its place, and inside a string literal even
  // "::" does not count.
  EXPECT_TRUE(NamesInPlace("#A = Geo::#Max", {}));
  EXPECT_FALSE(NamesInPlace("#A$ = \"Geo::#Max\"", {}));
}

TEST(DefinedKey, Cases) {
  struct Case {
    std::string statement;
    std::string want;  // the name whose key comes back; empty for 0
  };
  // "Enumeration 5" and "Enumeration #Start" give 0 because a number or constant behind the
  // keyword is not a name. "Enumeration Ids #Base" still gives Ids. "StructureUnion" and
  // "EndStructure" are words of their own, not Structure followed by a name.
  const Case cases[] = {
      {"#Max = 10", "#MAX"},
      {"#Name$ = \"x\"", "#name$"},
      {"#First", "#First"},
      {"#", ""},
      {"Structure Point Extends Base", "Point"},
      {"structure\tPoint", "Point"},
      {"Enumeration Ids #Base", "Ids"},
      {"EnumerationBinary Flags", "Flags"},
      {"Runtime Enumeration Ids", "Ids"},
      {"Enumeration", ""},
      {"Enumeration 5", ""},
      {"Enumeration #Start", ""},
      {"Macro Twice(x)", "Twice"},
      {"x.l", ""},
      {"StructureUnion", ""},
      {"EndStructure", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.statement);
    // An empty want means 0; otherwise the key of the want name. "#name$" against the statement
    // "#Name$" shows that letter case does not count.
    EXPECT_EQ(c.want.empty() ? 0 : model::Crc32Upper(c.want), DefinedKey(c.statement));
  }
}

TEST(DeclaredKey, Cases) {
  struct Case {
    std::string statement;
    std::string want;
  };
  // The rows cover a type suffix (".s", ".l"), the DeclareCDLL keyword, tabs and doubled spaces, a
  // blank before "(" and no parameter list at all. In each, the name is the trimmed text between
  // the keyword and "(" or the end.
  const Case cases[] = {
      {"Declare Foo(a)", "FOO"},
      {"Declare.s  Foo (a$)", "foo"},
      {"DeclareCDLL.l\tFoo\t(a)", "Foo"},
      {"Declare Foo", "Foo"},
      {"Declare", ""},
      {"Declare (a)", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.statement);
    EXPECT_EQ(model::Crc32Upper(c.want), DeclaredKey(c.statement));
  }
}

}  // namespace
}  // namespace intake
