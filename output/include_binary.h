// IncludeBinary arguments as they are to stand in the merged output, whose folder need not be
// the folder of the file that held them.
#pragma once

#include <string_view>
#include <vector>

#include "model/model.h"
#include "output/rewritten.h"

namespace output {

// Adds to `edits` the record's argument in its statement, made one literal that names its file
// from the output at `output`, when the argument as it stands would name another file there, or
// none. See Note: IncludeBinary in the output in output/include_binary.cc.
void IncludeBinaryEdit(const model::IncludeBinaryRecord& record, const OutputPlace& output,
                       std::string_view statement, std::vector<Edit>& edits);

}  // namespace output
