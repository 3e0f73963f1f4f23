/*
 * Turns a log-wide line number into a batch and a line within it by binary search over the
 * batches' first lines, then lets that batch answer. batches_ and firstLine_ grow together, and
 * total_ is the number the next line gets.
 */
#include "log/LogStore.h"

#include <algorithm>

namespace vorlex {

void LogStore::Clear() {
  batches_.clear();
  firstLine_.clear();
  openText_.reset();
  total_ = 0;
}

void LogStore::AppendLine(std::u16string line) {
  if (!openText_) {
    openText_ = std::make_shared<TextLogLines>();
    firstLine_.push_back(total_);
    batches_.push_back(openText_);
  }
  openText_->Add(std::move(line));
  ++total_;
}

void LogStore::AppendBatch(LogBatch batch) {
  // Single lines that follow must open a new batch; added to the old one, they would belong before
  // this batch.
  openText_.reset();
  if (!batch || batch->Count() == 0) return;
  firstLine_.push_back(total_);
  total_ += batch->Count();
  batches_.push_back(std::move(batch));
}

const LogLines& LogStore::Locate(std::size_t line, std::size_t& inBatch) const {
  if (line >= total_) throw std::out_of_range("log line");
  const auto it = std::upper_bound(firstLine_.begin(), firstLine_.end(), line) - 1;
  const std::size_t index = static_cast<std::size_t>(it - firstLine_.begin());
  inBatch = line - *it;
  return *batches_[index];
}

std::size_t LogStore::Length(std::size_t line) const {
  std::size_t inBatch;
  const LogLines& batch = Locate(line, inBatch);
  return batch.Length(inBatch);
}

void LogStore::AppendText(std::size_t line, std::size_t from, std::size_t count,
                          std::u16string& out) const {
  std::size_t inBatch;
  const LogLines& batch = Locate(line, inBatch);
  batch.AppendText(inBatch, from, count, out);
}

std::u16string LogStore::Text(std::size_t line) const {
  std::size_t inBatch;
  return Locate(line, inBatch).Text(inBatch);
}

std::size_t LogStore::TotalLength() const {
  std::size_t sum = 0;
  for (const LogBatch& batch : batches_)
    for (std::size_t i = 0; i < batch->Count(); ++i) sum += batch->Length(i);
  return sum;
}

}  // namespace vorlex
