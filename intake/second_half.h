// The second half of a large source file, read on a second thread while the reader takes the
// first. See "Note: two halves" in intake/second_half.cc.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>

#include "intake/in_place.h"
#include "intake/read_state.h"
#include "model/model.h"
#include "textio/text_format.h"

namespace intake {

struct SecondHalf {
  std::int64_t start = 0;  // the offset of its first line
  // The offset of a line it does not read: where the reading it belongs to must stop, such as
  // the start of a half behind it (see Note: halves on demand in intake/reader.cc); -1 when it
  // may read to the end of the file.
  std::int64_t end = -1;
  // Where the reader goes on behind it: the first line it could not take alone, or the end.
  std::int64_t stop = 0;
  std::int64_t lastZero = -1;     // the last zero byte that ended a line it read; -1: none
  std::atomic<bool> late{false};  // the reader went past `start`: the half is of no use
  model::AnalysisModel part;      // its code lines and procedure records
  ReadState state;                // with no block open and nothing kept in place
  // The first EndProcedure in front of its first header ends the reader's last record there,
  // when that record is still open.
  bool endsOpenRecord = false;
  std::size_t endLine = 0;  // in part.CodeLines
  const char* endPlace = nullptr;
};

// Opens a file in an 8-bit format a second time and finds where a second half starts: the first
// line that begins at `middle` or behind it, when one begins near it and in front of `end` (-1:
// the end of the file). False when none does; else `file` is the second handle, at that line,
// and half.start and half.end are set.
[[nodiscard]] bool FindSecondHalf(const std::string& path, std::int64_t middle, std::int64_t end,
                                  int& file, SecondHalf& half);
// Reads the second half from the second handle, and closes it: line by line, as long as every
// statement of a line is one that the reader takes the same way whatever went before, and up to
// half.end; its lines are held for `output` (see Note: held text in textio/text_format.h).
void ReadSecondHalf(int file, textio::TextFormat format, textio::TextFormat output,
                    SecondHalf& half);
// Puts the statements and records of the half behind the model's. Only when the reader stands
// at half.start with no block open; `names` are the keys of the items kept in place.
void JoinSecondHalf(model::AnalysisModel& model, const NameKeys& names, SecondHalf& half);

}  // namespace intake
