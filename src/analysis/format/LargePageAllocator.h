#pragma once
// An allocator for large arrays that are filled at once: a block of 2 MB or more starts on a
// 2 MB boundary and spans whole 2 MB pages, all of which the system is asked to back with large
// pages. A block merely given the hint (PreferLargePages) gets large pages only for the 2 MB
// pages that lie wholly inside it; its ends take a page fault per 4 KB, and where page faults are
// dear (a virtual machine), those ends cost more than filling the rest. Smaller blocks come from
// the usual allocator.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>

#include "format/ByteImage.h"

namespace vorlex {

template <typename T>
class LargePageAllocator {
 public:
  using value_type = T;

  LargePageAllocator() = default;
  template <typename U>
  explicit LargePageAllocator(const LargePageAllocator<U>&) {}

  T* allocate(std::size_t count) {
    if (count > SIZE_MAX / sizeof(T)) throw std::bad_array_new_length();
    const std::size_t bytes = count * sizeof(T);
    if (bytes < kLargePage) return static_cast<T*>(::operator new(bytes));
    const std::size_t rounded = (bytes + kLargePage - 1) / kLargePage * kLargePage;
    void* memory = std::aligned_alloc(kLargePage, rounded);
    if (memory == nullptr) throw std::bad_alloc();
    PreferLargePages(memory, rounded);
    return static_cast<T*>(memory);
  }
  void deallocate(T* items, std::size_t count) {
    if (count * sizeof(T) < kLargePage)
      ::operator delete(items);
    else
      std::free(items);
  }

  template <typename U>
  bool operator==(const LargePageAllocator<U>&) const {
    return true;
  }

 private:
  static constexpr std::size_t kLargePage = std::size_t{2} << 20;
};

}  // namespace vorlex
