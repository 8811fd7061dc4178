// Taking one statement of a file into the model: its kind, told by the block flags of its
// file, decides where it goes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "intake/include_branches.h"
#include "intake/includes.h"
#include "intake/read_state.h"
#include "intake/statement.h"
#include "textio/text_format.h"

namespace intake {

// One file being read. Its block state is its own: an include starts with every flag off and
// cannot change the flags of the file that includes it.
struct SourceFile {
  const std::string& path;
  std::string folder;  // where its relative IncludePath folders and neighbours are found
  std::int64_t size = 0;
  textio::TextFormat format = textio::TextFormat::Ansi;
  textio::TextFormat output = textio::TextFormat::Ansi;  // its text is held for this format
  bool inEnumeration = false;
  bool inStructure = false;
  bool inDataSection = false;
  std::string compilerFile{};    // #PB_Compiler_File in it
  std::string compilerFolder{};  // #PB_Compiler_FilePath in it
  std::int64_t lineStart = 0;    // the offset of the line being read
  bool isInclude = false;        // read as an include: it decides its include-only branches
  BranchBlocks branches{};       // its CompilerIf blocks open, when it is an include
};

// The file as include statements see it.
[[nodiscard]] StatementFile FileOf(const SourceFile& source);

// Takes a statement of `source` into the model and returns its kind. An include statement is
// not taken: the caller reads its file at that very point (kInclude). Between Macro and EndMacro
// every statement is plain code.
StatementKind TakeStatement(const ReadTarget& to, SourceFile& source, std::string_view statement);

// The part of TakeStatement behind the classification: takes a statement of the given kind,
// outside a macro and with its constant seen. Nothing for kInclude.
void TakeOfKind(const ReadTarget& to, SourceFile& source, std::string_view statement,
                StatementKind kind);

}  // namespace intake
