// A sequence of texts stored in large shared blocks, so that appending a statement costs no
// allocation of its own. Texts are handed out as views that stay valid until the list dies.
#pragma once

#include <cstddef>
#include <iterator>
#include <string_view>
#include <utility>
#include <vector>

namespace app {

class TextList {
 public:
  TextList() = default;
  TextList(const TextList&) = delete;
  TextList& operator=(const TextList&) = delete;
  TextList(TextList&& other) noexcept;
  TextList& operator=(TextList&& other) noexcept;
  ~TextList();

  void Append(std::string_view text);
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
  void RemoveRanges(const std::vector<std::pair<std::size_t, std::size_t>>& ranges);

 private:
  // Each text is stored as its length (7 bits a byte, low bits first, the top bit set on every
  // byte but the last) followed by its bytes; an entry points at the length. Entries stand in
  // chunks of a fixed size, so that growing the list never moves them.
  static constexpr std::size_t kChunkShift = 18;
  static constexpr std::size_t kChunkSize = std::size_t{1} << kChunkShift;

  struct Storage {
    void* memory;
    std::size_t bytes;
    bool pages;  // from platform::AllocatePages, else from new
  };

  [[nodiscard]] static std::string_view Decode(const char* at) {
    std::size_t length = 0;
    unsigned shift = 0;
    auto byte = static_cast<unsigned char>(*at++);
    while (byte >= 0x80) {
      length |= static_cast<std::size_t>(byte & 0x7F) << shift;
      shift += 7;
      byte = static_cast<unsigned char>(*at++);
    }
    length |= static_cast<std::size_t>(byte) << shift;
    return {at, length};
  }
  [[nodiscard]] const char* const& EntryAt(std::size_t index) const {
    return chunks_[index >> kChunkShift][index & (kChunkSize - 1)];
  }
  [[nodiscard]] const char*& EntryAt(std::size_t index) {
    return chunks_[index >> kChunkShift][index & (kChunkSize - 1)];
  }
  static Storage Allocate(std::size_t bytes);
  static void Release(const Storage& storage);
  char* Reserve(std::size_t bytes);
  void Clear();

  std::vector<Storage> blocks_;        // text storage
  std::vector<const char**> chunks_;   // entry chunks, kChunkSize entries each
  std::vector<Storage> chunkStorage_;  // the memory of chunks_, in the same order
  std::size_t count_ = 0;
  char* free_ = nullptr;
  std::size_t freeLeft_ = 0;
  std::size_t nextBlock_ = std::size_t{1} << 16;  // size of the next shared block
};

}  // namespace app
