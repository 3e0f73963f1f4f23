#pragma once
// A wdb.t9 image as the fuzzer's mutator sees it: the header's bytes with the places of its
// fields, the symbol table, and the blocks' area as a run of pieces (block start bytes, word
// records, body ends and the bytes between them), each block offset tied to the piece it points
// at. The image is read through the engine's own analysis and structure map, and the format's
// numbers come from the engine's one header of them, so nothing of the format is written down
// twice.
//
// Written back without a change, the model gives the image's bytes exactly. After a piece is
// inserted or cut, or the symbol table grows or shrinks, the block offsets of the blocks tied to
// pieces and the symbol count are written anew, so the file stays whole where the change meant
// it to.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "format/Analysis.h"
#include "format/WdbLayout.h"
#include "structure/StructureMap.h"

namespace vorlex::fuzz {

class WdbModel {
 public:
  enum class PieceKind { kBytes, kBlockStart, kRecord, kBodyEnd };
  struct Piece {
    PieceKind kind = PieceKind::kBytes;
    std::vector<std::uint8_t> bytes;
  };
  // A header field where the structure map found it.
  struct Field {
    SpanKind kind;
    std::uint32_t offset;
    std::uint32_t length;
  };

  // Reads an image; nothing when not even the symbol count could be read, or when the header is
  // of the unsupported format (its blocks lie over the header): such inputs have no structure
  // to mutate.
  static std::optional<WdbModel> Parse(std::span<const std::uint8_t> image);

  std::vector<std::uint8_t> Write() const;

  // The field of that kind, when the map listed it.
  std::optional<Field> FieldOf(SpanKind kind) const;
  // Reads or writes a header field (or one of its words: a field of several) as the little-endian
  // number the analysis reads.
  std::uint32_t FieldValue(const Field& field) const;
  void SetFieldValue(const Field& field, std::uint32_t value);
  // The word of the block offsets field that holds block `block`'s offset (1 to kBlockCount).
  std::optional<Field> BlockOffsetField(int block) const;

  // Pieces: inserting or cutting one keeps every block tied to the piece it was tied to (a block
  // tied to a cut piece moves to the piece after it).
  const std::vector<Piece>& Pieces() const { return pieces_; }
  void InsertPiece(std::size_t at, Piece piece);
  void ErasePiece(std::size_t at);
  Piece& PieceAt(std::size_t at) { return pieces_.at(at); }
  // The indexes of the pieces of a kind.
  std::vector<std::size_t> PiecesOf(PieceKind kind) const;

  // Block offsets: a block (1 to 10) tied to a piece (Pieces().size(): the file's end) has its
  // offset written from where that piece lands; an untied block keeps the offset in the header.
  std::optional<std::size_t> Anchor(int block) const { return anchors_.at(block - 1); }
  void TieBlock(int block, std::size_t piece) { anchors_.at(block - 1) = piece; }
  void UntieBlock(int block) { anchors_.at(block - 1).reset(); }

  // The symbol table: its bytes, the width of one symbol (0 when the table was empty) and
  // whether the symbol count is written from the table.
  std::vector<std::uint8_t>& Symbols() { return symbols_; }
  std::size_t SymbolWidth() const { return symbolWidth_; }
  void KeepSymbolCount() { countFromSymbols_ = false; }

 private:
  WdbModel() = default;
  std::uint32_t BlocksBase() const;

  std::vector<std::uint8_t> header_;  // every byte before the symbol table
  std::vector<Field> fields_;
  std::vector<std::uint8_t> symbols_;
  std::size_t symbolWidth_ = 0;
  bool countFromSymbols_ = false;
  std::vector<Piece> pieces_;  // the blocks' area in file order, up to the file's end
  std::array<std::optional<std::size_t>, kBlockCount> anchors_{};
};

}  // namespace vorlex::fuzz
