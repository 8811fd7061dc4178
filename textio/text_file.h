// Open files with a block buffer each, read and written as lines in a text format.
// Handles are small positive integers; 0 is "no file". Every open file stands in one table, so
// that the close handler can flush and close them all (CloseAll).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/platform.h"
#include "textio/text_format.h"

namespace textio {

// Bytes read or written with one system call, at most. The fuzz and sanitizer builds make it
// small (see CMakeLists.txt).
#ifndef KELVARIN_TEXT_BLOCK_SIZE
#define KELVARIN_TEXT_BLOCK_SIZE 65536
#endif
constexpr std::size_t kBlockSize = KELVARIN_TEXT_BLOCK_SIZE;

// Each returns a handle, or 0; the reason is then in platform::LastErrorText().
[[nodiscard]] int OpenForReading(const std::string& path);
[[nodiscard]] int CreateForWriting(const std::string& path);  // an existing file is emptied
[[nodiscard]] int OpenForUpdate(const std::string& path);     // created when missing
// A fresh file that replaces `target` once written whole (see platform::CreateFresh).
[[nodiscard]] int CreateFresh(const std::string& target, platform::FreshFile& fresh);

// Writes out what is pending and releases the file. False when this or any earlier write to
// the file failed; `reason` then receives the system's reason for the first failure.
bool Close(int file, std::string* reason = nullptr);

// Reads the byte-order mark at the current position, leaves the position behind it (or where
// it was when there is none) and returns the format.
[[nodiscard]] TextFormat DetectTextFormat(int file);
// The next line of a file in `format` in `line`, without its line end, as 8-bit text held for
// the file it is to be written to, in `output` (see Note: held text in textio/text_format.h);
// false, with `line` empty, when not one more byte can be read. The line points into `buffer`,
// or, where it lies whole in the block (and, in UTF-16, holds plain units only) and its text
// is not longer than its bytes, into the block, where its text took the place of its bytes:
// valid until the next read of this file. `start`, when given, receives the offset of the
// line's first byte.
[[nodiscard]] bool ReadNextLine(int file, TextFormat format, TextFormat output, std::string& buffer,
                                std::string_view& line, std::int64_t* start = nullptr);
// How far a file was read: the bytes read from it so far, the offset of the last zero byte
// that ended a line read in an 8-bit format (-1 when none did), and the offset of the next byte
// a read takes.
struct ReadProgress {
  std::int64_t bytesRead = 0;
  std::int64_t lastZero = -1;
  std::int64_t position = 0;
};
[[nodiscard]] ReadProgress ProgressOf(int file);
// Goes on reading the file at `offset`, as if the bytes in front of it had been read; among
// them, `lastZero` is the last zero byte that ended a line (-1 when none did). False when the
// file cannot be read there: then it fails as a read fails, and is read no further.
bool SkipTo(int file, std::int64_t offset, std::int64_t lastZero);
// The offset of the first line that begins behind `offset` in a file in an 8-bit format, where
// every LF, CR and zero byte ends a line (a CR followed by an LF with it), as ReadNextLine reads
// them; -1 when no line ends within the `within` bytes from `offset` on. Like ReadAt, it leaves
// the file to be read on with SkipTo.
[[nodiscard]] std::int64_t NextLineStart(int file, std::int64_t offset, std::size_t within);
// The 1-based number of the line of the file at `path` that begins at byte `offset`, lines
// counted as ReadNextLine reads them; 0 when the file cannot be read that far. Asked for
// offsets that grow, it reads each file once: it goes on from the offset asked before.
[[nodiscard]] std::int64_t LineNumberAt(const std::string& path, std::int64_t offset);
// Writes the text, held for this format (see Note: held text), and CR LF in the format: UTF-8
// text as it is to a Utf8 file and converted to a Utf16Le one, the bytes as they are to any
// other. A failure is remembered and reported by Close.
void WriteLine(int file, std::string_view text, TextFormat format);
// Writes lines of 8-bit text, each ended with CR LF, in the format, with one taking of the files
// lock: the bytes that WriteLine writes for each. Every CR LF ends a line.
void WriteText(int file, std::string_view lines, TextFormat format);

// Byte access for the settings tail. Length and ReadAt work on the file as it stands on disk
// plus what is pending; AppendBytes writes at the end.
[[nodiscard]] std::int64_t Length(int file);
[[nodiscard]] std::int64_t ReadAt(int file, std::int64_t position, char* buffer, std::size_t count);
void AppendBytes(int file, std::string_view bytes);

// Flushes and closes every open file not closed so already. Called under the files lock just
// before the process ends, by the close handler and at the end of main. A file's state stays
// where it is: a read under way on another thread (which takes no lock) may still be using it,
// and finds the file closed; Close on it fails.
void CloseAll();

}  // namespace textio
