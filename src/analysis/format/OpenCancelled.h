#pragma once
// Thrown when an AnalysisProgress report cancels an Open. It is not an AnalysisError: nothing in
// the file failed, so no stop is recorded and no error is shown.

#include <stdexcept>

namespace vorlex {

class OpenCancelled : public std::runtime_error {
 public:
  OpenCancelled() : std::runtime_error("The Open was cancelled") {}
};

}  // namespace vorlex
