#pragma once
// The first units of a sort key packed one after the other into a number of bits: what a 64-bit
// sort entry holds of a key.

#include <cstdint>

namespace vorlex {

class KeyPacker {
 public:
  // capacity: the bits to fill, at most 64.
  explicit KeyPacker(int capacity) : room_(capacity) {}
  // Adds a unit, or several packed into `bits` bits (at most 32); false once the bits are full.
  // A unit that does not fit whole keeps its highest bits that do and cuts the key.
  bool Add(std::uint32_t value, int bits) {
    if (bits <= room_) {
      held_ = held_ << bits | value;
      room_ -= bits;
      return true;
    }
    if (room_ > 0) held_ = held_ << room_ | value >> (bits - room_);
    room_ = 0;
    cut_ = true;
    return false;
  }
  // The units added, aligned to the top of the capacity.
  std::uint64_t Held() const { return room_ == 64 ? 0 : held_ << room_; }
  // Whether some unit did not fit.
  bool Cut() const { return cut_; }

 private:
  std::uint64_t held_ = 0;
  int room_;
  bool cut_ = false;
};

}  // namespace vorlex
