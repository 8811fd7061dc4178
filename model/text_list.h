// A sequence of texts stored one after the other in large shared blocks, so that appending a
// statement costs no allocation of its own and two bytes besides its text. Texts are handed
// out as views that stay valid until the list dies.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <string_view>
#include <utility>
#include <vector>

#include "model/page_allocator.h"

namespace model {

// A 0-based inclusive index range of a TextList, and where the caller knows them the places of
// its first and last texts (TextList::LastPlace when they were appended), which spare a search.
struct IndexRange {
  std::size_t first = 0;
  std::size_t last = 0;
  const char* firstPlace = nullptr;
  const char* lastPlace = nullptr;
};
using IndexRanges = PageVector<IndexRange>;

class TextList {
 public:
  TextList() = default;
  TextList(const TextList&) = delete;
  TextList& operator=(const TextList&) = delete;
  TextList(TextList&& other) noexcept;
  TextList& operator=(TextList&& other) noexcept;
  ~TextList();

  // Keeps a copy of the text. Most texts are short and fit in the current block; they take the
  // short way here.
  void Append(std::string_view text) {
    const std::size_t length = text.size();
    if (length < kLongText && length + kHeader + kJumpSize <= freeLeft_ &&
        (count_ & (kMarkStride - 1)) != 0) {
      StoreHeader(free_, static_cast<std::uint16_t>(length));
      if (length != 0) {  // an empty view may have no bytes at all
        std::memcpy(free_ + kHeader, text.data(), length);
      }
      last_ = free_;
      free_ += kHeader + length;
      freeLeft_ -= kHeader + length;
      ++count_;
      return;
    }
    AppendOther(text);
  }
  // Takes the texts of `other` behind this list's, without copying them; `other` is left
  // empty. Their places stay what they were. Neither list may have had a removal.
  void AppendList(TextList&& other);
  [[nodiscard]] std::size_t size() const { return count_; }
  [[nodiscard]] bool empty() const { return count_ == 0; }
  // Finds the text from the nearest mark in front of it, a few texts away: for texts in a row,
  // At and an iterator are quicker.
  [[nodiscard]] std::string_view operator[](std::size_t index) const {
    return TextAt(Locate(index));
  }
  [[nodiscard]] std::string_view back() const { return TextAt(last_); }

  class Iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = std::string_view;
    using difference_type = std::ptrdiff_t;
    using pointer = const std::string_view*;
    using reference = std::string_view;
    Iterator(const TextList* list, const char* at) : list_(list), at_(at) {}
    std::string_view operator*() const { return TextAt(at_); }
    Iterator& operator++() {
      at_ = list_->Live(NextRecord(at_));
      return *this;
    }
    bool operator==(const Iterator& o) const { return at_ == o.at_; }
    bool operator!=(const Iterator& o) const { return at_ != o.at_; }

   private:
    friend class TextList;
    const TextList* list_;
    const char* at_;  // a record in the list, or the list's end
  };
  [[nodiscard]] Iterator begin() const { return {this, Live(first_)}; }
  [[nodiscard]] Iterator end() const { return {this, free_}; }
  // An iterator at the text of `index`; end() when index is size().
  [[nodiscard]] Iterator At(std::size_t index) const {
    return {this, index < count_ ? Locate(index) : free_};
  }
  // Copies the texts from `from` up to `to` (not included; end() for all) to `out`, each
  // followed by the two bytes at `lineEnd`, as many whole ones as fit in `room` bytes; `used`
  // receives the bytes written. Returns the iterator at the first text left out: `from` itself
  // when that one alone does not fit, `to` when all were put.
  [[nodiscard]] Iterator PutTexts(Iterator from, Iterator to, char* out, std::size_t room,
                                  const char* lineEnd, std::size_t& used) const;
  // Where the last text appended is kept: AtPlace comes back to it without a search, and the
  // place is an address to ask for ahead of that. A place stays where it is for the life of the
  // list, but after RemoveRanges only the places of texts still in the list may be used.
  [[nodiscard]] const char* LastPlace() const { return last_; }
  [[nodiscard]] Iterator AtPlace(const char* place) const { return {this, place}; }

  // Removes the texts of the given ranges, which must be disjoint and in ascending order, and
  // whose places, where given, must be those of texts still in the list; the rest keep their
  // order. The cost grows with the number of ranges, not with the texts removed. The first
  // lookup by index after it (operator[], At, another removal) walks the texts that stay once,
  // so it must not run beside other reads of the list.
  void RemoveRanges(const IndexRanges& ranges);

 private:
  // Note: records. The texts stand one after the other in shared blocks, each behind a 2-byte
  // header: its length, or kLongMark for a text of kLongText bytes or more, which is kept in
  // memory of its own and described by a LongText behind the header, or kJumpMark at the end
  // of a block, followed by the address of the next record in the next block. The top bit of a
  // header marks a removed text; the first record of a removed range whose text has room for
  // an address becomes a kSkipMark, followed by the address of the record behind the range,
  // and the records it passes over keep their headers. The record of every kMarkStride-th text
  // is kept in marks_ with its index, and so are those of a list taken behind (AppendList), with
  // their indices moved on, so that marks stand fewer than 2 * kMarkStride texts apart and a
  // text is found from its index by a search among the marks and a walk over fewer records
  // than that from the mark in front of it. A block always keeps room for a jump behind its
  // last record.
  static constexpr std::size_t kHeader = 2;
  static constexpr std::size_t kJumpSize = kHeader + sizeof(const char*);
  static constexpr std::uint16_t kRemoved = 0x8000;
  static constexpr std::uint16_t kLengthBits = 0x7FFF;
  static constexpr std::uint16_t kLongMark = 0x7FFD;
  static constexpr std::uint16_t kJumpMark = 0x7FFE;
  static constexpr std::uint16_t kSkipMark = 0xFFFF;
  static constexpr std::size_t kLongText = kLongMark;
  static constexpr std::size_t kMarkStride = 32;

  struct LongText {
    const char* data;
    std::size_t length;
  };

  struct Storage {
    void* memory;
    std::size_t bytes;
    bool pages;  // from platform::AllocatePages, else from new
  };

  static void StoreHeader(char* at, std::uint16_t header) { std::memcpy(at, &header, kHeader); }
  [[nodiscard]] static std::uint16_t HeaderAt(const char* at) {
    std::uint16_t header = 0;
    std::memcpy(&header, at, kHeader);
    return header;
  }
  [[nodiscard]] static std::string_view TextAt(const char* at) {
    const std::uint16_t length = HeaderAt(at) & kLengthBits;
    if (length == kLongMark) {
      LongText record{};
      std::memcpy(&record, at + kHeader, sizeof record);
      return {record.data, record.length};
    }
    return {at + kHeader, length};
  }
  // The record behind this one, which may be a jump or a removed text.
  [[nodiscard]] static const char* NextRecord(const char* at) {
    const std::uint16_t length = HeaderAt(at) & kLengthBits;
    return at + kHeader + (length == kLongMark ? sizeof(LongText) : length);
  }
  // The first record of a text still in the list from `at` on, following jumps; the end when
  // there is none.
  [[nodiscard]] const char* Live(const char* at) const {
    while (at != free_) {
      const std::uint16_t header = HeaderAt(at);
      if (header == kJumpMark || header == kSkipMark) {
        std::memcpy(&at, at + kHeader, sizeof at);
      } else if ((header & kRemoved) != 0) {
        at = NextRecord(at);
      } else {
        break;
      }
    }
    return at;
  }
  [[nodiscard]] const char* Locate(std::size_t index) const {
    if (!marksSet_) {
      SetMarks();
    }
    // The last mark at or in front of the index; the first text always has one.
    const Mark& mark =
        *(std::upper_bound(marks_.begin(), marks_.end(), index,
                           [](std::size_t i, const Mark& m) { return i < m.index; }) -
          1);
    const char* at = mark.place;
    for (std::size_t k = index - mark.index; k > 0; --k) {
      at = Live(NextRecord(at));
    }
    return at;
  }
  // Sets the marks anew after a removal; nothing when they are set.
  void SetMarks() const;
  void AppendOther(std::string_view text);
  static Storage Allocate(std::size_t bytes);
  static void Release(const Storage& storage);
  char* Reserve(std::size_t bytes);
  void Clear();

  std::vector<Storage> blocks_;  // the shared blocks
  std::vector<Storage> longs_;   // the long texts
  struct Mark {
    std::size_t index;
    const char* place;
  };
  // Rising by index, from text 0 on; after a removal, set anew when first needed.
  mutable PageVector<Mark> marks_;
  mutable bool marksSet_ = true;
  const char* first_ = nullptr;  // the first record
  const char* last_ = nullptr;   // the record of the last text
  std::size_t count_ = 0;
  char* free_ = nullptr;  // where the next record goes; the end of the list
  std::size_t freeLeft_ = 0;
  std::size_t nextBlock_ = std::size_t{1} << 16;  // size of the next shared block
};

}  // namespace model
