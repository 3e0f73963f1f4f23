/*
 * Appends rows in order and finds a row's source by binary search over the index at which each run
 * of rows from one source begins.
 */
#include "RowStore.h"

#include <algorithm>

namespace vorlex {

void RowStore::Clear() {
  rows_.clear();
  sources_.clear();
  sourceFirstRow_.clear();
}

void RowStore::Add(const std::shared_ptr<const RowSource>& source, const WordRow& row) {
  if (sources_.empty() || sources_.back() != source) {
    sources_.push_back(source);
    sourceFirstRow_.push_back(rows_.size());
  }
  rows_.push_back(row);
}

const RowSource& RowStore::SourceOf(std::size_t index) const {
  // With runs starting at 0 and 5, index 4 gives source 0 and index 5 source 1.
  const auto it = std::upper_bound(sourceFirstRow_.begin(), sourceFirstRow_.end(), index) - 1;
  return *sources_[static_cast<std::size_t>(it - sourceFirstRow_.begin())];
}

std::u16string RowStore::Cell(std::size_t index, int column) const {
  return SourceOf(index).Cell(rows_.at(index), column);
}

}  // namespace vorlex
