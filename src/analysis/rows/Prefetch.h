#pragma once
// A hint to the processor that memory will be read soon. Reading rows in a sorted order jumps
// all over the byte image and the record index; asking for a row's memory a few rows ahead lets
// those reads overlap instead of waiting for each one in turn.

#if defined(_MSC_VER) && (defined(_M_X64) || defined(_M_IX86))
#include <xmmintrin.h>
#endif

namespace vorlex {

inline void PrefetchMemory(const void* address) {
#if defined(__GNUC__) || defined(__clang__)
  __builtin_prefetch(address);
#elif defined(_MSC_VER) && (defined(_M_X64) || defined(_M_IX86))
  _mm_prefetch(static_cast<const char*>(address), _MM_HINT_T0);
#else
  (void)address;
#endif
}

}  // namespace vorlex
