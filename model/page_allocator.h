// An allocator for big sequences of records: from 256 KiB on, memory comes in whole pages from
// platform::AllocatePages (huge pages where the system has them), so that filling the
// sequence costs a page fault per 2 MiB rather than per 4 KiB. Smaller sizes use the heap.
// Note: page faults. On a virtual machine a fault can cost as much as clearing a 2 MiB page:
// 256 KiB of small pages already costs more than one huge page, however little of it is used.
#pragma once

#include <cstddef>
#include <cstdlib>
#include <memory>
#include <vector>

#include "platform/platform.h"

namespace model {

// Blocks of memory from this size on come in whole pages.
inline constexpr std::size_t kPagesFrom = std::size_t{256} << 10;

template <class T>
struct PageAllocator {
  using value_type = T;
  PageAllocator() = default;
  template <class U>
  PageAllocator(const PageAllocator<U>&) {}  // NOLINT: converting, as allocators are

  T* allocate(std::size_t count) {
    const std::size_t bytes = count * sizeof(T);
    if (bytes < kPagesFrom) {
      return std::allocator<T>().allocate(count);
    }
    void* memory = platform::AllocatePages(bytes);
    if (memory == nullptr) {
      std::abort();  // out of memory, as the heap would end it
    }
    return static_cast<T*>(memory);
  }
  void deallocate(T* memory, std::size_t count) {
    const std::size_t bytes = count * sizeof(T);
    if (bytes < kPagesFrom) {
      std::allocator<T>().deallocate(memory, count);
    } else {
      platform::FreePages(memory, bytes);
    }
  }
};

template <class T, class U>
bool operator==(const PageAllocator<T>&, const PageAllocator<U>&) {
  return true;
}
template <class T, class U>
bool operator!=(const PageAllocator<T>&, const PageAllocator<U>&) {
  return false;
}

// A vector whose big buffers come from PageAllocator.
template <class T>
using PageVector = std::vector<T, PageAllocator<T>>;

// Appends to a vector that grows one element at a time. Doubling would take it out of the heap
// through 256 KiB, 512 KiB and 1 MiB, each a huge page of its own, faulted in and copied to in
// turn; a vector that outgrows the heap is given a whole huge page's room at once instead, and
// doubles from there.
template <class T>
void PushBack(PageVector<T>& vector, const T& value) {
  const std::size_t bytes = vector.capacity() * sizeof(T);
  if (vector.size() == vector.capacity() && 2 * bytes >= kPagesFrom &&
      bytes < platform::kHugePageBytes) {
    vector.reserve(platform::kHugePageBytes / sizeof(T));
  }
  vector.push_back(value);
}

}  // namespace model
