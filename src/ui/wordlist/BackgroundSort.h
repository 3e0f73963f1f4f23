#pragma once
// A sort of the word list's rows on a thread of its own, so that the window keeps painting while
// a long list is sorted. It sorts a copy of the display order with a collator of its own and
// reads the rows only through their cells; abandoning it (before the rows change) stops it at
// the next cell and waits for the thread.

#include <atomic>
#include <cstdint>
#include <exception>
#include <functional>
#include <thread>
#include <vector>

#include "rows/RowOrder.h"
#include "rows/RowStore.h"

namespace vorlex::ui {

class BackgroundSort {
 public:
  // Sorts `order` (row ids of `rows`) with `rowOrder`, making cells through `cell`.
  using Sort = std::function<void(RowOrder& rowOrder, std::vector<std::uint32_t>& order,
                                  const RowOrder::CellText& cell)>;

  // Starts the sort at once; `rows` must not change until it is done or abandoned.
  BackgroundSort(const RowStore& rows, std::vector<std::uint32_t> order, Sort sort);
  // Abandons a sort still running.
  ~BackgroundSort();
  BackgroundSort(const BackgroundSort&) = delete;
  BackgroundSort& operator=(const BackgroundSort&) = delete;

  bool Done() const { return done_.load(std::memory_order_acquire); }
  // Stops the sort at its next cell and waits for its thread; its order is dropped, also when
  // it was done already (the rows it sorted are about to change).
  void Abandon();
  bool Abandoned() const { return abandoned_.load(std::memory_order_acquire); }
  // About how many cells the sort has made so far, for its progress.
  std::size_t CellsMade() const { return cells_.load(std::memory_order_relaxed); }
  // Once done and not abandoned: the sorted order, and the column the sort ordered by last.
  // Rethrows the sort's failure.
  std::vector<std::uint32_t> TakeOrder();
  int SortColumn() const { return sortColumn_; }

 private:
  void Run(const RowStore& rows, const Sort& sort);

  std::vector<std::uint32_t> order_;
  std::atomic<bool> done_ = false;
  std::atomic<bool> abandoned_ = false;
  std::atomic<std::size_t> cells_ = 0;
  std::exception_ptr failure_;
  int sortColumn_ = 0;
  std::thread thread_;
};

}  // namespace vorlex::ui
