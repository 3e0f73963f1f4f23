// libFuzzer's hooks for the structure-aware mutations: most runs mutate the input as a
// dictionary (WdbMutator), the rest, and every input without structure, as plain bytes through
// libFuzzer's own mutations. A crossover takes records of the second input into the first.
// Only the libFuzzer build links this file.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "WdbMutator.h"

extern "C" std::size_t LLVMFuzzerMutate(std::uint8_t* data, std::size_t size, std::size_t maxSize);

namespace {

// One run in this many goes to libFuzzer's byte mutations.
constexpr unsigned kByteMutationShare = 4;

std::size_t CopyOut(const std::vector<std::uint8_t>& bytes, std::uint8_t* out) {
  std::copy(bytes.begin(), bytes.end(), out);
  return bytes.size();
}

}  // namespace

extern "C" std::size_t LLVMFuzzerCustomMutator(std::uint8_t* data, std::size_t size,
                                               std::size_t maxSize, unsigned int seed) {
  if (seed % kByteMutationShare != 0) {
    vorlex::fuzz::WdbMutator mutator(seed);
    if (const std::optional<std::vector<std::uint8_t>> bytes =
            mutator.Mutate({data, size}, maxSize))
      return CopyOut(*bytes, data);
  }
  return LLVMFuzzerMutate(data, size, maxSize);
}

extern "C" std::size_t LLVMFuzzerCustomCrossOver(const std::uint8_t* data1, std::size_t size1,
                                                 const std::uint8_t* data2, std::size_t size2,
                                                 std::uint8_t* out, std::size_t maxOutSize,
                                                 unsigned int seed) {
  vorlex::fuzz::WdbMutator mutator(seed);
  if (const std::optional<std::vector<std::uint8_t>> bytes =
          mutator.CrossOver({data1, size1}, {data2, size2}, maxOutSize))
    return CopyOut(*bytes, out);
  // Without structure: the first input's head and the second's tail.
  const std::size_t head = std::min(size1, maxOutSize) / 2;
  const std::size_t tail = std::min(size2, maxOutSize - head);
  std::copy(data1, data1 + head, out);
  std::copy(data2 + (size2 - tail), data2 + size2, out + head);
  return head + tail;
}
