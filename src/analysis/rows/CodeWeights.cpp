#include "rows/CodeWeights.h"

namespace vorlex {

CodeWeights::CodeWeights(const SymbolWeights& weights, const RowSource::CodeIndexes& indexes,
                         std::u16string_view symbols)
    : terminator_(weights.Terminator()) {
  for (std::size_t code = 0; code < codes_.size(); ++code) {
    const std::uint16_t index = indexes[code];
    Code& at = codes_[code];
    if (index == RowSource::kRefusedIndex) continue;
    at.kind = Kind::kByIndexes;
    if (index == 0 || index > symbols.size() || symbols[index - 1] == kMarker) continue;
    const auto primary = weights.PackedPrimaries(index);
    const auto secondary = weights.PackedSecondaries(index);
    if (!primary || !secondary) continue;
    at = {primary->value, secondary->value, static_cast<std::uint8_t>(primary->bits),
          static_cast<std::uint8_t>(secondary->bits), Kind::kSymbol};
  }
}

namespace {

// Units packed one after the other into `capacity` bits; those that do not fit cut the key.
class Packer {
 public:
  explicit Packer(int capacity) : room_(capacity) {}
  // False once the bits are full.
  bool Add(std::uint32_t value, int bits) {
    if (bits <= room_) {
      held_ = held_ << bits | value;
      room_ -= bits;
      return true;
    }
    if (room_ > 0) held_ = held_ << room_ | value >> (bits - room_);
    room_ = 0;
    cut_ = true;
    return false;
  }
  std::uint64_t Held() const { return room_ == 64 ? 0 : held_ << room_; }
  bool Cut() const { return cut_; }

 private:
  std::uint64_t held_ = 0;
  int room_;
  bool cut_ = false;
};

}  // namespace

CodeWeights::Key CodeWeights::KeyOf(std::span<const std::uint8_t> data, int capacity) const {
  Packer packer(capacity);
  bool symbols = false;
  bool byIndexes = false;
  const bool primariesFit = RowSource::VisitPositionCodes(data, [&](unsigned code) {
    const Code& at = codes_[code];
    byIndexes = at.kind == Kind::kByIndexes;
    symbols |= at.kind == Kind::kSymbol;
    return !byIndexes && packer.Add(at.primary, at.primaryBits);
  });
  if (byIndexes) return {Word::kByIndexes};
  if (primariesFit && packer.Add(terminator_.value, static_cast<int>(terminator_.bits)))
    RowSource::VisitPositionCodes(data, [&](unsigned code) {
      const Code& at = codes_[code];
      return packer.Add(at.secondary, at.secondaryBits);
    });
  return {symbols ? Word::kSymbols : Word::kEmpty, packer.Held(), packer.Cut()};
}

}  // namespace vorlex
