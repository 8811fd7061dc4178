/*
 * Copies each appended text into shared 1 MiB blocks and keeps a view of the copy; removing ranges
 * compacts only the views and never moves the copied bytes.
 */
#include "app/text_list.h"

#include <cassert>
#include <cstring>

namespace app {

namespace {
constexpr std::size_t kBlockSize = std::size_t{1} << 20;
}

void TextList::Append(std::string_view text) {
  if (text.empty()) {
    texts_.emplace_back();
    return;
  }
  if (text.size() > freeLeft_) {
    // A text larger than a block gets a block of its own; the current block stays in use.
    if (text.size() >= kBlockSize / 4) {
      blocks_.emplace_back(new char[text.size()]);
      std::memcpy(blocks_.back().get(), text.data(), text.size());
      texts_.emplace_back(blocks_.back().get(), text.size());
      return;
    }
    blocks_.emplace_back(new char[kBlockSize]);
    free_ = blocks_.back().get();
    freeLeft_ = kBlockSize;
  }
  std::memcpy(free_, text.data(), text.size());
  texts_.emplace_back(free_, text.size());
  free_ += text.size();
  freeLeft_ -= text.size();
}

void TextList::RemoveRanges(const std::vector<std::pair<std::size_t, std::size_t>>& ranges) {
  if (ranges.empty()) {
    return;
  }
  // Texts in front of the first range stay where they are, so compaction starts there; for
  // {0,0},{3,4},{8,9} over 11 texts, texts 1 and 2, then 5 to 7, then 10 move down, which leaves
  // 6.
  std::size_t write = ranges.front().first;
  std::size_t read = write;
  for (std::size_t r = 0; r < ranges.size(); ++r) {
    assert(ranges[r].first >= read && ranges[r].second < texts_.size());
    for (; read < ranges[r].first; ++read) {
      texts_[write++] = texts_[read];
    }
    read = ranges[r].second + 1;
  }
  for (; read < texts_.size(); ++read) {
    texts_[write++] = texts_[read];
  }
  texts_.resize(write);
}

}  // namespace app
