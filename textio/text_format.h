// The text formats that textio reads and writes (see base/text_format.h).
#pragma once

#include "base/text_format.h"

namespace textio {

using TextFormat = base::TextFormat;

}  // namespace textio
