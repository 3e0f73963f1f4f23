#pragma once
// The fuzz targets' one way to fail: a check of the engine's outputs that does not hold aborts
// the run, so that libFuzzer keeps the input and the replay stops.

#include <cstdio>
#include <cstdlib>

namespace vorlex::fuzz {

inline void Require(bool ok, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "broken promise of the outputs: %s\n", what);
  std::abort();
}

}  // namespace vorlex::fuzz
