#pragma once
// Work split over the machine's two cores: one half on the calling thread, the other on a
// thread of its own.

#include <exception>
#include <thread>

namespace vorlex {

// Runs `second` on another thread while this thread runs `first`, and rethrows a failure of
// either once both have ended.
template <typename First, typename Second>
void RunOnTwoThreads(First&& first, Second&& second) {
  std::exception_ptr failure;
  std::thread other([&] {
    try {
      second();
    } catch (...) {
      failure = std::current_exception();
    }
  });
  try {
    first();
  } catch (...) {
    other.join();
    throw;
  }
  other.join();
  if (failure) std::rethrow_exception(failure);
}

}  // namespace vorlex
