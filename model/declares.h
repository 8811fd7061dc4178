// Which kept procedures a Declare in front of all code can stand for. A name is declared in
// front when every kept procedure of that name has a header that is not tied to its place
// (ProcedureRecord::headerInPlace); for any other name the Declare statements that the source
// wrote where they stand are kept instead.
#pragma once

#include <cstdint>
#include <vector>

#include "model/model.h"

namespace model {

// The name keys of the kept procedures (level not 0) whose names are not declared in front:
// some kept procedure of that name has its header in place. Ascending, each key once.
[[nodiscard]] std::vector<std::uint32_t> KeysDeclaredInPlace(const AnalysisModel& model);

// True when `key` is one of `keys`, which ascend.
[[nodiscard]] bool HasKey(const std::vector<std::uint32_t>& keys, std::uint32_t key);

}  // namespace model
