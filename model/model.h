// The one body of state that the phases of a run share. The driver owns it; each phase takes
// it by reference, reads it and changes it in place.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "base/text_format.h"
#include "model/page_allocator.h"
#include "model/text_list.h"

namespace model {

// The keyword that opened a procedure; the declaration written for it follows from it.
enum class ProcedureKind : std::uint8_t {
  kPlain,  // Procedure, ProcedureC
  kDll,    // ProcedureDLL
  kCDll,   // ProcedureCDLL
};

struct ProcedureRecord {
  std::string name;             // as written in the header, case kept, trimmed
  std::string parameters;       // the normalised parameter list, without parentheses
  std::uint32_t nameKey = 0;    // CRC-32 of the upper-cased name; 0 for an empty name
  std::uint8_t returnType = 0;  // lower-case return-type letter; 0 when there is none
  ProcedureKind kind = ProcedureKind::kPlain;
  bool runtime = false;  // declared "Runtime Procedure": found by name at run time
  // True when a Declare in front of all code cannot stand for this procedure: its header stood
  // inside a block (a module, a compiler condition) or named an item kept in place.
  bool headerInPlace = false;
  std::int32_t firstLine = 0;  // 0-based index of the header in CodeLines
  std::int32_t lastLine = 0;   // 0-based index of its EndProcedure; 0 while none was met
  std::int32_t level = 0;      // 0 never reached, 1 from the main code, up to 20
  std::int32_t calls = 0;      // call sites naming this procedure in the scanned code
  // Where CodeLines keeps the header (TextList::LastPlace), so that its body is found without a
  // search; null when the record was made otherwise.
  const char* headerPlace = nullptr;
  // Where CodeLines keeps its EndProcedure, set with lastLine.
  const char* endPlace = nullptr;
};

// A statement of CodeLines that is there although it is no code the level scan reads: a
// constant, enumeration or structure statement kept where it stood, or a Declare statement.
struct CodeNote {
  std::size_t line = 0;          // 0-based index in CodeLines
  std::uint32_t declareKey = 0;  // of a Declare: the key of the name it declares
  bool isDeclare = false;
};

struct IncludeRecord {
  std::string path;           // the resolved path, as handed to the reader
  std::uint32_t pathKey = 0;  // CRC-32 of path, case kept
  bool onceOnly = false;      // true for XIncludeFile
};

// The lists of statements that the output writes.
enum class StatementList : std::uint8_t { kCode, kConstants, kStructures };

// The compiler constants that name the file being compiled, which in the merged output would
// name the output.
enum class FileConstant : std::uint8_t {
  kFile,      // #PB_Compiler_File: the file's path
  kFilePath,  // #PB_Compiler_FilePath: its folder, with the separator at the end
  kFilename,  // #PB_Compiler_Filename: its name
};
struct FileConstantUse {
  std::size_t at = 0;  // 0-based offset of the constant in its statement
  std::size_t length = 0;
  FileConstant which = FileConstant::kFile;
};

// A statement that names file constants in its code, and the file that held it.
struct FileConstantRecord {
  StatementList list = StatementList::kCode;
  std::size_t line = 0;         // 0-based index in its list
  const char* place = nullptr;  // where its list keeps it (TextList::LastPlace)
  std::string file;             // the file that held it, absolute and normal
  std::vector<FileConstantUse> uses;
};

// A text worked out while reading, for the output: the value of an IncludeBinary argument or an
// IncludePath folder as the output, holding the statement, would give it. Where such a value names
// #PB_Compiler_FilePath or #PB_Compiler_File, the output's folder or file goes in at a mark.
struct PlaceMark {
  std::size_t at = 0;  // 0-based offset in the text
  bool file = false;   // the output's file; else its folder
};
struct OutputSideText {
  std::string text;  // the value with the output's place left out
  std::vector<PlaceMark> marks;
};

// The IncludePath in force at a point of the output: none, or the folder of the last IncludePath
// statement in front of it (an empty folder is none).
struct OutputIncludePath {
  bool seen = false;   // an IncludePath statement stands in front of it
  bool known = false;  // the folder of the last one could be worked out
  OutputSideText folder;
};

// An IncludeBinary argument of a statement in CodeLines. The compiler looks for its file from the
// file that holds the statement, which in the merged output is the output itself.
struct IncludeBinaryRecord {
  std::size_t line = 0;         // 0-based index in CodeLines of the statement
  const char* place = nullptr;  // where CodeLines keeps the statement (TextList::LastPlace)
  std::size_t argumentAt = 0;   // 0-based offset of the argument in the statement
  std::size_t argumentLength = 0;
  std::string file;      // the file it names, absolute and normal, or where the compiler looks
  bool exists = false;   // the file was found when the statement was read
  OutputSideText value;  // the argument's value in the output
  OutputIncludePath outputIncludePath;  // in force at its point of the output
};

struct AnalysisModel {
  TextList CodeLines;
  TextList ConstantLines;
  TextList StructureLines;
  std::vector<CodeNote> CodeNotes;  // in the order of their lines
  PageVector<ProcedureRecord> Procedures;
  std::vector<IncludeRecord> Includes;
  std::vector<FileConstantRecord> FileConstants;     // in the order their statements were placed
  std::vector<IncludeBinaryRecord> IncludeBinaries;  // in the order of their statements
  base::TextFormat textFormat = base::TextFormat::Utf8;  // of the main file
  // The main file as the reader read it whole, in an 8-bit format: its length and the offset of
  // its last zero byte (-1 when it holds none); length -1 when the reader could not tell.
  std::int64_t mainLength = -1;
  std::int64_t mainLastZero = -1;
  std::int32_t procedureCount = 0;
};

}  // namespace model
