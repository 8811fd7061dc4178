// Include statements: the path of the file an IncludeFile / XIncludeFile statement names, the
// once-only rule of XIncludeFile, and the include base that IncludePath sets.
#pragma once

#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>

#include "model/model.h"

namespace intake {

// Lookup help over model.Includes: the path keys and the file identities of its records. It
// catches up with records appended since its last use, so a fresh one may be used at any time.
struct IncludeIndex {
  std::size_t indexed = 0;  // records of model.Includes taken in
  std::unordered_set<std::uint32_t> keys;
  std::set<std::pair<std::uint64_t, std::uint64_t>> files;  // identities of existing files
};

// The path to read for an include statement (trimmed, beginning with its keyword), recorded in
// model.Includes; empty when nothing is to be read: an empty path, or an XIncludeFile whose
// path key or existing file an earlier record already has. `includerFolder` is the folder of
// the file that holds the statement; a relative path that the include base does not find is
// looked up there.
[[nodiscard]] std::string ResolveInclude(model::AnalysisModel& model, IncludeIndex& index,
                                         std::string_view statement,
                                         std::string_view includerFolder);

// The include base after an IncludePath statement: the folder it names, absolute or behind
// `fileFolder` (the folder of the file that holds it), or `driverBase` when it names none.
[[nodiscard]] std::string IncludeBaseAfter(std::string_view statement, std::string_view fileFolder,
                                           std::string_view driverBase);

}  // namespace intake
