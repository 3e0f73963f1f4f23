#pragma once
// An allocator for large arrays that are filled at once: a block of 2 MB or more starts on a
// 2 MB boundary and spans whole 2 MB pages, all of which the system is asked to back with large
// pages. A block merely given the hint (PreferLargePages) gets large pages only for the 2 MB
// pages that lie wholly inside it; its ends take a page fault per 4 KB, and where page faults are
// dear (a virtual machine), those ends cost more than filling the rest. Smaller blocks come from
// the usual allocator.

#include <cstddef>
#include <cstdint>
#include <new>
#include <utility>
#include <vector>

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
    void* memory = ::operator new (rounded, std::align_val_t{kLargePage});
    PreferLargePages(memory, rounded);
    return static_cast<T*>(memory);
  }
  void deallocate(T* items, std::size_t count) {
    if (count * sizeof(T) < kLargePage)
      ::operator delete(items);
    else
      ::operator delete (items, std::align_val_t{kLargePage});
  }

  // Elements are default-initialised: an array of numbers is left unset rather than zeroed, since
  // each is filled before it is read, so that its pages are first touched where it is filled
  // (on the threads that fill it, each its own part).
  template <typename U>
  void construct(U* item) {
    ::new (static_cast<void*>(item)) U;
  }
  template <typename U, typename... Args>
  void construct(U* item, Args&&... args) {
    ::new (static_cast<void*>(item)) U(std::forward<Args>(args)...);
  }

  template <typename U>
  bool operator==(const LargePageAllocator<U>&) const {
    return true;
  }

 private:
  static constexpr std::size_t kLargePage = std::size_t{2} << 20;
};

// An array of that kind, its elements default-initialised.
template <typename T>
using LargeArray = std::vector<T, LargePageAllocator<T>>;

// A vector of n value-initialised elements with the usual allocator, for arrays handed on as
// std::vector (a display order): its memory is offered large pages before anything touches it,
// which backs the 2 MB pages that lie wholly inside it.
template <typename T>
std::vector<T> LargeVector(std::size_t n) {
  std::vector<T> items;
  items.reserve(n);
  PreferLargePages(items.data(), n * sizeof(T));
  items.resize(n);
  return items;
}

}  // namespace vorlex
