#pragma once
// Outputs kept in memory, compactly: the command-line tool, the tests and the benchmarks read
// them after an analysis.

#include <functional>
#include <string>

#include "format/AnalysisOutputs.h"
#include "log/LogStore.h"
#include "rows/RowStore.h"

namespace vorlex {

class RecordedOutputs final : public AnalysisOutputs {
 public:
  void ClearRows() override { rows.Clear(); }
  void ClearLog() override { log.Clear(); }
  void AppendLogLine(std::u16string line) override { log.AppendLine(std::move(line)); }
  void AppendLogBatch(LogBatch batch) override { log.AppendBatch(std::move(batch)); }
  void SetInfo(std::u16string text) override { info = std::move(text); }
  void SetSymbols(std::u16string text) override { symbols = std::move(text); }
  void SetUnknown1Bytes(std::u16string text) override { unknown1 = std::move(text); }
  void SetUnknown2Bytes(std::u16string text) override { unknown2 = std::move(text); }
  void AddBlockRows(BlockRows blockRows) override {
    if (onRows) onRows(blockRows, true);
    rows.Add(std::move(blockRows));
  }
  void RowsScanned(const BlockRows& scanned) override {
    if (onRows) onRows(scanned, false);
  }

  // Told of the rows as the analysis finds them: some of a block under scan, or, `whole`, all
  // the rows of a block as it is handed over.
  std::function<void(const BlockRows& rows, bool whole)> onRows;

  LogStore log;
  RowStore rows;
  std::u16string info;
  std::u16string symbols;
  std::u16string unknown1;
  std::u16string unknown2;
};

}  // namespace vorlex
