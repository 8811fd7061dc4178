/*
 * Checks EvaluateArgument, NoteConstant, ArgumentOf and IsPlainLiteral with row tables run under
 * SCOPED_TRACE. Place fixes one file with its compiler constants, and the cases copy and alter
 * that. The evaluation rows compare the text on success and the named failing piece otherwise. The
 * NoteConstant rows feed statements in order into one shared ConstantTable, so each step sees what
 * the earlier ones left.
 */
#include "intake/include_argument.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace intake {
namespace {

// A file C:\proj\src\main.pb on a system whose separator is "\", PureBasic at C:\PB\.
struct Place {
  // place.home points at this member. Any CompilerPlace copied from place keeps pointing here, so
  // the Place must outlive those copies.
  std::string home = "C:\\PB\\";
  CompilerPlace place;
  Place() {
    place.file = "C:\\proj\\src\\main.pb";
    place.folder = "C:\\proj\\src\\";
    place.home = &home;
    place.separator = '\\';
  }
};

TEST(EvaluateArgument, Cases) {
  const Place at;
  // noHome makes #PB_Compiler_Home fail, and slash swaps what #PS and #NPS give. Both copies keep
  // at's file, folder and home.
  CompilerPlace noHome = at.place;
  noHome.home = nullptr;
  CompilerPlace slash = at.place;
  slash.separator = '/';
  // Keys are written as the table holds them: upper-cased, "#" left off, "$" kept. So "#Lib" finds
  // nothing although "LIB$" exists, while "EMPTY" maps to empty text that still evaluates.
  const ConstantTable constants = {{"SEPARATOR", "/"}, {"LIB$", "lib/"}, {"EMPTY", ""}};
  struct Case {
    const char* name;
    std::string argument;
    const CompilerPlace* place;
    bool ok;
    std::string want;  // the text, or the piece named when it fails
  };
  // "Paths::#Root" and the calls fail as whole pieces because PieceAt reads up to the next "+" in
  // code. "plus with nothing behind" names the argument's last "+". "unterminated literal" names
  // everything from the quote that has no partner.
  const Case cases[] = {
      {"one literal", "\"a.pbi\"", &at.place, true, "a.pbi"},
      {"empty literal", "\"\"", &at.place, true, ""},
      {"blanks around", " \t\"a.pbi\"\t ", &at.place, true, "a.pbi"},
      {"literals with spaces", "\"..\" + \"/\" + \"a.pbi\"", &at.place, true, "../a.pbi"},
      {"literals without spaces", "\"..\"+\"/\"+\"a.pbi\"", &at.place, true, "../a.pbi"},
      {"tabs around the plus", "\"a\"\t+\t\"b\"", &at.place, true, "ab"},
      {"semicolon and colon in a literal", "\"a;b:c\" + \"d\"", &at.place, true, "a;b:cd"},
      {"file path", "#PB_Compiler_FilePath + \"lib/x.pbi\"", &at.place, true,
       "C:\\proj\\src\\lib/x.pbi"},
      {"file path in any case", "#pb_compiler_filepath+\"x\"", &at.place, true, "C:\\proj\\src\\x"},
      {"file", "#PB_Compiler_File", &at.place, true, "C:\\proj\\src\\main.pb"},
      {"home", "#PB_Compiler_Home + \"examples/x.pb\"", &at.place, true, "C:\\PB\\examples/x.pb"},
      {"home unknown", "#PB_Compiler_Home + \"examples/x.pb\"", &noHome, false,
       "#PB_Compiler_Home"},
      {"PS$ and PS", "\"a\" + #PS$ + \"b\" + #PS + \"c\"", &at.place, true, "a\\b\\c"},
      {"NPS$ and NPS", "\"a\" + #NPS$ + \"b\" + #NPS + \"c\"", &at.place, true, "a/b/c"},
      {"PS on a slash system", "\"a\" + #PS$ + \"b\" + #NPS$ + \"c\"", &slash, true, "a/b\\c"},
      {"user constants, case ignored", "\"..\" + #separator + #Lib$ + \"x.pbi\"", &at.place, true,
       "../lib/x.pbi"},
      {"an empty constant", "#Empty + \"x\"", &at.place, true, "x"},
      {"dollar is part of the name", "#Lib + \"x.pbi\"", &at.place, false, "#Lib"},
      {"unknown constant", "\"a\" + #Missing + \"b\"", &at.place, false, "#Missing"},
      {"module constant", "Paths::#Root + \"x\"", &at.place, false, "Paths::#Root"},
      {"a call", "GetPathPart(ProgramFilename()) + \"x.pbi\"", &at.place, false,
       "GetPathPart(ProgramFilename())"},
      {"a call behind a literal", "\"x\"+Str(2)", &at.place, false, "Str(2)"},
      {"no quotes at all", "x.pbi", &at.place, false, "x.pbi"},
      {"unterminated literal", "\"a\" + \"x.pbi", &at.place, false, "\"x.pbi"},
      {"two literals without a plus", "\"a\" \"b\"", &at.place, false, "\"b\""},
      {"plus with nothing behind", "\"a\" +", &at.place, false, "+"},
      {"escape string", "~\"lib/a.pbi\"", &at.place, true, "lib/a.pbi"},
      {"escape string with escapes", "~\"a\\tb\\\\c\\\"d\" + \"e\"", &at.place, true,
       "a\tb\\c\"de"},
      {"every escape", "~\"\\a\\b\\f\\n\\r\\t\\v\"", &at.place, true, "\a\b\f\n\r\t\v"},
      {"escape string behind a constant", "#Lib$+~\"x.pbi\"", &at.place, true, "lib/x.pbi"},
      {"a backslash that makes no escape", "~\"a\\qb\"", &at.place, false, "~\"a\\qb\""},
      {"unterminated escape string", "~\"a\\\"", &at.place, false, "~\"a\\\""},
      {"a tilde alone", "~ + \"a\"", &at.place, false, "~"},
      {"a bare hash", "# + \"a\"", &at.place, false, "#"},
      {"empty", "", &at.place, false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Evaluation got = EvaluateArgument(c.argument, *c.place, constants);
    EXPECT_EQ(c.ok, got.ok);
    // On failure got.failed views the piece in c.argument as written, with its letter case kept,
    // as "#Lib" and "#Missing" show.
    EXPECT_EQ(c.want, c.ok ? got.text : std::string(got.failed));
  }
}

// Statements noted one after another, each in its own place; after each, the named constant
// evaluates to `want` or, when `want` is null, has no value.
TEST(NoteConstant, KeepsTheLastDefinitionReadOfEachStringConstant) {
  // main and lib differ only in file and folder. A value built from #PB_Compiler_FilePath while in
  // lib therefore keeps lib's folder even when it is read back through main.place.
  const Place main;
  Place lib;
  lib.place.file = "C:\\proj\\src\\lib\\util.pbi";
  lib.place.folder = "C:\\proj\\src\\lib\\";
  struct Step {
    const char* statement;
    const CompilerPlace* place;
    const char* name;
    const char* want;
  };
  const Step steps[] = {
      {"#Other = 1", &main.place, "#Separator", nullptr},  // used before its definition
      {"#Separator = \"\\\"", &main.place, "#Separator", "\\"},
      {"#SEPARATOR=\"/\"", &main.place, "#separator", "/"},  // the other system's branch
      {"#Separator$ = \"|\"", &main.place, "#Separator", "/"},
      {"#Separator$ = \"|\"", &main.place, "#Separator$", "|"},
      {"#Root = #PB_Compiler_FilePath", &lib.place, "#Root", "C:\\proj\\src\\lib\\"},
      {"#Root = #Root + \"..\" + #Separator", &main.place, "#Root", "C:\\proj\\src\\lib\\../"},
      {"#Images\t=\t#Root + \"img\"", &main.place, "#Images", "C:\\proj\\src\\lib\\../img"},
      {"#Images = 10", &main.place, "#Images", nullptr},
      {"#Root = GetHome() + \"x\"", &main.place, "#Root", nullptr},
      {"#Separator", &main.place, "#Separator", nullptr},  // an enumeration member now
      {"#Separator = #Gone + \"x\"", &main.place, "#Separator", nullptr},
      {"#Pair$ = \"a\" x", &main.place, "#Pair$", nullptr},  // text behind the value
      {"#Lib$ = ~\"lib\\\\\"", &main.place, "#Lib$", "lib\\"},
      {"#A, #B", &main.place, "#Separator$", "|"},
      {"#", &main.place, "#Separator$", "|"},
  };
  // One table for every step, so the rows must stay in this order.
  ConstantTable constants;
  for (const Step& s : steps) {
    SCOPED_TRACE(s.statement);
    NoteConstant(s.statement, *s.place, constants);
    // Every check evaluates in main.place. This works only because NoteConstant fixed each value
    // in its own place when the statement was noted.
    const Evaluation got = EvaluateArgument(s.name, main.place, constants);
    EXPECT_EQ(s.want != nullptr, got.ok);
    if (s.want != nullptr) {
      EXPECT_EQ(s.want, got.text);
    }
  }
}

TEST(ArgumentOf, TakesTheRestBehindTheKeyword) {
  struct Case {
    std::string statement;
    std::size_t keywordLength;
    std::string want;
    bool plain;
  };
  // IsPlainLiteral accepts an unterminated literal and a lone quote, since it only asks that no
  // quote stand before the last character. "\"a\"b" fails because its second quote is not last,
  // and an empty argument is never plain.
  const Case cases[] = {
      {"IncludeFile \"a.pbi\"", 11, "\"a.pbi\"", true},
      {"XIncludeFile\t\"a.pbi\"\t", 12, "\"a.pbi\"", true},
      {"IncludeFile\"a.pbi\"", 11, "\"a.pbi\"", true},
      {"IncludeFile \"a.pbi", 11, "\"a.pbi", true},
      {"IncludeFile \"", 11, "\"", true},
      {"IncludeFile \"a\" + \"b\"", 11, "\"a\" + \"b\"", false},
      {"IncludeFile \"a\"b", 11, "\"a\"b", false},
      {"IncludeFile #A + \"b\"", 11, "#A + \"b\"", false},
      {"IncludeFile", 11, "", false},
      {"IncludeFile  ", 11, "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.statement);
    EXPECT_EQ(c.want, ArgumentOf(c.statement, c.keywordLength));
    EXPECT_EQ(c.plain, IsPlainLiteral(ArgumentOf(c.statement, c.keywordLength)));
  }
}

}  // namespace
}  // namespace intake
