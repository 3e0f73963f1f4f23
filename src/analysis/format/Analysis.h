#pragma once
// The analysis state of the opened dictionary and the steps that fill it: the Open flow after
// the file has been chosen, the header, the ten blocks and the words of each block.

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>

#include "format/AnalysisError.h"
#include "format/AnalysisOutputs.h"
#include "format/AnalysisProgress.h"
#include "format/BlockRecords.h"
#include "format/ByteImage.h"
#include "format/WdbLayout.h"
#include "log/BlockTrace.h"
#include "rows/RowSource.h"
#include "structure/StructureMap.h"

namespace vorlex {

class Analysis {
 public:
  explicit Analysis(AnalysisOutputs& outputs);

  // The Open flow once a file is chosen: empties the word list, the log, the info line and the
  // three fields, sets RowCounter to 1, reads the file (a failed read leaves an empty byte
  // image) and runs ParseHeader. Every AnalysisError propagates. The window empties its hex
  // view itself. `progress`, when given, is told the bytes read and the blocks scanned; when it
  // cancels, the outputs are emptied as after a failed read, the info line says that the Open
  // was cancelled, and OpenCancelled propagates.
  void Open(const std::filesystem::path& fileName, AnalysisProgress* progress = nullptr);

  // The same flow over an image that is already in memory.
  void OpenImage(ByteImage image);

  // Reports the header, then scans blocks 1 to kBlockCount.
  void ParseHeader();

  // Scans block `blockNumber` (1 to kBlockCount) whose offsets are relative to blocksBase.
  void ParseBlock(std::int32_t blockNumber, std::int32_t blocksBase);

  // Decodes one word record's data and numbers its word row: decode errors are counted for the
  // log and a symbol index outside the symbol text throws RangeError before the row is numbered.
  // The row itself is the record's entry in its block's index, handed over with the block.
  void DecodeWord(std::span<const std::uint8_t> data, std::uint8_t xNibble);

  const ByteImage& FileData() const { return *fileData_; }
  const std::shared_ptr<const ByteImage>& FileDataPtr() const { return fileData_; }
  std::int32_t SymbolCount() const { return symbolCount_; }
  // The symbol text that words are decoded with, as the header gave it.
  const std::u16string& Symbols() const { return symbols_; }
  const std::array<std::uint16_t, kBlockCount>& BlockOffsets() const { return blockOffsets_; }
  const std::array<std::uint8_t, kSymbolBaseCount>& SymbolBases() const { return symbolBases_; }
  bool UnsupportedFormat() const { return unsupportedFormat_; }
  std::int32_t RowCounter() const { return rowCounter_; }
  // What the last Open read, kept also when it failed; record spans come from its word rows.
  const StructureMap& Map() const { return map_; }

 private:
  // Where the analysis is reading, so that a failure can say where and why it stopped.
  enum class Step { kHeaderField, kSymbols, kBlockStart, kExtent, kBody, kRecord, kOther };
  struct Place {
    Step step = Step::kOther;
    const char* field = nullptr;  // the header field's name
    std::uint32_t offset = 0;
    std::uint32_t needs = 0;  // bytes the read needs from offset on
    std::int32_t block = 0;
    std::int32_t record = 0;
  };

  void ResetOutputs();
  // A cancelled Open: no image, no row, no line, and the info line says so.
  void LeaveCancelled();
  // Tells progress_ how far the scan is; throws OpenCancelled when it cancels.
  void ReportScan(std::int32_t blocks, std::uint64_t offset);
  // Where block `blockNumber`'s scan ends at the latest: the next block's start, or the image's
  // end after the last block.
  std::uint64_t BlockLimit(std::int32_t blockNumber, std::int32_t blocksBase) const;
  // Runs ParseHeader; a failure leaves its stop span in the map and goes on.
  void ParseHeaderAndRecordStop();
  void RecordStop(const AnalysisError& error);
  void Log(std::u16string line);
  void LogDecodeError();
  void FlushDecodeErrors();
  // Splits the body into records, counting in rows.records those that got a word row; tells the
  // outputs of the rows so far now and then (ReportScannedRows).
  void ScanRecords(BlockRecords& records, BlockRows& rows);
  void ReportScannedRows(const BlockRows& rows);
  std::int32_t NextRowNumber();

  AnalysisOutputs& out_;
  AnalysisProgress* progress_ = nullptr;  // during an Open that reports its progress
  std::shared_ptr<const ByteImage> fileData_;
  std::int32_t symbolCount_ = 0;
  std::u16string symbols_;
  std::array<std::uint16_t, kBlockCount> blockOffsets_{};
  std::array<std::uint8_t, kSymbolBaseCount> symbolBases_{};
  bool unsupportedFormat_ = false;
  std::int32_t rowCounter_ = 0;
  StructureMap map_;
  Place place_;

  // Per block scan: the source that rows are made from and the decode-error line.
  std::shared_ptr<const RowSource> rowSource_;
  std::u16string decodeErrorLine_;
  std::size_t pendingDecodeErrors_ = 0;
};

}  // namespace vorlex
