/*
 * Adds up the counters in 64 bits, giving 0 when empty.
 */
#include "stats/Histogram.h"

#include <numeric>

namespace vorlex {

std::uint64_t Histogram::Total() const {
  return std::accumulate(counts_.begin(), counts_.end(), std::uint64_t{0});
}

}  // namespace vorlex
