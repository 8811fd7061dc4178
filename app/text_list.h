// A sequence of texts stored in large shared blocks, so that appending a statement costs no
// allocation of its own. Texts are handed out as views that stay valid until the list dies.
#pragma once

#include <cstddef>
#include <deque>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

namespace app {

class TextList {
 public:
  void Append(std::string_view text);
  [[nodiscard]] std::size_t size() const { return texts_.size(); }
  [[nodiscard]] bool empty() const { return texts_.empty(); }
  [[nodiscard]] std::string_view operator[](std::size_t index) const { return texts_[index]; }
  [[nodiscard]] std::string_view back() const { return texts_.back(); }
  [[nodiscard]] auto begin() const { return texts_.begin(); }
  [[nodiscard]] auto end() const { return texts_.end(); }

  // Removes the texts of the given 0-based inclusive index ranges, which must be disjoint and
  // in ascending order; the rest keep their order. One pass, whatever the number of ranges.
  void RemoveRanges(const std::vector<std::pair<std::size_t, std::size_t>>& ranges);

 private:
  std::deque<std::string_view> texts_;
  std::vector<std::unique_ptr<char[]>> blocks_;
  char* free_ = nullptr;
  std::size_t freeLeft_ = 0;
};

}  // namespace app
