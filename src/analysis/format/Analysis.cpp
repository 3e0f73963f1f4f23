#include "format/Analysis.h"

#include <algorithm>
#include <limits>
#include <optional>

#include "format/AnalysisError.h"
#include "format/FileReader.h"
#include "format/OpenCancelled.h"
#include "format/WdbLayout.h"
#include "log/BlockTrace.h"
#include "text/TextFormat.h"
#include "text/Translate.h"

namespace vorlex {

namespace {

// The spaced hex text of `count` bytes read with GetByte from `offset` on.
std::u16string SpacedHeaderBytes(const ByteImage& data, std::uint32_t offset, std::uint32_t count) {
  std::string hex;
  for (std::uint32_t i = 0; i < count; ++i) hex += HexNumber(GetByte(data, offset + i), 2);
  return Widen(AddSpaces(hex));
}

std::u16string Hex(std::uint64_t value, int digits) {
  return Widen(HexNumber(value, digits));
}

std::u16string Decimal(std::int64_t value) {
  return Widen(std::to_string(value));
}

// Points the analysis at an Open's progress for as long as it lives.
class ProgressScope {
 public:
  ProgressScope(AnalysisProgress*& slot, AnalysisProgress* progress) : slot_(slot) {
    slot_ = progress;
  }
  ~ProgressScope() { slot_ = nullptr; }
  ProgressScope(const ProgressScope&) = delete;
  ProgressScope& operator=(const ProgressScope&) = delete;

 private:
  AnalysisProgress*& slot_;
};

// A read that needs more bytes than remain after its offset.
std::u16string ShortFileDetails(const std::u16string& where, const std::u16string& at,
                                std::uint32_t needs, std::uint32_t remaining) {
  if (remaining == 1)
    return Fill(N_("%1 at offset 0x%2: needs %3 bytes, the file ends after 1 byte"),
                {where, at, Decimal(needs)});
  return Fill(N_("%1 at offset 0x%2: needs %3 bytes, the file ends after %4 bytes"),
              {where, at, Decimal(needs), Decimal(remaining)});
}

// The reason of a failure in the details line, in the user's language: a range error's message
// is the platform's and stays as it is in the message box.
std::u16string ReasonOf(const AnalysisError& error) {
  if (dynamic_cast<const RangeError*>(&error))
    return Translate(N_("a read or a value went outside its bounds"));
  return Utf8ToUtf16(error.what());
}

}  // namespace

Analysis::Analysis(AnalysisOutputs& outputs)
    : out_(outputs), fileData_(std::make_shared<const ByteImage>()) {}

void Analysis::ResetOutputs() {
  out_.ClearRows();
  rowCounter_ = 1;
  out_.ClearLog();
  // Nothing of the previous file stays on screen as if it belonged to this one.
  out_.SetInfo({});
  symbols_.clear();
  out_.SetSymbols({});
  out_.SetUnknown1Bytes({});
  out_.SetUnknown2Bytes({});
  map_.Clear();
  place_ = {};
}

void Analysis::Open(const std::filesystem::path& fileName, AnalysisProgress* progress) {
  const ProgressScope reporting(progress_, progress);
  ResetOutputs();
  fileData_ = std::make_shared<const ByteImage>();  // a failed read leaves no image
  try {
    fileData_ = std::make_shared<const ByteImage>(ReadFileBytes(fileName, progress));
  } catch (const AnalysisError& e) {
    // The file changed while it was read: the details say what was seen.
    if (!e.Details().empty()) map_.SetStop(0, 0, 0, e.Details());
    throw;
  } catch (const OpenCancelled&) {
    LeaveCancelled();
    throw;
  }
  ParseHeaderAndRecordStop();
}

void Analysis::LeaveCancelled() {
  ResetOutputs();
  // The rows' source holds the image too: both go, so a cancelled Open keeps none of its bytes.
  rowSource_.reset();
  fileData_ = std::make_shared<const ByteImage>();
  out_.SetInfo(Translate(N_("The Open was cancelled.")));
}

void Analysis::ReportScan(std::int32_t blocks, std::uint64_t offset) {
  if (progress_ && !progress_->Scanned(blocks, offset, fileData_->size())) throw OpenCancelled();
}

std::uint64_t Analysis::BlockLimit(std::int32_t blockNumber, std::int32_t blocksBase) const {
  if (blockNumber >= kBlockCount) return fileData_->size();
  const std::int64_t next = static_cast<std::int64_t>(blocksBase) + blockOffsets_[blockNumber];
  return static_cast<std::uint64_t>(
      std::clamp<std::int64_t>(next, 0, static_cast<std::int64_t>(fileData_->size())));
}

void Analysis::OpenImage(ByteImage image) {
  ResetOutputs();
  fileData_ = std::make_shared<const ByteImage>(std::move(image));
  ParseHeaderAndRecordStop();
}

void Analysis::ParseHeaderAndRecordStop() {
  try {
    ParseHeader();
  } catch (const AnalysisError& e) {
    RecordStop(e);
    throw;
  } catch (const OpenCancelled&) {
    LeaveCancelled();
    throw;
  }
}

// The stop span lies where the failing read or record lies, never past the file's end; its
// details line names the place and the reason in words.
void Analysis::RecordStop(const AnalysisError& error) {
  const ByteImage& data = *fileData_;
  const auto size = static_cast<std::uint32_t>(data.size());
  const Place& p = place_;
  std::u16string where;
  if (p.step == Step::kHeaderField || p.step == Step::kSymbols)
    where = Translate(p.field);
  else if (p.record > 0)
    where = Fill(N_("Block %1, record %2"), {Decimal(p.block), Decimal(p.record)});
  else
    where = Fill(N_("Block %1"), {Decimal(p.block)});
  const std::u16string at = Hex(p.offset, 8);
  const std::uint32_t remaining = size > p.offset ? size - p.offset : 0;
  std::uint32_t offset = p.offset;
  std::u16string details;
  switch (p.step) {
    case Step::kSymbols:
      // The symbol whose second byte is missing.
      offset = p.offset + (size > p.offset ? (size - p.offset) / kWordLength * kWordLength : 0);
      [[fallthrough]];
    case Step::kHeaderField:
      details = ShortFileDetails(where, at, p.needs, remaining);
      break;
    case Step::kBlockStart:
      if (p.offset < size && dynamic_cast<const InvalidBlockStart*>(&error)) {
        details = Fill(N_("%1 at offset 0x%2: start byte 0x%3 is neither 0xC0 nor 0xA0"),
                       {where, at, Hex(data[p.offset], 2)});
        break;
      }
      details = ShortFileDetails(where, at, p.needs, remaining);
      break;
    case Step::kExtent:
      details = Fill(N_("%1 at offset 0x%2: the next block's offset 0x%3 is smaller than this "
                        "block's offset 0x%4"),
                     {where, at, Hex(blockOffsets_[static_cast<std::size_t>(p.block)], 4),
                      Hex(blockOffsets_[static_cast<std::size_t>(p.block - 1)], 4)});
      break;
    case Step::kBody:
      // The body runs past the file's end: the failing read is the first byte beyond it.
      offset = size;
      details = ShortFileDetails(where, at, p.needs, remaining);
      break;
    case Step::kRecord:
      if (p.offset < size) {
        try {
          RecordDataLength(data[p.offset]);
        } catch (const RangeError&) {
          details = Fill(N_("%1 at offset 0x%2: the record header byte 0x%3 gives no data length"),
                         {where, at, Hex(data[p.offset], 2)});
          break;
        }
      }
      [[fallthrough]];
    case Step::kOther:
      details = Fill(N_("%1 at offset 0x%2: %3"), {where, at, ReasonOf(error)});
      break;
  }
  map_.SetStop(std::min(offset, size), p.block, p.record, std::move(details));
}

void Analysis::Log(std::u16string line) {
  FlushDecodeErrors();
  out_.AppendLogLine(std::move(line));
}

void Analysis::LogDecodeError() {
  ++pendingDecodeErrors_;
}

void Analysis::FlushDecodeErrors() {
  if (pendingDecodeErrors_ == 0) return;
  out_.AppendLogBatch(std::make_shared<RepeatedLogLine>(decodeErrorLine_, pendingDecodeErrors_));
  pendingDecodeErrors_ = 0;
}

std::int32_t Analysis::NextRowNumber() {
  if (rowCounter_ == std::numeric_limits<std::int32_t>::max()) throw RangeError();
  return rowCounter_++;
}

void Analysis::ParseHeader() {
  const ByteImage& data = *fileData_;
  place_ = {Step::kHeaderField, N_("Symbol count"), kSymbolCountOffset, kWordLength, 0, 0};
  symbolCount_ = GetWord(data, kSymbolCountOffset);
  map_.AddHeaderSpan(SpanKind::kSymbolCount, kSymbolCountOffset, kWordLength);
  Log(Translate(N_("Symbols count: ")) + Widen(std::to_string(symbolCount_)));
  const std::u16string activeCount = Widen(std::to_string(GetWord(data, kActiveCountOffset)));
  map_.AddHeaderSpan(SpanKind::kActiveCount, kActiveCountOffset, kWordLength);
  Log(Translate(N_("Active words count: ")) + activeCount);
  const std::u16string unknownCount = Widen(std::to_string(GetWord(data, kUnknownCountOffset)));
  map_.AddHeaderSpan(SpanKind::kUnknownCount, kUnknownCountOffset, kWordLength);
  Log(Translate(N_("Unknown words count: ")) + unknownCount);
  out_.SetInfo(Translate(N_("Active words count: ")) + activeCount + u"; " +
               Translate(N_("Unknown words count: ")) + unknownCount);
  symbols_.clear();
  out_.SetSymbols({});
  out_.SetUnknown1Bytes(SpacedHeaderBytes(data, kUnknown1Offset, kUnknown1Length));
  map_.AddHeaderSpan(SpanKind::kUnknown1, kUnknown1Offset, kUnknown1Length);
  out_.SetUnknown2Bytes(SpacedHeaderBytes(data, kUnknown2Offset, kUnknown2Length));
  map_.AddHeaderSpan(SpanKind::kUnknown2, kUnknown2Offset, kUnknown2Length);

  // The count comes from the file: reserve no more symbols than the image really holds.
  std::u16string symbols;
  const std::size_t symbolsInImage =
      data.size() > kSymbolsOffset ? (data.size() - kSymbolsOffset) / kWordLength : 0;
  symbols.reserve(std::min<std::size_t>(static_cast<std::size_t>(symbolCount_), symbolsInImage));
  const std::uint32_t symbolBytes = kWordLength * static_cast<std::uint32_t>(symbolCount_);
  place_ = {Step::kSymbols, N_("Symbols"), kSymbolsOffset, symbolBytes, 0, 0};
  for (std::uint32_t j = 0; j < symbolBytes; j += kWordLength)
    symbols.push_back(GetWideChar(data, kSymbolsOffset + j));
  if (symbolBytes > 0) map_.AddHeaderSpan(SpanKind::kSymbols, kSymbolsOffset, symbolBytes);
  symbols_ = std::move(symbols);
  out_.SetSymbols(symbols_);
  Log(Translate(N_("Symbols: ")) + symbols_);

  std::string offsets;
  for (int k = 0; k < kBlockCount; ++k) {
    blockOffsets_[k] = GetWord(data, kBlockOffsetsOffset + kWordLength * k);
    offsets += (k == 0 ? "$" : " $") + HexNumber(blockOffsets_[k], 4);
  }
  map_.AddHeaderSpan(SpanKind::kBlockOffsets, kBlockOffsetsOffset, kBlockCount * kWordLength);
  Log(Translate(N_("Block offsets: ")) + Widen(offsets));

  std::int32_t blocksBase;
  if (GetByte(data, kFormatOffset) != kSupportedFormat) {
    unsupportedFormat_ = true;
    map_.AddHeaderSpan(SpanKind::kFormat, kFormatOffset, kFormatLength);
    Log(Translate(N_("Warning! Unsupported format!")));
    blocksBase = static_cast<std::int32_t>(BlocksBase(false, 0));
  } else {
    unsupportedFormat_ = false;
    map_.AddHeaderSpan(SpanKind::kSymbolBases, kSymbolBasesOffset, kSymbolBaseCount);
    std::string hexBases, decimalBases;
    for (int i = 0; i < kSymbolBaseCount; ++i) {
      symbolBases_[i] = GetByte(data, kSymbolBasesOffset + i);
      hexBases += " $" + HexNumber(symbolBases_[i], 2);
      decimalBases += " " + std::to_string(symbolBases_[i]);
    }
    Log(Translate(N_("Symbol bases: ")) + Widen(hexBases));
    Log(Translate(N_("Symbol bases: ")) + Widen(decimalBases));
    blocksBase =
        static_cast<std::int32_t>(BlocksBase(true, static_cast<std::uint32_t>(symbolCount_)));
  }
  Log(Translate(N_("Blocks base: ")) + u"$" + Widen(HexNumber(blocksBase, 2)));

  rowSource_ = std::make_shared<RowSource>(fileData_, symbols_, symbolBases_,
                                           Translate(N_("------- Block ")));
  for (std::int32_t k = 1; k <= kBlockCount; ++k) {
    ParseBlock(k, blocksBase);
    ReportScan(k, BlockLimit(k, blocksBase));
  }
}

void Analysis::ParseBlock(std::int32_t blockNumber, std::int32_t blocksBase) {
  if (blockNumber < 1 || blockNumber > kBlockCount) throw RangeError();
  if (!rowSource_) throw RangeError();  // no header has been read
  const ByteImage& data = *fileData_;
  const std::uint32_t start =
      static_cast<std::uint32_t>(blocksBase + blockOffsets_[blockNumber - 1]);
  place_ = {Step::kBlockStart, nullptr, start, 1, blockNumber, 0};
  const std::uint8_t startByte = GetByte(data, start);
  if (startByte != kBlockStartByte && startByte != kOtherBlockStartByte) throw InvalidBlockStart();
  map_.AddBlockStart(blockNumber, start);
  place_.step = Step::kExtent;

  std::uint32_t extent;
  if (blockNumber < kBlockCount) {
    const std::int32_t difference = static_cast<std::int32_t>(blockOffsets_[blockNumber]) -
                                    static_cast<std::int32_t>(blockOffsets_[blockNumber - 1]);
    if (difference < 0) throw RangeError();
    extent = static_cast<std::uint32_t>(difference);
  } else {
    // The image's length is below 2^31, so this difference cannot overflow.
    extent = static_cast<std::uint32_t>(static_cast<std::int32_t>(data.size()) - 1 -
                                        static_cast<std::int32_t>(start));
  }

  // Every byte is read before it is tested, the one at the end position included.
  place_.step = Step::kBody;
  place_.needs = std::max<std::uint32_t>(extent, 1) + 1;
  std::uint32_t i = 1;
  std::uint8_t byte = GetByte(data, start + i);
  while (i < extent && byte != kBodyEndByte) {
    ++i;
    byte = GetByte(data, start + i);
  }
  place_.step = Step::kOther;
  if (i < extent) map_.AddBodyEnd(blockNumber, start + i);  // an end byte ended the body
  map_.SetBlockEnd(blockNumber, i < extent ? start + i + 1 : start + i);
  const std::uint32_t bodyStart = start + 1;
  const std::uint32_t bodyEnd = start + i;
  if (bodyEnd == bodyStart) return;

  decodeErrorLine_ = Translate(N_("Decode error - char index is invalid, skipping char"));
  const auto records = std::make_shared<BlockRecords>(blockNumber, start, bodyStart, bodyEnd);
  auto trace =
      std::make_shared<BlockTrace>(fileData_, records,
                                   Translate(N_("Block ")) + Widen(std::to_string(blockNumber)) +
                                       Translate(N_(" offset: ")) + Widen(HexNumber(start, 8)),
                                   u"  " + Translate(N_(" word: ")), Translate(N_("  left: ")));
  // On success and on failure alike, the block's rows so far, the decode-error lines and then
  // the trace reach the outputs, and the map learns which rows hold the block's records (they
  // follow its header row).
  std::optional<BlockRows> rows;
  const auto handOver = [&] {
    if (rows) {
      map_.SetRecordRows(blockNumber, static_cast<std::uint32_t>(rows->firstNumber),
                         static_cast<std::uint32_t>(rows->records));
      out_.AddBlockRows(std::move(*rows));
    }
    FlushDecodeErrors();
    out_.AppendLogBatch(std::move(trace));
  };
  try {
    rows = BlockRows{rowSource_, records, NextRowNumber(), 0};
    // Rows are numbered from 1 in the order they are added: row k is at store index k - 1.
    map_.SetBlockHeaderRow(blockNumber, static_cast<std::uint32_t>(rows->firstNumber - 1));
    if (!unsupportedFormat_) ScanRecords(*records, *rows);
  } catch (...) {
    handOver();
    throw;
  }
  handOver();
}

namespace {

// The data length of each first header byte, or kNoLength where the length rule fails.
constexpr std::uint32_t kNoLength = UINT32_MAX;
const std::array<std::uint32_t, 256>& DataLengths() {
  static const std::array<std::uint32_t, 256> lengths = [] {
    std::array<std::uint32_t, 256> table{};
    for (int first = 0; first < 256; ++first) {
      try {
        table[first] = RecordDataLength(static_cast<std::uint8_t>(first));
      } catch (const RangeError&) {
        table[first] = kNoLength;
      }
    }
    return table;
  }();
  return lengths;
}

// Bodies longer than this count their records before the scan.
constexpr std::uint32_t kCountedBodyBytes = 1 << 20;

// How many records the split of [pos, end) meets, the one whose header byte has no data length
// included: the size of the block's index.
std::size_t CountRecords(const ByteImage& data, std::uint32_t pos, std::uint32_t end) {
  const std::array<std::uint32_t, 256>& lengths = DataLengths();
  std::size_t count = 0;
  while (pos < end) {
    ++count;
    const std::uint32_t length = lengths[data[pos]];
    if (length == kNoLength) break;
    const std::uint32_t dataStart = std::min(pos + kRecordHeaderSize, end);
    pos = std::min(dataStart + length, end);
  }
  return count;
}

}  // namespace

// Splits the block body into word records: a three-byte header and the data length that the
// length rule gives; a truncated last record takes what is left.
void Analysis::ScanRecords(BlockRecords& records, BlockRows& rows) {
  const ByteImage& data = *fileData_;
  const std::int32_t blockNumber = records.Block();
  const std::uint32_t bodyEnd = records.BodyEnd();
  // One more for where a failing scan stops. A record takes at least three bytes but for a
  // truncated last one: a small body reserves for that many, a large one counts its records
  // first so that its index takes no more room than it needs.
  const std::uint32_t bodyBytes = bodyEnd - records.BodyStart();
  records.Reserve(bodyBytes <= kCountedBodyBytes
                      ? bodyBytes / kRecordHeaderSize + 2
                      : CountRecords(data, records.BodyStart(), bodyEnd) + 1);
  const std::array<std::uint32_t, 256>& lengths = DataLengths();
  std::int32_t recordNumber = 0;
  std::uint32_t scanned = records.BodyStart();  // the end of the last record in the index
  std::uint32_t pos = scanned;
  // A large body reports now and then how far its scan is, and the rows it has so far.
  std::uint32_t nextReport = pos + AnalysisProgress::kScanReportBytes;
  try {
    while (pos < bodyEnd) {
      ++recordNumber;
      const std::uint8_t first = data[pos];
      const std::uint32_t length = lengths[first];
      if (length == kNoLength) throw RangeError();
      const std::uint32_t dataStart = std::min(pos + kRecordHeaderSize, bodyEnd);
      const std::uint32_t recordEnd = std::min(dataStart + length, bodyEnd);
      records.Add(pos);
      scanned = recordEnd;
      DecodeWord(std::span<const std::uint8_t>(data.data() + dataStart, recordEnd - dataStart),
                 XNibble(first));
      ++rows.records;
      pos = recordEnd;
      if (pos >= nextReport) {
        ReportScannedRows(rows);
        ReportScan(blockNumber - 1, pos);
        nextReport = pos + AnalysisProgress::kScanReportBytes;
      }
    }
  } catch (...) {
    // Only a failure needs to know which record it was.
    place_ = {Step::kRecord, nullptr, pos, 0, blockNumber, recordNumber};
    // The records after the failure are not in the index: the last one ends where it ended.
    if (scanned < bodyEnd) records.EndAt(scanned);
    throw;
  }
}

// The rows so far but the last, whose record's end the index learns only when the next record
// starts (or the scan ends).
void Analysis::ReportScannedRows(const BlockRows& rows) {
  BlockRows scanned = rows;
  --scanned.records;
  out_.RowsScanned(scanned);
}

void Analysis::DecodeWord(std::span<const std::uint8_t> data, std::uint8_t xNibble) {
  if (!unsupportedFormat_ && DecodesWord(xNibble))
    rowSource_->Check(data, [this] { LogDecodeError(); });
  NextRowNumber();
}

}  // namespace vorlex
