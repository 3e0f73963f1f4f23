#include "writers/PieceText.h"

#include "rows/Prefetch.h"

namespace vorlex {

void PieceText::SortByRowId(std::size_t rowCount, std::span<const std::uint32_t> piece) {
  const std::size_t n = piece.size();
  // About one bucket a row of the piece.
  unsigned shift = 0;
  while ((rowCount >> shift) > n) ++shift;
  buckets_.assign((rowCount >> shift) + 2, 0);
  for (const std::uint32_t id : piece) ++buckets_[(id >> shift) + 1];
  for (std::size_t b = 1; b < buckets_.size(); ++b) buckets_[b] += buckets_[b - 1];
  ids_.resize(n);
  places_.resize(n);
  slots_.resize(n);
  for (std::size_t place = 0; place < n; ++place) {
    const std::uint32_t id = piece[place];
    const std::uint32_t slot = buckets_[id >> shift]++;
    ids_[slot] = id;
    places_[slot] = static_cast<std::uint32_t>(place);
    slots_[place] = slot;
  }
}

void PieceText::WriteTo(Utf8Output& out) const {
  // The texts lie in row id order, all over text_: those a few places ahead are asked for early.
  constexpr std::size_t kAhead = 8;
  const std::string_view text = text_;
  const std::size_t n = slots_.size();
  for (std::size_t place = 0; place < n; ++place) {
    if (place + kAhead < n) {
      const std::uint32_t ahead = slots_[place + kAhead];
      PrefetchMemory(text.data() + begins_[ahead]);
      if (begins_[ahead + 1] > begins_[ahead] + 1)
        PrefetchMemory(text.data() + begins_[ahead + 1] - 1);
    }
    const std::uint32_t slot = slots_[place];
    out.Raw(text.substr(begins_[slot], begins_[slot + 1] - begins_[slot]));
  }
}

}  // namespace vorlex
