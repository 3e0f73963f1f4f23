#include "wordlist/BackgroundSort.h"

#include "rows/TextCollator.h"

namespace vorlex::ui {

namespace {

// Thrown out of a cell when the sort is abandoned; caught at the thread's top.
struct SortAbandoned {};

// Cells counted before the count is published, so that two threads do not share it per cell.
constexpr std::size_t kCountEvery = 1024;

}  // namespace

BackgroundSort::BackgroundSort(const RowStore& rows, std::vector<std::uint32_t> order, Sort sort)
    : order_(std::move(order)),
      thread_([this, &rows, sort = std::move(sort)] { Run(rows, sort); }) {}

BackgroundSort::~BackgroundSort() {
  Abandon();
}

void BackgroundSort::Run(const RowStore& rows, const Sort& sort) {
  try {
    const TextCollator collator;  // the model's collator stays with the interface thread
    RowOrder rowOrder(collator);
    // Counts a cell made, or a word read by its symbols; stops here once abandoned.
    const auto count = [this] {
      thread_local std::size_t made = 0;
      if (++made % kCountEvery == 0) {
        cells_.fetch_add(kCountEvery, std::memory_order_relaxed);
        if (abandoned_.load(std::memory_order_relaxed)) throw SortAbandoned();
      }
    };
    const RowOrder::CellText cell = [&count, &rows](std::uint32_t row, int column) {
      count();
      return rows.Cell(row, column);
    };
    std::optional<RowOrder::DecodedSymbols> words = DecodedSymbolsOf(rows);
    if (words)
      words->indexesOf = [&count, &rows](std::uint32_t row, std::vector<std::uint16_t>& indexes) {
        count();
        return rows.SymbolIndexes(row, indexes);
      };
    rowOrder.SetDecodedSymbols(std::move(words));
    sort(rowOrder, order_, cell);
    sortColumn_ = rowOrder.SortColumn();
  } catch (const SortAbandoned&) {
  } catch (...) {
    failure_ = std::current_exception();
  }
  done_.store(true, std::memory_order_release);
}

void BackgroundSort::Abandon() {
  abandoned_.store(true, std::memory_order_release);
  if (thread_.joinable()) thread_.join();
}

std::vector<std::uint32_t> BackgroundSort::TakeOrder() {
  if (thread_.joinable()) thread_.join();
  if (failure_) std::rethrow_exception(failure_);
  return std::move(order_);
}

}  // namespace vorlex::ui
