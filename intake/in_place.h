// Where definitions go: to the front (ConstantLines, StructureLines) or in place in CodeLines,
// and the names that tie a statement to its place: which items a statement names, which item it
// defines, and which procedure a Declare statement declares. See Note: blocks in
// intake/in_place.cc.
#pragma once

#include <cstdint>
#include <string_view>
#include <unordered_set>

#include "intake/read_state.h"

namespace intake {

// Keys of names, compared ignoring letter case: the CRC-32 of the upper-cased name. A constant's
// key is taken with its "#" and any "$" ("#NAME$"), so constants and other names never meet.
using NameKeys = std::unordered_set<std::uint32_t>;

// Places a constant, enumeration or structure statement, after the block flags of its file were
// set: in place inside a block, else in front, held with its enumeration or structure block
// while one is open in its file (`blockOpen`) and placed with it as a whole.
void PlaceDefinition(const ReadTarget& to, bool blockOpen, std::string_view statement,
                     HeldTarget target);
// Places a Declare statement in CodeLines, with a note of the name it declares; inside a held
// block, where it stands in that block.
void PlaceDeclare(const ReadTarget& to, std::string_view statement);
// Places the held block as a whole and empties it: when an enumeration or structure block ends,
// or its file does.
void ReleaseHeld(const ReadTarget& to);

// Records the file constants of the statement appended last to `list` (model::FileConstants).
void RecordFileUses(model::AnalysisModel& model, model::StatementList list, FileUses&& uses);

// True when the statement, outside strings and character constants, writes "::" or names an
// item whose key is in `names`.
[[nodiscard]] bool NamesInPlace(std::string_view statement, const NameKeys& names);

// The key of the item that a statement defines: the constant of a "#" statement, or the name
// behind Structure, [Runtime] Enumeration, EnumerationBinary or Macro; 0 when it defines none.
[[nodiscard]] std::uint32_t DefinedKey(std::string_view statement);

// Takes the names that the statement asks for with Defined(Name, ...) into `names` (see Note:
// Defined() in intake/in_place.cc); true when it asks for any.
bool NoteDefinedNames(std::string_view statement, NameKeys& names);

// Marks the procedure records whose names were asked for with Defined() as headers in place:
// none of them gets a Declare in front. At the end of reading.
void KeepAskedProceduresInPlace(model::AnalysisModel& model, const NameKeys& names);

// The key of the procedure name that a Declare statement declares: what stands between the
// keyword and "(" (or the end), trimmed; 0 when that is empty.
[[nodiscard]] std::uint32_t DeclaredKey(std::string_view statement);

}  // namespace intake
