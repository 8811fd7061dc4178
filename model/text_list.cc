#include "model/text_list.h"

#include <cassert>
#include <cstdlib>
#include <cstring>
#include <new>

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
    chunks_ = std::move(other.chunks_);
    chunkStorage_ = std::move(other.chunkStorage_);
    count_ = other.count_;
    free_ = other.free_;
    freeLeft_ = other.freeLeft_;
    nextBlock_ = other.nextBlock_;
    other.blocks_.clear();
    other.chunks_.clear();
    other.chunkStorage_.clear();
    other.count_ = 0;
    other.free_ = nullptr;
    other.freeLeft_ = 0;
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
  for (const Storage& chunk : chunkStorage_) {
    Release(chunk);
  }
  blocks_.clear();
  chunks_.clear();
  chunkStorage_.clear();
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

// Room for `bytes` more in the shared blocks. A text too large for a quarter of a block gets
// a block of its own, and the current block stays in use.
char* TextList::Reserve(std::size_t bytes) {
  if (bytes <= freeLeft_) {
    char* at = free_;
    free_ += bytes;
    freeLeft_ -= bytes;
    return at;
  }
  if (bytes >= kLargestBlock / 4) {
    blocks_.push_back(Allocate(bytes));
    return static_cast<char*>(blocks_.back().memory);
  }
  while (nextBlock_ < kLargestBlock && nextBlock_ / 4 <= bytes) {
    nextBlock_ *= 2;
  }
  blocks_.push_back(Allocate(nextBlock_));
  free_ = static_cast<char*>(blocks_.back().memory) + bytes;
  freeLeft_ = nextBlock_ - bytes;
  if (nextBlock_ < kFirstPagedBlock) {
    nextBlock_ = kFirstPagedBlock;
  } else if (nextBlock_ < kLargestBlock) {
    nextBlock_ *= 2;
  }
  return static_cast<char*>(blocks_.back().memory);
}

void TextList::AppendEntry(const char* data, std::size_t length) {
  if ((count_ & (kChunkSize - 1)) == 0 && (count_ >> kChunkShift) == chunks_.size()) {
    chunkStorage_.push_back(Allocate(kChunkSize * sizeof(std::uint64_t)));
    chunks_.push_back(static_cast<std::uint64_t*>(chunkStorage_.back().memory));
  }
  auto address = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(data));
  if (length >= kLongText || address > kAddressMask) {
    // Records stand in the shared blocks, aligned for their fields.
    constexpr std::uintptr_t kAlign = alignof(LongText);
    const auto room = reinterpret_cast<std::uintptr_t>(Reserve(sizeof(LongText) + kAlign - 1));
    auto* record =
        new (reinterpret_cast<void*>((room + kAlign - 1) & ~(kAlign - 1))) LongText{data, length};
    address = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(record));
    length = kLongText;
    if (address > kAddressMask) {
      std::abort();  // the shared blocks lie beyond every address an entry can hold
    }
  }
  EntryAt(count_) = address | (static_cast<std::uint64_t>(length) << kLengthShift);
  ++count_;
}

// Empty and long texts, and texts that open a new block or chunk of entries.
void TextList::AppendOther(std::string_view text) {
  if (text.empty()) {
    AppendEntry(nullptr, 0);
    return;
  }
  char* at = Reserve(text.size());
  std::memcpy(at, text.data(), text.size());
  AppendEntry(at, text.size());
}

void TextList::RemoveRanges(const IndexRanges& ranges) {
  if (ranges.empty()) {
    return;
  }
  std::size_t write = ranges.front().first;
  std::size_t read = write;
  for (std::size_t r = 0; r < ranges.size(); ++r) {
    assert(ranges[r].first >= read && ranges[r].second < count_);
    for (; read < ranges[r].first; ++read) {
      EntryAt(write++) = EntryAt(read);
    }
    read = ranges[r].second + 1;
  }
  for (; read < count_; ++read) {
    EntryAt(write++) = EntryAt(read);
  }
  count_ = write;
}

}  // namespace model
