#pragma once
// The choices a fuzz run makes beside the file itself (the column clicked, whether the find bar
// filters, which word is looked for, the log edits): taken from the input's last bytes, one
// byte each, so that a mutation of those bytes changes one choice and the fuzzer learns it.
// The last block runs to the file's end, so those bytes are still part of the dictionary.

#include <cstddef>
#include <cstdint>
#include <span>

namespace vorlex::fuzz {

class InputChoices {
 public:
  explicit InputChoices(std::span<const std::uint8_t> input) : input_(input) {}

  // The next byte from the end; 0 once the input is used up.
  std::uint8_t Next() {
    if (taken_ >= input_.size()) return 0;
    ++taken_;
    return input_[input_.size() - taken_];
  }
  // A number below `bound` (bound > 0).
  std::size_t Below(std::size_t bound) {
    const std::size_t wide = (std::size_t{Next()} << 8) | Next();
    return wide % bound;
  }
  bool Flag() { return (Next() & 1) != 0; }

 private:
  std::span<const std::uint8_t> input_;
  std::size_t taken_ = 0;
};

}  // namespace vorlex::fuzz
