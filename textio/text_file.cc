#include "textio/text_file.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cstring>
#include <memory>
#include <vector>

#include "base/byte_scan.h"
#include "platform/platform.h"
#include "textio/codec.h"

namespace textio {

using base::Bytes16;
using base::LowestSetBit;

namespace {

enum class Mode { kRead, kWrite };

struct BufferedFile {
  int handle = 0;
  Mode mode = Mode::kRead;
  char block[kBlockSize];
  std::size_t pos = 0;         // read: next unread byte; write: unused
  std::size_t len = 0;         // read: bytes in the block; write: bytes pending
  std::int64_t blockAt = 0;    // read: the file offset of block[0]
  std::int64_t lastZero = -1;  // read: the file offset of the last zero byte that ended a line
  bool failed = false;
  std::string reason;
  bool closed = false;  // by CloseAll; read and set under the files lock
};

// Slot i holds handle i + 1. The slots stand in chunks that never move once made, so that a
// thread reading one file may find it while another opens or closes others; slots and chunks
// change only under the files lock, which also gives the close handler a consistent table.
// The table of chunks is small, as the tool, which opens few files at once, touches all of it
// only when it ends and destroys it.
constexpr std::size_t kChunkSlots = 4096;
constexpr std::size_t kChunks = 4096;  // more files at once than a system lets a process open
using Chunk = std::array<std::unique_ptr<BufferedFile>, kChunkSlots>;

std::array<std::unique_ptr<Chunk>, kChunks>& Table() {
  static std::array<std::unique_ptr<Chunk>, kChunks> table;
  return table;
}

std::unique_ptr<BufferedFile>* Slot(std::size_t index) {
  const std::unique_ptr<Chunk>& chunk = Table()[index / kChunkSlots];
  return chunk ? &(*chunk)[index % kChunkSlots] : nullptr;
}

BufferedFile* Get(int file) {
  if (file < 1 || static_cast<std::size_t>(file) > kChunks * kChunkSlots) {
    return nullptr;
  }
  std::unique_ptr<BufferedFile>* slot = Slot(static_cast<std::size_t>(file) - 1);
  return slot ? slot->get() : nullptr;
}

// A handle for the file; 0, with the file closed, in the unlikely case that every slot is taken.
int Register(int handle, Mode mode) {
  if (handle == 0) {
    return 0;
  }
  // The block is filled before it is read: left as it is, its memory is not cleared for nothing.
  std::unique_ptr<BufferedFile> entry(new BufferedFile);
  entry->handle = handle;
  entry->mode = mode;
  platform::LockFiles();
  auto& table = Table();
  for (std::size_t c = 0; c < kChunks; ++c) {
    if (!table[c]) {
      table[c] = std::make_unique<Chunk>();
    }
    for (std::size_t k = 0; k < kChunkSlots; ++k) {
      std::unique_ptr<BufferedFile>& slot = (*table[c])[k];
      if (!slot) {
        slot = std::move(entry);
        platform::UnlockFiles();
        return static_cast<int>(c * kChunkSlots + k + 1);
      }
    }
  }
  platform::UnlockFiles();
  (void)platform::CloseFile(handle);
  return 0;
}

void Fail(BufferedFile& f) {
  if (!f.failed) {
    f.failed = true;
    f.reason = platform::LastErrorText();
  }
}

// Writes out the pending bytes. Call with the files lock held.
void FlushLocked(BufferedFile& f) {
  if (f.mode == Mode::kWrite && f.len > 0) {
    if (!platform::WriteBlock(f.handle, f.block, f.len)) {
      Fail(f);
    }
    f.len = 0;
  }
}

// Fills the block and writes it out each time it is full; a piece of a block or more that
// meets an empty block goes out at once.
void WriteLocked(BufferedFile& f, const char* data, std::size_t count) {
  while (count > 0) {
    if (f.len == 0 && count >= kBlockSize) {
      if (!platform::WriteBlock(f.handle, data, count)) {
        Fail(f);
      }
      return;
    }
    const std::size_t room = kBlockSize - f.len;
    const std::size_t take = count < room ? count : room;
    std::memcpy(f.block + f.len, data, take);
    f.len += take;
    data += take;
    count -= take;
    if (f.len == kBlockSize) {
      FlushLocked(f);
    }
  }
}

// Reads on behind the unread rest of the block, which moves to its front, until at least `need`
// bytes are unread; false when the file has fewer left. See Fill.
bool Refill(BufferedFile& f, std::size_t need) {
  if (f.failed) {
    return false;  // a file that failed to read is read no further
  }
  std::size_t rest = f.len - f.pos;
  std::memmove(f.block, f.block + f.pos, rest);
  f.blockAt += static_cast<std::int64_t>(f.pos);
  f.pos = 0;
  f.len = rest;
  while (f.len < need) {
    std::int64_t got = platform::ReadBlock(f.handle, f.block + f.len, kBlockSize - f.len);
    if (got <= 0) {
      if (got < 0) {
        Fail(f);
      }
      return false;
    }
    f.len += static_cast<std::size_t>(got);
  }
  return true;
}

// Makes at least `need` unread bytes available where the file has them; false when fewer are
// left. Keeps the unread rest of the block. Most calls find the bytes there already.
inline bool Fill(BufferedFile& f, std::size_t need) {
  return f.len - f.pos >= need || Refill(f, need);
}

bool IsLineEndByte(char c) {
  return c == '\n' || c == '\r' || c == '\0';
}

// The first line end byte from `q` on, or `stop`. Sets `high` when a byte of 0x80 or above
// stands in front of it, so that a UTF-8 line of plain bytes needs no second look.
char* FindLineEnd(char* q, const char* stop, bool& high) {
  unsigned seen = 0;
  while (static_cast<std::size_t>(stop - q) >= Bytes16::kSize) {
    const Bytes16 bytes(q);
    const unsigned ends = bytes.Match('\n') | bytes.Match('\r') | bytes.Match('\0');
    if (ends != 0) {
      const unsigned end = LowestSetBit(ends);
      seen |= bytes.High() & ((1u << end) - 1);
      high = high || seen != 0;
      return q + end;
    }
    seen |= bytes.High();
    q += Bytes16::kSize;
  }
  while (q < stop && !IsLineEndByte(*q)) {
    seen |= static_cast<unsigned char>(*q) >> 7;
    ++q;
  }
  high = high || seen != 0;
  return q;
}

// The bytes of a line where they stand, in the block or in the caller's string; the caller
// may change them in place. `high` tells whether any is 0x80 or above.
struct LineBytes {
  char* data;
  std::size_t size;
  bool high;
};

// A line longer than the block is gathered in a room that grows to this size at once: the pages
// it leaves untouched cost nothing, while each size in between would be fresh memory, faulted
// in page by page and copied into.
constexpr std::size_t kLongLineRoom = std::size_t{1} << 20;

// Reads the raw bytes of one line of 1-byte units, consuming its line end. A line that lies
// whole in the block is returned where it stands, valid until the next read of this file; one
// that runs over the end of the block is gathered in `spill`.
LineBytes ReadByteLine(BufferedFile& f, std::string& spill) {
  spill.clear();
  bool spilled = false;
  bool high = false;
  for (;;) {
    if (!Fill(f, 1)) {
      return {spill.data(), spill.size(), high};
    }
    char* start = f.block + f.pos;
    const char* stop = f.block + f.len;
    const char* q = FindLineEnd(start, stop, high);
    const auto length = static_cast<std::size_t>(q - start);
    f.pos += length;
    if (q == stop) {
      if (spill.size() + length > kBlockSize && spill.capacity() < kLongLineRoom) {
        spill.reserve(kLongLineRoom);
      }
      spill.append(start, length);
      spilled = true;
      continue;
    }
    if (spilled) {
      spill.append(start, length);
    }
    LineBytes line =
        spilled ? LineBytes{spill.data(), spill.size(), high} : LineBytes{start, length, high};
    if (*q == '\0') {
      f.lastZero = f.blockAt + (q - f.block);
    }
    ++f.pos;
    if (*q == '\r') {
      if (f.pos == f.len && !spilled) {
        // The LF may stand in the next block, and filling it moves the bytes of this one.
        spill.assign(start, length);
        line.data = spill.data();
      }
      if (Fill(f, 1) && f.block[f.pos] == '\n') {
        ++f.pos;
      }
    }
    return line;
  }
}

unsigned UnitAt(const char* at) {
  return static_cast<unsigned char>(at[0]) |
         (static_cast<unsigned>(static_cast<unsigned char>(at[1])) << 8);
}

bool IsLineEndUnit(unsigned unit) {
  return unit == '\n' || unit == '\r' || unit == 0;
}

constexpr unsigned kEvenBits = 0x5555u;
constexpr unsigned kOddBits = 0xAAAAu;

// Sixteen bytes taken as eight 2-byte units: a mask with bit 2k set where unit k ends a line.
// `zero` is the chunk's Match of the zero byte.
unsigned UnitLineEnds(const Bytes16& chunk, unsigned zero) {
  return (zero | chunk.Match('\r') | chunk.Match('\n')) & (zero >> 1) & kEvenBits;
}

// The 0-based index of the first of `count` units at `units` that ends a line; `count` if none.
std::size_t FindUnitLineEnd(const char* units, std::size_t count) {
  std::size_t i = 0;
  for (; i + Bytes16::kSize / 2 <= count; i += Bytes16::kSize / 2) {
    const Bytes16 chunk(units + 2 * i);
    const unsigned ends = UnitLineEnds(chunk, chunk.Match('\0'));
    if (ends != 0) {
      return i + LowestSetBit(ends) / 2;
    }
  }
  while (i < count && !IsLineEndUnit(UnitAt(units + 2 * i))) {
    ++i;
  }
  return i;
}

// Note: plain UTF-16 lines in place
// Most lines of a UTF-16 file hold plain units only (see "Note: plain lines in UTF-16" in
// codec.cc), and such a line is narrowed where it stands: the low byte of its unit k goes to
// byte k from the line's start, always behind the units still to be read, and the line is
// handed out from the block as an 8-bit line is. A line with any other unit is gathered as it
// stands in the file and converted whole, its plain start widened back first.

// Narrows the `count` units at `units` in place, up to the first that ends a line or is not
// plain; returns how many it narrowed.
std::size_t NarrowPlainUnits(char* units, std::size_t count) {
  std::size_t i = 0;
  for (; i + Bytes16::kSize / 2 <= count; i += Bytes16::kSize / 2) {
    const Bytes16 chunk(units + 2 * i);
    const unsigned zero = chunk.Match('\0');
    // A unit is plain when its low byte is below 0x80 and its high byte is 0.
    const unsigned stop = UnitLineEnds(chunk, zero) | chunk.High() | (~zero & kOddBits);
    if (stop != 0) {
      const std::size_t plain = i + LowestSetBit(stop) / 2;
      if (i + Bytes16::kSize / 2 <= 2 * plain) {
        // The eight bytes stored end at or before the unit that stopped the run (at byte
        // 2 * plain); those past the narrowed units are of no further use.
        chunk.StoreEvenBytes(units + i);
        return plain;
      }
      for (; i < plain; ++i) {
        units[i] = units[2 * i];
      }
      return plain;
    }
    chunk.StoreEvenBytes(units + i);
  }
  for (; i < count; ++i) {
    const unsigned unit = UnitAt(units + 2 * i);
    if (unit >= 0x80 || IsLineEndUnit(unit)) {
      return i;
    }
    units[i] = units[2 * i];
  }
  return count;
}

// Finishes a line with a unit that is not plain, whose start `narrowed` was read already; the
// line is converted into `buffer` (which `narrowed` may be), held for `output`. See Note: plain
// UTF-16 lines in place.
std::string_view ReadMixedUnitLine(BufferedFile& f, std::string_view narrowed, TextFormat output,
                                   std::string& buffer) {
  static thread_local std::string raw;
  raw.resize(2 * narrowed.size());
  [[maybe_unused]] const bool plain = WidenPlain(narrowed.data(), narrowed.size(), raw.data());
  assert(plain);
  for (;;) {
    if (!Fill(f, 2)) {
      f.pos = f.len;  // a byte that does not complete a unit
      break;
    }
    const std::size_t count = (f.len - f.pos) / 2;
    const std::size_t end = FindUnitLineEnd(f.block + f.pos, count);
    raw.append(f.block + f.pos, 2 * end);
    f.pos += 2 * end;
    if (end == count) {
      continue;
    }
    const unsigned unit = UnitAt(f.block + f.pos);
    f.pos += 2;
    if (unit == '\r' && Fill(f, 2) && UnitAt(f.block + f.pos) == '\n') {
      f.pos += 2;
    }
    break;
  }
  buffer.clear();
  if (HoldsUtf8(output)) {
    Utf16LeToUtf8(raw, buffer);
  } else {
    DecodeUtf16Le(raw, buffer);
  }
  return buffer;
}

// The same as ReadByteLine for 2-byte little-endian units, narrowed to 8-bit text; a lone last
// byte of the file is dropped. See Note: plain UTF-16 lines in place.
std::string_view ReadUnitLine(BufferedFile& f, TextFormat output, std::string& spill) {
  spill.clear();
  bool spilled = false;
  for (;;) {
    if (!Fill(f, 2)) {
      f.pos = f.len;  // a byte that does not complete a unit
      return spill;
    }
    char* start = f.block + f.pos;
    const std::size_t count = (f.len - f.pos) / 2;
    const std::size_t plain = NarrowPlainUnits(start, count);
    f.pos += 2 * plain;
    if (plain == count) {
      spill.append(start, plain);
      spilled = true;
      continue;
    }
    if (spilled) {
      spill.append(start, plain);
    }
    std::string_view line = spilled ? std::string_view(spill) : std::string_view(start, plain);
    const unsigned unit = UnitAt(f.block + f.pos);
    if (!IsLineEndUnit(unit)) {
      return ReadMixedUnitLine(f, line, output, spill);
    }
    f.pos += 2;
    if (unit == '\r') {
      if (f.len - f.pos < 2 && !spilled) {
        // The LF may stand in the next block, and filling it moves the bytes of this one.
        spill.assign(start, plain);
        line = spill;
      }
      if (Fill(f, 2) && UnitAt(f.block + f.pos) == '\n') {
        f.pos += 2;
      }
    }
    return line;
  }
}

}  // namespace

int OpenForReading(const std::string& path) {
  return Register(platform::OpenForReading(path), Mode::kRead);
}

int CreateForWriting(const std::string& path) {
  return Register(platform::CreateForWriting(path), Mode::kWrite);
}

int OpenForUpdate(const std::string& path) {
  return Register(platform::OpenForUpdate(path), Mode::kWrite);
}

int CreateFresh(const std::string& target, platform::FreshFile& fresh) {
  const int file = Register(platform::CreateFresh(target, fresh), Mode::kWrite);
  if (file == 0) {
    platform::RemoveFresh(fresh);
  }
  return file;
}

bool Close(int file, std::string* reason) {
  platform::LockFiles();
  BufferedFile* f = Get(file);
  bool ok = false;
  if (f) {
    FlushLocked(*f);
    if (f->closed || !platform::CloseFile(f->handle)) {
      Fail(*f);
    }
    ok = !f->failed;
    if (!ok && reason) {
      *reason = f->reason;  // the first failure, not whatever the system said last
    }
    Slot(static_cast<std::size_t>(file) - 1)->reset();
  }
  platform::UnlockFiles();
  return ok;
}

TextFormat DetectTextFormat(int file) {
  BufferedFile* f = Get(file);
  if (!f) {
    return TextFormat::Ansi;
  }
  Fill(*f, 4);
  std::size_t have = f->len - f->pos < 4 ? f->len - f->pos : 4;
  MarkMatch match = MatchMark(std::string_view(f->block + f->pos, have));
  f->pos += match.length;
  return match.format;
}

namespace {

// The next line of an open file with at least one byte left; see ReadNextLine.
std::string_view ReadLineOf(BufferedFile& f, TextFormat format, TextFormat output,
                            std::string& buffer) {
  if (format == TextFormat::Utf16Le) {
    return ReadUnitLine(f, output, buffer);
  }
  LineBytes line = ReadByteLine(f, buffer);
  if (!line.high) {
    // A line without a byte of 0x80 or above (nor a zero byte, which ends a line) is its own
    // text in every form.
    return {line.data, line.size};
  }
  if (format == TextFormat::Utf8) {
    // The text takes the place of its bytes, where they stand.
    line.size = HoldsUtf8(output) ? CleanUtf8To(line.data, line.size, line.data)
                                  : DecodeUtf8To(line.data, line.size, line.data);
    if (line.data == buffer.data()) {
      buffer.resize(line.size);
    }
    return {line.data, line.size};
  }
  if (!HoldsUtf8(output)) {
    return {line.data, line.size};
  }
  // The bytes of an 8-bit source grow into UTF-8, so their text goes elsewhere.
  static thread_local std::string held;
  held.clear();
  AnsiToHeld(std::string_view(line.data, line.size), output, held);
  buffer.swap(held);
  return buffer;
}

}  // namespace

ReadProgress ProgressOf(int file) {
  const BufferedFile* f = Get(file);
  if (!f) {
    return {};
  }
  return {f->blockAt + static_cast<std::int64_t>(f->len), f->lastZero,
          f->blockAt + static_cast<std::int64_t>(f->pos)};
}

bool SkipTo(int file, std::int64_t offset, std::int64_t lastZero) {
  BufferedFile* f = Get(file);
  if (!f || f->mode != Mode::kRead) {
    return false;
  }
  f->pos = f->len = 0;
  if (!platform::SeekTo(f->handle, offset)) {
    Fail(*f);  // where the file would be read on is lost: it ends here
    return false;
  }
  f->blockAt = offset;
  if (lastZero > f->lastZero) {
    f->lastZero = lastZero;
  }
  return true;
}

std::int64_t NextLineStart(int file, std::int64_t offset, std::size_t within) {
  // A block at a time; the byte behind a CR must be at hand to tell whether it is the LF of a
  // CR LF, so each block but the first begins with the last byte of the one before.
  // The room is filled by each read before it is looked at, so it is not cleared first.
  const std::size_t room = std::min(within, kBlockSize);
  const std::unique_ptr<char[]> bytes(new char[room]);
  std::int64_t at = offset;
  for (std::size_t left = within; left >= 2;) {
    const std::size_t want = std::min(left, room);
    const std::int64_t got = ReadAt(file, at, bytes.get(), want);
    if (got < 2) {
      return -1;
    }
    char* const last = bytes.get() + got - 1;
    bool high = false;
    const char* end = FindLineEnd(bytes.get(), last, high);
    if (end != last) {
      return at + (end - bytes.get()) + (*end == '\r' && end[1] == '\n' ? 2 : 1);
    }
    if (static_cast<std::size_t>(got) < want) {
      return -1;  // the file ends
    }
    at += got - 1;
    left -= static_cast<std::size_t>(got) - 1;
  }
  return -1;
}

bool ReadNextLine(int file, TextFormat format, TextFormat output, std::string& buffer,
                  std::string_view& line, std::int64_t* start) {
  BufferedFile* f = Get(file);
  if (!f || !Fill(*f, 1)) {
    line = {};
    return false;
  }
  if (start != nullptr) {
    *start = f->blockAt + static_cast<std::int64_t>(f->pos);
  }
  buffer.clear();
  line = ReadLineOf(*f, format, output, buffer);
  return true;
}

std::int64_t LineNumberAt(const std::string& path, std::int64_t offset) {
  // The last answer, to go on from (problems are told in reading order).
  struct Known {
    std::string path;
    std::int64_t offset = 0;
    std::int64_t number = 0;
  };
  static Known known;
  const int file = OpenForReading(path);
  if (file == 0) {
    return 0;
  }
  const TextFormat format = DetectTextFormat(file);
  std::int64_t counted = 0;  // lines that begin in front of the position
  if (known.path == path && known.offset <= offset && SkipTo(file, known.offset, -1)) {
    counted = known.number - 1;
  }
  std::string buffer;
  std::string_view line;
  std::int64_t start = 0;
  std::int64_t number = 0;
  while (ReadNextLine(file, format, format, buffer, line, &start)) {
    if (start >= offset) {
      number = start == offset ? counted + 1 : 0;
      break;
    }
    ++counted;
  }
  (void)Close(file);
  if (number > 0) {
    known = {path, offset, number};
  }
  return number;
}

namespace {

// Note: encoding into the block
// Text held as UTF-8 goes to a UTF-8 file as it is. On its way to UTF-16, a text whose
// longest encoded form (two bytes for each of its bytes) fits in the block and that is plain
// is widened straight into it; any other goes through a string. A text found not plain on the
// way leaves bytes past the pending ones, which count for nothing.

// Writes one text and its line end in UTF-16LE. Call with the files lock held.
void WriteUtf16LineLocked(BufferedFile& f, std::string_view text) {
  // See Note: encoding into the block.
  if (2 * text.size() + 4 <= kBlockSize - f.len &&
      WidenPlain(text.data(), text.size(), f.block + f.len)) {
    std::memcpy(f.block + f.len + 2 * text.size(), "\r\0\n\0", 4);
    f.len += 2 * text.size() + 4;
    return;
  }
  static thread_local std::string bytes;
  bytes.clear();
  Utf8ToUtf16Le(text, bytes);
  bytes.append("\r\0\n\0", 4);
  WriteLocked(f, bytes.data(), bytes.size());
}

// Writes one text and its line end as its bytes: UTF-8 text in UTF-8, and ANSI text in every
// 8-bit format. Call with the files lock held.
void WriteByteLineLocked(BufferedFile& f, std::string_view text) {
  if (f.len + text.size() + 2 <= kBlockSize) {
    std::memcpy(f.block + f.len, text.data(), text.size());
    f.block[f.len + text.size()] = '\r';
    f.block[f.len + text.size() + 1] = '\n';
    f.len += text.size() + 2;
  } else {
    WriteLocked(f, text.data(), text.size());
    WriteLocked(f, "\r\n", 2);
  }
}

}  // namespace

void WriteLine(int file, std::string_view text, TextFormat format) {
  BufferedFile* f = Get(file);
  if (!f) {
    return;
  }
  platform::LockFiles();
  if (format == TextFormat::Utf16Le) {
    WriteUtf16LineLocked(*f, text);
  } else {
    WriteByteLineLocked(*f, text);
  }
  platform::UnlockFiles();
}

void WriteText(int file, std::string_view lines, TextFormat format) {
  BufferedFile* f = Get(file);
  if (!f) {
    return;
  }
  platform::LockFiles();
  if (format == TextFormat::Utf16Le) {
    // Each line is converted on its own, as WriteLine does.
    for (std::size_t end = lines.find("\r\n"); end != std::string_view::npos;
         end = lines.find("\r\n")) {
      WriteUtf16LineLocked(*f, lines.substr(0, end));
      lines.remove_prefix(end + 2);
    }
  } else {
    WriteLocked(*f, lines.data(), lines.size());
  }
  platform::UnlockFiles();
}

std::int64_t Length(int file) {
  BufferedFile* f = Get(file);
  if (!f) {
    return -1;
  }
  platform::LockFiles();
  FlushLocked(*f);
  platform::UnlockFiles();
  return platform::FileLength(f->handle);
}

std::int64_t ReadAt(int file, std::int64_t position, char* buffer, std::size_t count) {
  BufferedFile* f = Get(file);
  if (!f || f->mode != Mode::kRead || !platform::SeekTo(f->handle, position)) {
    return -1;
  }
  f->pos = f->len = 0;
  f->blockAt = position;
  std::size_t done = 0;
  while (done < count) {
    std::int64_t got = platform::ReadBlock(f->handle, buffer + done, count - done);
    if (got <= 0) {
      break;
    }
    done += static_cast<std::size_t>(got);
  }
  return static_cast<std::int64_t>(done);
}

void AppendBytes(int file, std::string_view bytes) {
  BufferedFile* f = Get(file);
  if (!f || bytes.empty()) {
    return;
  }
  platform::LockFiles();
  FlushLocked(*f);
  std::int64_t end = platform::FileLength(f->handle);
  if (end < 0 || !platform::SeekTo(f->handle, end)) {
    Fail(*f);
  } else {
    WriteLocked(*f, bytes.data(), bytes.size());
  }
  platform::UnlockFiles();
}

void CloseAll() {
  for (const std::unique_ptr<Chunk>& chunk : Table()) {
    if (!chunk) {
      break;  // chunks are made in order
    }
    for (const std::unique_ptr<BufferedFile>& entry : *chunk) {
      if (entry && !entry->closed) {
        FlushLocked(*entry);
        (void)platform::CloseFile(entry->handle);
        entry->closed = true;  // not again, should the close handler follow the end of main
      }
    }
  }
}

}  // namespace textio
