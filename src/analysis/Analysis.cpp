#include "Analysis.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "AnalysisError.h"
#include "BlockTrace.h"
#include "FileReader.h"
#include "TextFormat.h"
#include "Translate.h"

namespace vorlex {

namespace {

constexpr std::uint32_t kUnknown1Offset = 2;
constexpr std::uint32_t kActiveCountOffset = 8;
constexpr std::uint32_t kUnknownCountOffset = 10;
constexpr std::uint32_t kUnknown2Offset = 12;
constexpr std::uint32_t kBlockOffsetsOffset = 24;
constexpr std::uint32_t kFormatOffset = 44;
constexpr std::uint32_t kSymbolCountOffset = 56;
constexpr std::uint32_t kSymbolsOffset = 58;
constexpr std::uint32_t kRecordHeaderSize = 3;

// The spaced hex text of `count` bytes read with GetByte from `offset` on.
std::u16string SpacedHeaderBytes(const ByteImage& data, std::uint32_t offset, int count) {
  std::string hex;
  for (int i = 0; i < count; ++i) hex += HexNumber(GetByte(data, offset + i), 2);
  return Widen(AddSpaces(hex));
}

// Narrows a length computed in hex digits to an unsigned 16-bit value under a check.
std::uint16_t CheckedDigits(int value) {
  if (value < 0 || value > std::numeric_limits<std::uint16_t>::max()) throw RangeError();
  return static_cast<std::uint16_t>(value);
}

}  // namespace

// The length rule: the number of data bytes that follow a record header whose first byte is
// `first`, worked out in hex digits as the file format defines it.
std::uint32_t RecordDataLength(std::uint8_t first) {
  const int x = first >> 4;
  const int len = first & 0x0F;
  std::uint16_t digits;
  if (x <= 7) {
    digits = CheckedDigits(32 * x + 2 * (len + 1));
  } else if (x <= 11) {
    // (len + 1) / 2 + 0.3 always ends in .3 or .8, so rounding never meets a halfway case.
    const int a = len + 1 <= 1 ? 3 : static_cast<int>(std::lround((len + 1) / 2.0 + 0.3)) + 2;
    digits = CheckedDigits(16 * (x - 8) + 2 * a);
  } else {
    digits = CheckedDigits(2 * (len - 2));
  }
  return digits / 2u;
}

Analysis::Analysis(AnalysisOutputs& outputs)
    : out_(outputs), fileData_(std::make_shared<const ByteImage>()) {}

void Analysis::ResetOutputs() {
  out_.ClearRows();
  rowCounter_ = 1;
  out_.ClearHex();
  out_.ClearLog();
  // Nothing of the previous file stays on screen as if it belonged to this one.
  out_.SetInfo({});
  out_.SetSymbols({});
  out_.SetUnknown1Bytes({});
  out_.SetUnknown2Bytes({});
}

void Analysis::Open(const std::filesystem::path& fileName) {
  ResetOutputs();
  try {
    fileData_ = std::make_shared<const ByteImage>(ReadFileBytes(fileName));
  } catch (...) {
    fileData_ = std::make_shared<const ByteImage>();
    throw;
  }
  ParseHeader();
}

void Analysis::OpenImage(ByteImage image) {
  ResetOutputs();
  fileData_ = std::make_shared<const ByteImage>(std::move(image));
  ParseHeader();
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
  symbolCount_ = GetWord(data, kSymbolCountOffset);
  Log(Translate(N_("Symbols count: ")) + Widen(std::to_string(symbolCount_)));
  const std::u16string activeCount = Widen(std::to_string(GetWord(data, kActiveCountOffset)));
  Log(Translate(N_("Active words count: ")) + activeCount);
  const std::u16string unknownCount = Widen(std::to_string(GetWord(data, kUnknownCountOffset)));
  Log(Translate(N_("Unknown words count: ")) + unknownCount);
  out_.SetInfo(Translate(N_("Active words count: ")) + activeCount + u"; " +
               Translate(N_("Unknown words count: ")) + unknownCount);
  out_.SetSymbols({});
  out_.SetUnknown1Bytes(SpacedHeaderBytes(data, kUnknown1Offset, 6));
  out_.SetUnknown2Bytes(SpacedHeaderBytes(data, kUnknown2Offset, 12));

  // The count comes from the file: reserve no more symbols than the image really holds.
  std::u16string symbols;
  const std::size_t symbolsInImage =
      data.size() > kSymbolsOffset ? (data.size() - kSymbolsOffset) / 2 : 0;
  symbols.reserve(std::min<std::size_t>(static_cast<std::size_t>(symbolCount_), symbolsInImage));
  for (std::uint32_t j = 0; j < 2u * static_cast<std::uint32_t>(symbolCount_); j += 2)
    symbols.push_back(GetWideChar(data, kSymbolsOffset + j));
  out_.SetSymbols(symbols);
  Log(Translate(N_("Symbols: ")) + symbols);

  std::string offsets;
  for (int k = 0; k < 10; ++k) {
    blockOffsets_[k] = GetWord(data, kBlockOffsetsOffset + 2 * k);
    offsets += (k == 0 ? "$" : " $") + HexNumber(blockOffsets_[k], 4);
  }
  Log(Translate(N_("Block offsets: ")) + Widen(offsets));

  std::int32_t blocksBase;
  if (GetByte(data, kFormatOffset) != 0) {
    unsupportedFormat_ = true;
    Log(Translate(N_("Warning! Unsupported format!")));
    blocksBase = kFormatOffset;
  } else {
    unsupportedFormat_ = false;
    std::string hexBases, decimalBases;
    for (int i = 0; i < 12; ++i) {
      symbolBases_[i] = GetByte(data, kFormatOffset + i);
      hexBases += " $" + HexNumber(symbolBases_[i], 2);
      decimalBases += " " + std::to_string(symbolBases_[i]);
    }
    Log(Translate(N_("Symbol bases: ")) + Widen(hexBases));
    Log(Translate(N_("Symbol bases: ")) + Widen(decimalBases));
    blocksBase = static_cast<std::int32_t>(kSymbolsOffset) + 2 * symbolCount_;
  }
  Log(Translate(N_("Blocks base: ")) + u"$" + Widen(HexNumber(blocksBase, 2)));

  // Word decoding reads the symbol text back from the symbols field.
  rowSource_ = std::make_shared<RowSource>(fileData_, out_.Symbols(), symbolBases_,
                                           Translate(N_("------- Block ")));
  for (std::int32_t k = 1; k <= 10; ++k) ParseBlock(k, blocksBase);
}

void Analysis::ParseBlock(std::int32_t blockNumber, std::int32_t blocksBase) {
  if (blockNumber < 1 || blockNumber > 10) throw RangeError();
  if (!rowSource_) throw RangeError();  // no header has been read
  const ByteImage& data = *fileData_;
  const std::uint32_t start =
      static_cast<std::uint32_t>(blocksBase + blockOffsets_[blockNumber - 1]);
  const std::uint8_t startByte = GetByte(data, start);
  if (startByte != 0xC0 && startByte != 0xA0) throw InvalidBlockStart();

  std::uint32_t extent;
  if (blockNumber < 10) {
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
  std::uint32_t i = 1;
  std::uint8_t byte = GetByte(data, start + i);
  while (i < extent && byte != 0xFF) {
    ++i;
    byte = GetByte(data, start + i);
  }
  const std::uint32_t bodyStart = start + 1;
  const std::uint32_t bodyEnd = start + i;
  if (bodyEnd == bodyStart) return;

  decodeErrorLine_ = Translate(N_("Decode error - char index is invalid, skipping char"));
  auto trace = std::make_shared<BlockTrace>(
      fileData_,
      Translate(N_("Block ")) + Widen(std::to_string(blockNumber)) + Translate(N_(" offset: ")) +
          Widen(HexNumber(start, 8)),
      u"  " + Translate(N_(" word: ")), Translate(N_("  left: ")), bodyStart, bodyEnd);
  // On success and on failure alike, the decode-error lines and then the trace reach the log.
  try {
    WordRow header{};
    header.number = NextRowNumber();
    header.recordNumber = 0;
    header.start = start;
    header.end = start + 1;
    header.block = static_cast<std::uint8_t>(blockNumber);
    header.blockHeader = true;
    out_.AddRow(rowSource_, header);
    if (!unsupportedFormat_) ScanRecords(*trace, blockNumber);
  } catch (...) {
    FlushDecodeErrors();
    out_.AppendLogBatch(std::move(trace));
    throw;
  }
  FlushDecodeErrors();
  out_.AppendLogBatch(std::move(trace));
}

// Splits the block body into word records: a three-byte header and the data length that the
// length rule gives; a truncated last record takes what is left.
void Analysis::ScanRecords(BlockTrace& trace, std::int32_t blockNumber) {
  const ByteImage& data = *fileData_;
  std::int32_t recordNumber = 0;
  for (std::uint32_t pos = trace.BodyStart(); pos < trace.BodyEnd();) {
    ++recordNumber;
    const std::uint8_t first = data[pos];
    const std::uint32_t length = RecordDataLength(first);
    const std::uint32_t dataStart = std::min(pos + kRecordHeaderSize, trace.BodyEnd());
    const std::uint32_t recordEnd = std::min(dataStart + length, trace.BodyEnd());
    trace.AddRecord(dataStart, recordEnd);
    DecodeWord(std::span<const std::uint8_t>(data.data() + dataStart, recordEnd - dataStart), pos,
               recordEnd, static_cast<std::uint8_t>(first >> 4), recordNumber, blockNumber);
    pos = recordEnd;
  }
}

void Analysis::DecodeWord(std::span<const std::uint8_t> data, std::uint32_t recordStart,
                          std::uint32_t recordEnd, std::uint8_t xNibble, std::int32_t recordNumber,
                          std::int32_t blockNumber) {
  if (!unsupportedFormat_ && (xNibble < 8 || xNibble > 11))
    rowSource_->ForEachSymbol(
        data, [](char16_t) {}, [this] { LogDecodeError(); });
  WordRow row{};
  row.number = NextRowNumber();
  row.recordNumber = recordNumber;
  row.start = recordStart;
  row.end = recordEnd;
  row.block = static_cast<std::uint8_t>(blockNumber);
  row.blockHeader = false;
  out_.AddRow(rowSource_, row);
}

}  // namespace vorlex
