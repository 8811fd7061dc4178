// A plain reference for the statement classifier: every keyword test tried in its order on
// the statement itself, with none of the classifier's shortcuts.
#pragma once

#include <string_view>

#include "intake/statement.h"

namespace testsupport {

[[nodiscard]] intake::StatementKind ReferenceKind(std::string_view statement, bool inEnumeration,
                                                  bool inStructure);

}  // namespace testsupport
