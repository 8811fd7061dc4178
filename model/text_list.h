// A sequence of texts stored in large shared blocks, so that appending a statement costs no
// allocation of its own. Texts are handed out as views that stay valid until the list dies.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <string_view>
#include <utility>
#include <vector>

#include "model/page_allocator.h"

namespace model {

// 0-based inclusive index ranges of a TextList.
using IndexRanges = PageVector<std::pair<std::size_t, std::size_t>>;

class TextList {
 public:
  TextList() = default;
  TextList(const TextList&) = delete;
  TextList& operator=(const TextList&) = delete;
  TextList(TextList&& other) noexcept;
  TextList& operator=(TextList&& other) noexcept;
  ~TextList();

  // Keeps a copy of the text. Most texts are short and fit in the current block and chunk;
  // they take the short way here.
  void Append(std::string_view text) {
    const std::size_t length = text.size();
    const auto address = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(free_));
    if (length - 1 < kLongText - 1 && length <= freeLeft_ && address <= kAddressMask &&
        (count_ & (kChunkSize - 1)) != 0) {
      std::memcpy(free_, text.data(), length);
      free_ += length;
      freeLeft_ -= length;
      EntryAt(count_++) = address | (static_cast<std::uint64_t>(length) << kLengthShift);
      return;
    }
    AppendOther(text);
  }
  [[nodiscard]] std::size_t size() const { return count_; }
  [[nodiscard]] bool empty() const { return count_ == 0; }
  [[nodiscard]] std::string_view operator[](std::size_t index) const {
    return Decode(EntryAt(index));
  }
  [[nodiscard]] std::string_view back() const { return (*this)[count_ - 1]; }

  class Iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = std::string_view;
    using difference_type = std::ptrdiff_t;
    using pointer = const std::string_view*;
    using reference = std::string_view;
    Iterator(const TextList* list, std::size_t index) : list_(list), index_(index) {}
    std::string_view operator*() const { return (*list_)[index_]; }
    Iterator& operator++() {
      ++index_;
      return *this;
    }
    bool operator==(const Iterator& o) const { return index_ == o.index_; }
    bool operator!=(const Iterator& o) const { return index_ != o.index_; }

   private:
    const TextList* list_;
    std::size_t index_;
  };
  [[nodiscard]] Iterator begin() const { return {this, 0}; }
  [[nodiscard]] Iterator end() const { return {this, count_}; }

  // Removes the texts of the given 0-based inclusive index ranges, which must be disjoint and
  // in ascending order; the rest keep their order. One pass, whatever the number of ranges.
  void RemoveRanges(const IndexRanges& ranges);

 private:
  // Each entry is one 64-bit word: the address of the text's bytes in the low 48 bits and its
  // length in the high 16. A text of kLongText bytes or more (or, on a system that hands out
  // higher addresses, any text) is described by a LongText record, and the entry holds the
  // record's address with the length kLongText. Entries stand in chunks of a fixed size, so
  // that growing the list never moves them.
  static constexpr std::size_t kChunkShift = 18;
  static constexpr std::size_t kChunkSize = std::size_t{1} << kChunkShift;
  static constexpr unsigned kLengthShift = 48;
  static constexpr std::uint64_t kAddressMask = (std::uint64_t{1} << kLengthShift) - 1;
  static constexpr std::size_t kLongText = 0xFFFF;

  struct LongText {
    const char* data;
    std::size_t length;
  };

  struct Storage {
    void* memory;
    std::size_t bytes;
    bool pages;  // from platform::AllocatePages, else from new
  };

  [[nodiscard]] static std::string_view Decode(std::uint64_t entry) {
    const auto length = static_cast<std::size_t>(entry >> kLengthShift);
    const auto* at =
        reinterpret_cast<const char*>(static_cast<std::uintptr_t>(entry & kAddressMask));
    if (length == kLongText) {
      const auto* record = reinterpret_cast<const LongText*>(at);
      return {record->data, record->length};
    }
    return {at, length};
  }
  [[nodiscard]] const std::uint64_t& EntryAt(std::size_t index) const {
    return chunks_[index >> kChunkShift][index & (kChunkSize - 1)];
  }
  [[nodiscard]] std::uint64_t& EntryAt(std::size_t index) {
    return chunks_[index >> kChunkShift][index & (kChunkSize - 1)];
  }
  void AppendOther(std::string_view text);
  void AppendEntry(const char* data, std::size_t length);
  static Storage Allocate(std::size_t bytes);
  static void Release(const Storage& storage);
  char* Reserve(std::size_t bytes);
  void Clear();

  std::vector<Storage> blocks_;         // text storage
  std::vector<std::uint64_t*> chunks_;  // entry chunks, kChunkSize entries each
  std::vector<Storage> chunkStorage_;   // the memory of chunks_, in the same order
  std::size_t count_ = 0;
  char* free_ = nullptr;
  std::size_t freeLeft_ = 0;
  std::size_t nextBlock_ = std::size_t{1} << 16;  // size of the next shared block
};

}  // namespace model
