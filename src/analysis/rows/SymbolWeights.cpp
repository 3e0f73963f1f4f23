/*
 * Turns the collation elements of a small set of symbols into dense ranks, one table per level, so
 * that a word's key is put together from table entries alone. Prepare first has the collator
 * confirm that symbols do not affect each other, then gathers their weights, orders and ranks
 * them, and stores each symbol's ranks one after the other. Packing comes last, since it needs the
 * complete ranks and the final bit widths. Whatever cannot be proved on the way gives null instead
 * of an approximate order.
 */
#include "rows/SymbolWeights.h"

#include <algorithm>
#include <bit>
#include <map>
#include <optional>

namespace vorlex {

namespace {

using Elements = std::vector<TextCollator::Element>;

// The rank of each weight from 2 in the order given, or nothing when there are too many.
template <typename Weight>
std::optional<std::map<Weight, std::uint16_t>> Ranks(const std::vector<Weight>& ordered) {
  // The highest rank is size + 1 and has to fit in 16 bits. Ranks start at 2 because 1 is the
  // terminator, which must sort below every weight.
  if (ordered.size() + 1 > UINT16_MAX) return std::nullopt;
  std::map<Weight, std::uint16_t> ranks;
  for (std::size_t k = 0; k < ordered.size(); ++k)
    ranks[ordered[k]] = static_cast<std::uint16_t>(k + 2);
  return ranks;
}

// The primaries of a symbol's elements that are not zero.
std::vector<std::uint32_t> PrimariesOf(const Elements& elements) {
  // Duplicates stay in: a symbol that expands to the same primary twice has two entries and so
  // cannot serve as a witness below.
  std::vector<std::uint32_t> primaries;
  for (const TextCollator::Element& element : elements)
    if (element.primary != 0) primaries.push_back(element.primary);
  return primaries;
}

// The distinct non-zero primaries in the collator's order. Without reordering that is the
// order of their values; with it, each primary needs a symbol whose only primary it is, and the
// primaries take the order the collator gives those symbols, which must all differ.
std::optional<std::vector<std::uint32_t>> OrderedPrimaries(std::u16string_view symbols,
                                                           const std::vector<Elements>& elements,
                                                           const TextCollator& collator) {
  std::map<std::uint32_t, std::optional<char16_t>> witness;
  for (std::size_t i = 0; i < symbols.size(); ++i) {
    const std::vector<std::uint32_t> primaries = PrimariesOf(elements[i]);
    // Makes an empty entry for a primary seen for the first time and leaves a witness already
    // found as it is.
    for (const std::uint32_t primary : primaries) witness[primary];
    if (primaries.size() == 1) witness[primaries.front()] = symbols[i];
  }
  std::vector<std::uint32_t> ordered;
  // The map iterates by rising key, so this is already the order by value.
  for (const auto& [primary, symbol] : witness) ordered.push_back(primary);
  if (!collator.ReordersPrimaries()) return ordered;
  // A primary found only inside expansions has no symbol to compare it by, so its place cannot be
  // determined.
  for (const auto& [primary, symbol] : witness)
    if (!symbol) return std::nullopt;
  const auto compare = [&](std::uint32_t a, std::uint32_t b) {
    return collator.Compare(std::u16string_view(&*witness[a], 1),
                            std::u16string_view(&*witness[b], 1));
  };
  std::sort(ordered.begin(), ordered.end(),
            [&](std::uint32_t a, std::uint32_t b) { return compare(a, b) < 0; });
  // Two primaries whose symbols compare equal would still get different ranks, so neighbours must
  // be strictly rising.
  for (std::size_t k = 1; k < ordered.size(); ++k)
    if (compare(ordered[k - 1], ordered[k]) >= 0) return std::nullopt;
  return ordered;
}

}  // namespace

std::unique_ptr<const SymbolWeights> SymbolWeights::Prepare(std::u16string_view symbols,
                                                            const TextCollator& collator) {
  if (!collator.CollatesCharacterByCharacter(symbols)) return nullptr;
  std::vector<Elements> elements;
  std::vector<std::uint16_t> secondaries;
  for (const char16_t symbol : symbols) {
    elements.push_back(collator.Elements(symbol));
    for (const TextCollator::Element& element : elements.back())
      if (element.secondary != 0) secondaries.push_back(element.secondary);
  }
  // Secondaries are ranked by value alone; only primaries are subject to reordering.
  std::sort(secondaries.begin(), secondaries.end());
  secondaries.erase(std::unique(secondaries.begin(), secondaries.end()), secondaries.end());
  const std::optional<std::vector<std::uint32_t>> primaries =
      OrderedPrimaries(symbols, elements, collator);
  if (!primaries) return nullptr;
  const auto primaryRanks = Ranks(*primaries);
  const auto secondaryRanks = Ranks(secondaries);
  if (!primaryRanks || !secondaryRanks) return nullptr;

  auto weights = std::unique_ptr<SymbolWeights>(new SymbolWeights);
  // `first` already holds a 0, so each push is the end of one symbol's range and the start of the
  // next. A symbol without weights at a level gets an empty range.
  for (const Elements& symbol : elements) {
    for (const TextCollator::Element& element : symbol) {
      if (element.primary != 0)
        weights->primaries_.ranks.push_back(primaryRanks->at(element.primary));
      if (element.secondary != 0)
        weights->secondaries_.ranks.push_back(secondaryRanks->at(element.secondary));
    }
    weights->primaries_.first.push_back(
        static_cast<std::uint32_t>(weights->primaries_.ranks.size()));
    weights->secondaries_.first.push_back(
        static_cast<std::uint32_t>(weights->secondaries_.ranks.size()));
  }
  // Wide enough for the highest rank, size + 1: 30 primaries reach rank 31 and take 5 bits, 31
  // reach rank 32 and take 6. With no weights, 1 bit remains, enough for the terminator.
  weights->primaryBits_ = static_cast<unsigned>(std::bit_width(primaries->size() + 1));
  weights->secondaryBits_ = static_cast<unsigned>(std::bit_width(secondaries.size() + 1));
  weights->primaries_.Pack(weights->primaryBits_);
  weights->secondaries_.Pack(weights->secondaryBits_);
  return weights;
}

// Joins each symbol's ranks with the first in the highest bits: ranks 3 and 7 at 5 bits give 3 <<
// 5 | 7 = 103 in 10 bits. Where they exceed 32 bits the entry keeps 0 bits, and its non-empty
// range tells it from a symbol without ranks.
void SymbolWeights::Level::Pack(unsigned bits) {
  packed.assign(first.size() - 1, {});
  for (std::size_t index = 1; index < first.size(); ++index) {
    const std::span<const std::uint16_t> symbol = Of(index);
    if (symbol.size() * bits > 32) continue;
    for (const std::uint16_t rank : symbol)
      packed[index - 1] = {packed[index - 1].value << bits | rank, packed[index - 1].bits + bits};
  }
}

void SymbolWeights::AppendKey(std::span<const std::uint16_t> indexes,
                              std::vector<std::uint8_t>& out) const {
  // Two keys stay aligned although the levels may differ in width: up to their first difference
  // they are in the same level, as the terminator equals no rank. Rank 300 at 9 bits becomes the
  // bytes 1 and 44.
  ForEachUnit(indexes, [&out](std::uint16_t unit, unsigned bits) {
    if (bits > 8) out.push_back(static_cast<std::uint8_t>(unit >> 8));
    out.push_back(static_cast<std::uint8_t>(unit));
    return true;
  });
}

}  // namespace vorlex
