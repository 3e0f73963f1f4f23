#pragma once
// The log as a sequence of batches, addressed by line number across all of them.

#include <cstddef>
#include <string>
#include <vector>

#include "log/LogLines.h"

namespace vorlex {

class LogStore {
 public:
  void Clear();
  // Appends one finished line. Consecutive single lines share one batch.
  void AppendLine(std::u16string line);
  // Appends a batch of lines in one operation.
  void AppendBatch(LogBatch batch);

  std::size_t LineCount() const { return total_; }
  std::size_t Length(std::size_t line) const;
  void AppendText(std::size_t line, std::size_t from, std::size_t count, std::u16string& out) const;
  std::u16string Text(std::size_t line) const;
  // Sum of the lengths of all lines, in UTF-16 code units.
  std::size_t TotalLength() const;

 private:
  // Finds the batch that holds `line` and the line's index within it.
  const LogLines& Locate(std::size_t line, std::size_t& inBatch) const;

  std::vector<LogBatch> batches_;
  std::vector<std::size_t> firstLine_;      // first line number of each batch
  std::shared_ptr<TextLogLines> openText_;  // the batch that single lines are added to
  std::size_t total_ = 0;
};

}  // namespace vorlex
