#pragma once
// The CodeWeights of the last way of decoding asked for, made again only when it changes: the
// blocks of a list nearly always share one. Each thread that keys words holds its own.

#include <optional>
#include <string_view>

#include "rows/CodeWeights.h"
#include "rows/RowSource.h"
#include "rows/SymbolWeights.h"

namespace vorlex {

class LastCodeWeights {
 public:
  const CodeWeights& Of(const SymbolWeights& weights, const RowSource::CodeIndexes& indexes,
                        std::u16string_view symbols) {
    if (of_ != &indexes) {
      made_.emplace(weights, indexes, symbols);
      of_ = &indexes;
    }
    return *made_;
  }

 private:
  const RowSource::CodeIndexes* of_ = nullptr;
  std::optional<CodeWeights> made_;
};

}  // namespace vorlex
