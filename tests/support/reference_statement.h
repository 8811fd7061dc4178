// Plain references for the lexing of a line and for the statement classifier: every keyword
// test tried in its order on the statement itself, with none of the classifier's shortcuts.
#pragma once

#include <string_view>
#include <vector>

#include "intake/statement.h"

namespace testsupport {

// For each byte of a line, whether it stands in code: outside "..." strings, ~"..." escape
// strings (where a backslash takes the next byte) and '...' character constants, each of which
// runs to the end of the line when it is not closed. An opening quote stands in code.
[[nodiscard]] std::vector<bool> ReferenceInCode(std::string_view line);

[[nodiscard]] intake::StatementKind ReferenceKind(std::string_view statement, bool inEnumeration,
                                                  bool inStructure);

}  // namespace testsupport
