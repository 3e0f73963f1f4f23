#pragma once
// Structure-aware mutations of a wdb.t9 image: the changes a fuzzer's byte flips rarely make
// whole, made on a WdbModel and written back. Counts set to telling values, a block's offset
// moved to a record boundary (with a start byte there or not) or into the header, the symbol
// bases shuffled, a record's first byte changed across the length rule's cases, a record
// inserted (from this image or another) or cut, a body's end byte removed or added, blocks
// swapped, the symbol table grown or shrunk.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <random>
#include <span>
#include <vector>

#include "WdbModel.h"

namespace vorlex::fuzz {

class WdbMutator {
 public:
  explicit WdbMutator(unsigned seed) : random_(seed) {}

  // One to three mutations of the image, written back; nothing when the image has no structure
  // to work on, nothing changed or the result would be longer than maxSize.
  std::optional<std::vector<std::uint8_t>> Mutate(std::span<const std::uint8_t> image,
                                                  std::size_t maxSize);
  // One to four records of `donor` inserted at record boundaries of the image.
  std::optional<std::vector<std::uint8_t>> CrossOver(std::span<const std::uint8_t> image,
                                                     std::span<const std::uint8_t> donor,
                                                     std::size_t maxSize);

  // One mutation of the model; false when the model offered nothing for the one chosen.
  bool MutateOnce(WdbModel& model);

 private:
  std::size_t Below(std::size_t bound) {
    return bound == 0 ? 0 : std::uniform_int_distribution<std::size_t>(0, bound - 1)(random_);
  }
  template <typename T>
  std::optional<T> AnyOf(const std::vector<T>& items) {
    if (items.empty()) return std::nullopt;
    return items[Below(items.size())];
  }
  // A place between pieces where a record may stand: before a record or a body end, or right
  // after a block start.
  std::optional<std::size_t> RecordBoundary(const WdbModel& model);

  bool SetCount(WdbModel& model);
  bool MoveBlockToBoundary(WdbModel& model);
  bool MoveBlockIntoHeader(WdbModel& model);
  bool ShuffleBases(WdbModel& model);
  bool ChangeFirstByte(WdbModel& model);
  bool InsertRecord(WdbModel& model, const WdbModel& from);
  bool CutRecord(WdbModel& model);
  bool RemoveBodyEnd(WdbModel& model);
  bool AddBodyEnd(WdbModel& model);
  bool SwapBlocks(WdbModel& model);
  bool GrowSymbols(WdbModel& model);
  bool ShrinkSymbols(WdbModel& model);

  std::minstd_rand random_;
};

}  // namespace vorlex::fuzz
