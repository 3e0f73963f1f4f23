#pragma once
// The outputs the analysis writes into: the log, the info line, the three header fields and the
// word list. The program's windows and the command-line tool implement it.

#include <memory>
#include <string>

#include "log/LogLines.h"
#include "rows/RowStore.h"

namespace vorlex {

class AnalysisOutputs {
 public:
  virtual ~AnalysisOutputs() = default;

  virtual void ClearRows() = 0;
  virtual void ClearLog() = 0;

  // Appends one line to the log.
  virtual void AppendLogLine(std::u16string line) = 0;
  // Appends a batch of lines to the log in one operation.
  virtual void AppendLogBatch(LogBatch batch) = 0;

  virtual void SetInfo(std::u16string text) = 0;
  virtual void SetSymbols(std::u16string text) = 0;
  virtual void SetUnknown1Bytes(std::u16string text) = 0;
  virtual void SetUnknown2Bytes(std::u16string text) = 0;

  // Appends the rows of one block at the end of the word list: its block header row and the
  // word rows of its records, in one operation when the block's scan ends.
  virtual void AddBlockRows(BlockRows rows) = 0;

  // The word rows a long block body has so far, told about every
  // AnalysisProgress::kScanReportBytes of its scan, before AddBlockRows hands the block over:
  // `rows.records` rows, each of whose records ends where the next record in the index starts.
  // Those index entries and the bytes they point into stay where they are and never change, so
  // an output may read them on another thread while the scan goes on, as long as it reads no
  // more of the index than that (not its size, nor End of the last record told).
  virtual void RowsScanned(const BlockRows& rows) { static_cast<void>(rows); }
};

}  // namespace vorlex
