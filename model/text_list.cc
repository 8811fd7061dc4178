#include "model/text_list.h"

#include <algorithm>
#include <cassert>
#include <cstdlib>
#include <cstring>
#include <new>

#include "base/byte_scan.h"
#include "model/page_allocator.h"
#include "platform/platform.h"

namespace model {

namespace {

// The first shared block, 64 KiB, comes from the heap and serves a small project alone; the
// next ones come in whole pages, from one huge page on, and grow to kLargestBlock. The unused
// end of a block is never touched, so it costs address space, not memory.
constexpr std::size_t kFirstPagedBlock = std::size_t{2} << 20;
constexpr std::size_t kLargestBlock = std::size_t{32} << 20;

}  // namespace

TextList::TextList(TextList&& other) noexcept {
  *this = std::move(other);
}

TextList& TextList::operator=(TextList&& other) noexcept {
  if (this != &other) {
    Clear();
    blocks_ = std::move(other.blocks_);
    longs_ = std::move(other.longs_);
    marks_ = std::move(other.marks_);
    first_ = other.first_;
    last_ = other.last_;
    count_ = other.count_;
    free_ = other.free_;
    freeLeft_ = other.freeLeft_;
    nextBlock_ = other.nextBlock_;
    marksSet_ = other.marksSet_;
    other.blocks_.clear();
    other.longs_.clear();
    other.marks_.clear();
    other.first_ = nullptr;
    other.last_ = nullptr;
    other.count_ = 0;
    other.free_ = nullptr;
    other.freeLeft_ = 0;
    other.marksSet_ = true;
  }
  return *this;
}

TextList::~TextList() {
  Clear();
}

void TextList::Clear() {
  for (const Storage& block : blocks_) {
    Release(block);
  }
  for (const Storage& text : longs_) {
    Release(text);
  }
  blocks_.clear();
  longs_.clear();
  marks_.clear();
  marksSet_ = true;
  first_ = nullptr;
  last_ = nullptr;
  count_ = 0;
  free_ = nullptr;
  freeLeft_ = 0;
}

TextList::Storage TextList::Allocate(std::size_t bytes) {
  if (bytes >= kPagesFrom) {
    if (void* memory = platform::AllocatePages(bytes)) {
      return {memory, bytes, true};
    }
  }
  return {new char[bytes], bytes, false};
}

void TextList::Release(const Storage& storage) {
  if (storage.pages) {
    platform::FreePages(storage.memory, storage.bytes);
  } else {
    delete[] static_cast<char*>(storage.memory);
  }
}

// Room for a record of `bytes` (at most kHeader + kLongText) in the shared blocks. When the
// current block has no room for it and a jump behind it, the block ends with a jump to a new
// one.
char* TextList::Reserve(std::size_t bytes) {
  if (bytes + kJumpSize > freeLeft_) {
    blocks_.push_back(Allocate(nextBlock_));
    char* start = static_cast<char*>(blocks_.back().memory);
    if (free_ != nullptr) {
      StoreHeader(free_, kJumpMark);
      std::memcpy(free_ + kHeader, &start, sizeof start);
    } else {
      first_ = start;
    }
    free_ = start;
    freeLeft_ = nextBlock_;
    if (nextBlock_ < kFirstPagedBlock) {
      nextBlock_ = kFirstPagedBlock;
    } else if (nextBlock_ < kLargestBlock) {
      nextBlock_ *= 2;
    }
  }
  char* at = free_;
  free_ += bytes;
  freeLeft_ -= bytes;
  return at;
}

// Long texts, and texts that open a new block or need a mark.
void TextList::AppendOther(std::string_view text) {
  char* at = nullptr;
  if (text.size() >= kLongText) {
    longs_.push_back(Allocate(text.size()));
    char* bytes = static_cast<char*>(longs_.back().memory);
    std::memcpy(bytes, text.data(), text.size());
    const LongText record{bytes, text.size()};
    at = Reserve(kHeader + sizeof record);
    StoreHeader(at, kLongMark);
    std::memcpy(at + kHeader, &record, sizeof record);
  } else {
    at = Reserve(kHeader + text.size());
    StoreHeader(at, static_cast<std::uint16_t>(text.size()));
    if (!text.empty()) {
      std::memcpy(at + kHeader, text.data(), text.size());
    }
  }
  if (marksSet_ && count_ % kMarkStride == 0) {
    PushBack(marks_, {count_, at});
  }
  last_ = at;
  ++count_;
}

// The other list's marks keep their places, their indices moved on behind this list's texts.
void TextList::AppendList(TextList&& other) {
  assert(marksSet_ && other.marksSet_);
  if (other.count_ == 0) {
    return;
  }
  if (count_ == 0) {
    *this = std::move(other);
    return;
  }
  StoreHeader(free_, kJumpMark);
  std::memcpy(free_ + kHeader, &other.first_, sizeof other.first_);
  for (const Mark& mark : other.marks_) {
    PushBack(marks_, {count_ + mark.index, mark.place});
  }
  blocks_.insert(blocks_.end(), other.blocks_.begin(), other.blocks_.end());
  longs_.insert(longs_.end(), other.longs_.begin(), other.longs_.end());
  last_ = other.last_;
  count_ += other.count_;
  free_ = other.free_;
  freeLeft_ = other.freeLeft_;
  nextBlock_ = std::max(nextBlock_, other.nextBlock_);
  other.blocks_.clear();
  other.longs_.clear();
  other.Clear();
}

// The texts are written long after they were read, from memory that no cache holds any more;
// the walk over their headers asks for the bytes this far ahead of it, so that it does not
// wait on each next cache line in turn.
constexpr std::uintptr_t kFetchAhead = 1024;

// Note: texts put in a row. A text followed by its line end is as long as its record, the
// header in front of the text: so the records of a run of short texts that stay, copied behind
// the first header, are the texts in a row with a gap of two bytes where each next header stood,
// which the line ends fill. A run ends at a long text, a removed one, a jump or a skip.
TextList::Iterator TextList::PutTexts(Iterator from, Iterator to, char* out, std::size_t room,
                                      const char* lineEnd, std::size_t& used) const {
  std::uint16_t end = 0;  // the line end, held apart from the bytes written
  std::memcpy(&end, lineEnd, kHeader);
  const char* at = from.at_;
  const char* const stop = to.at_;
  std::size_t put = 0;
  while (at != stop) {
    // The run of short texts from `at` on that fits in the room left: `bytes` of records.
    const std::size_t left = room - put;
    std::size_t bytes = 0;
    while (at + bytes != stop) {
      const std::uint16_t header = HeaderAt(at + bytes);
      base::Prefetch(at + bytes, kFetchAhead);
      if (header >= kLongMark || bytes + kHeader + header > left) {
        break;
      }
      bytes += kHeader + header;
    }
    if (bytes != 0) {
      char* const run = out + put;
      std::memcpy(run, at + kHeader, bytes - kHeader);
      for (std::size_t offset = 0; offset != bytes;) {
        offset += kHeader + HeaderAt(at + offset);
        std::memcpy(run + offset - kHeader, &end, kHeader);
      }
      put += bytes;
      at = Live(at + bytes);
      continue;
    }
    if (HeaderAt(at) != kLongMark) {
      break;  // a short text that does not fit
    }
    const std::string_view text = TextAt(at);
    if (put + text.size() + kHeader > room) {
      break;
    }
    std::memcpy(out + put, text.data(), text.size());
    std::memcpy(out + put + text.size(), &end, kHeader);
    put += text.size() + kHeader;
    at = Live(NextRecord(at));
  }
  used = put;
  return {this, at};
}

// The removal reads the records at each range's places, which lie apart in memory that no cache
// holds any more; it asks for those of the range this many ahead, so that the trips overlap.
constexpr std::size_t kRangesAhead = 8;

// Finds the first record of every range, the record behind it and the last text that stays
// while the marks still tell the old indices; then turns each first record into a skip over its
// range (or, when its text has no room for the address, marks every record of the range
// removed). The marks are set anew only when a text is next looked up by its index: the tool
// only walks the texts after a removal, and a walk over all that stay would cost as much as
// writing them.
void TextList::RemoveRanges(const IndexRanges& ranges) {
  if (ranges.empty()) {
    return;
  }
  SetMarks();
  PageVector<std::pair<const char*, const char*>> spans;  // first record, record behind
  spans.reserve(ranges.size());
  std::size_t removed = 0;
  for (std::size_t k = 0; k < ranges.size(); ++k) {
    const IndexRange& range = ranges[k];
    if (k + kRangesAhead < ranges.size()) {
      base::Prefetch(ranges[k + kRangesAhead].firstPlace);
      base::Prefetch(ranges[k + kRangesAhead].lastPlace);
    }
    assert(range.first <= range.last && range.last < count_);
    const char* first = range.firstPlace != nullptr ? range.firstPlace : Locate(range.first);
    const char* behind = range.lastPlace != nullptr ? Live(NextRecord(range.lastPlace))
                         : range.last + 1 < count_  ? Locate(range.last + 1)
                                                    : free_;
    spans.emplace_back(first, behind);
    removed += range.last - range.first + 1;
  }
  std::size_t staying = count_;  // the texts in front of it all stay
  for (auto range = ranges.rbegin(); range != ranges.rend() && range->last + 1 == staying;
       ++range) {
    staying = range->first;
  }
  if (staying < count_) {
    last_ = staying > 0 ? Locate(staying - 1) : nullptr;
  }
  for (const auto& [first, behind] : spans) {
    // The records are this list's own memory; only the walks over them are const.
    auto* record = const_cast<char*>(first);
    const std::uint16_t length = HeaderAt(record) & kLengthBits;
    if (length == kLongMark || length >= sizeof behind) {
      StoreHeader(record, kSkipMark);
      std::memcpy(record + kHeader, &behind, sizeof behind);
      continue;
    }
    for (const char* at = first; at != behind; at = Live(NextRecord(at))) {
      StoreHeader(const_cast<char*>(at), static_cast<std::uint16_t>(HeaderAt(at) | kRemoved));
    }
  }
  count_ -= removed;
  marks_.clear();
  marksSet_ = false;
}

void TextList::SetMarks() const {
  if (marksSet_) {
    return;
  }
  marks_.clear();
  std::size_t index = 0;
  for (const char* at = Live(first_); at != free_; at = Live(NextRecord(at))) {
    if (index % kMarkStride == 0) {
      PushBack(marks_, {index, at});
    }
    ++index;
  }
  marksSet_ = true;
}

}  // namespace model
