// What the reader keeps for itself while it reads the files of one run. The later phases read
// only the model; nothing here outlives reading.
#pragma once

#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "intake/include_argument.h"
#include "model/model.h"

namespace intake {

// Lookup help over model.Includes: the path keys and the file identities of its records. It
// catches up with records appended since its last use, so a fresh one may be used at any time.
struct IncludeIndex {
  std::size_t indexed = 0;  // records of model.Includes taken in
  std::unordered_set<std::uint32_t> keys;
  std::set<std::pair<std::uint64_t, std::uint64_t>> files;  // identities of existing files
};

// Where a held statement goes when its block moves to the front (see Note: blocks in
// intake/in_place.cc).
enum class HeldTarget : std::uint8_t { kConstants, kStructures, kDeclare };

// The uses of the file constants in one statement, and the file that holds it.
struct FileUses {
  std::string file;  // absolute and normal
  std::vector<model::FileConstantUse> uses;
};

// The statements of a block at depth 0 whose place is decided when the block ends, as copies.
struct HeldBlock {
  static constexpr std::size_t kNoUses = static_cast<std::size_t>(-1);
  struct Statement {
    std::size_t offset;  // into text
    std::size_t length;
    HeldTarget target;
    std::size_t fileUses = kNoUses;  // its entry in fileUses, when it names file constants
  };
  std::string text;
  std::vector<Statement> statements;
  std::vector<FileUses> fileUses;
  bool namesInPlace = false;  // one of them names an item kept in place: the block stays
};

struct ReadState {
  ReadState() = default;
  explicit ReadState(const std::string& folder) : mainFolder(folder), includeBase(folder) {}
  std::string mainFolder;   // the main file's folder, ending in its separator; may be empty
  std::string includeBase;  // where relative include paths are looked for first
  IncludeIndex includes;
  ConstantTable constants;  // the string constants read so far

  // includeBase comes from an IncludePath in force, not from the main file's folder.
  bool includePathInForce = false;

  // The main file's text format, set when its mark is read: the texts of the run are held for
  // it (see Note: held text in textio/text_format.h), and paths written in them are turned
  // into the platform's paths by it. ANSI until then: the texts are the paths.
  base::TextFormat textFormat = base::TextFormat::Ansi;

  // Facts of the run, for the compiler constants (see RunReadState in intake/includes.h).
  std::string currentFolder;  // absolute, ending in its separator; relative paths start here
  char separator = '/';       // this system's folder separator
  bool hasHome = false;       // PUREBASIC_HOME is set
  std::string home;           // its value, ending in a separator

  // The IncludePath in force at the point of the output that reading has reached, for the
  // IncludeBinary statements read from here on.
  model::OutputIncludePath outputIncludePath;

  // The blocks around the statement being read, counted across files; never below 0.
  std::int32_t blockDepth = 0;
  bool inMacro = false;  // between Macro and EndMacro: every statement is code
  // The file constants of the statement being taken, until it is placed (see Note: file
  // constants in intake/take.cc).
  bool hasFileUses = false;
  FileUses fileUses;
  std::unordered_set<std::uint32_t> inPlaceNames;  // keys of the items kept in place
  // Keys of the names asked for with Defined() so far, each as a constant ("#NAME") and as a
  // plain name (see Note: Defined() in intake/in_place.cc).
  std::unordered_set<std::uint32_t> definedNames;
  HeldBlock held;
};

// Where statements are taken to: the model being filled and the reader's own state.
struct ReadTarget {
  model::AnalysisModel& model;
  ReadState& state;
};

}  // namespace intake
