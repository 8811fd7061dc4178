// The source's settings tail, appended to the output file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "model/model.h"
#include "textio/text_format.h"

namespace output {

// Appends the bytes behind the source's last zero byte to the output file, unchanged; when
// the source holds no zero byte and is not UTF-16LE, its IDE options footer instead. Does
// nothing to an output that is one of the input files. Failures are reported, naming the
// output `shownAs` (outputPath when empty: the fresh file being written goes by its target's
// name); false then.
bool CopySettingsTail(const model::AnalysisModel& model, const std::string& sourcePath,
                      const std::string& outputPath, const std::string& shownAs = {});

// Where the bytes to append begin in the open source file of `length` bytes: behind its last
// zero byte (`length` when that is the last byte), else at the start of its IDE options footer
// when `textFormat` is not UTF-16LE; -1 when there is nothing to append. Reads the file
// backwards in blocks of `blockSize` bytes; the search for the last zero byte is spared when
// the caller knows its offset (`knownLastZero`, -1 when the file holds none).
inline constexpr std::int64_t kZeroUnknown = -2;
[[nodiscard]] std::int64_t FindTailStart(int source, std::int64_t length,
                                         textio::TextFormat textFormat, std::size_t blockSize,
                                         std::int64_t knownLastZero = kZeroUnknown);

}  // namespace output
