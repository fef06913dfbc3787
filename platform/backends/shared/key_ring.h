// The keyboard buffer of the backends: bytes in the order the keys came,
// 256 of them, as the PC BIOS keeps them.
#pragma once
#include <cstdint>
#include <string>

namespace kt {

class KeyRing {
 public:
  static constexpr int kSize = 256;

  // A full buffer swallows the whole key, as the BIOS does.
  void push(const std::string& bytes) {
    if (bytes.empty() || count_ + static_cast<int>(bytes.size()) > kSize) return;
    for (const char c : bytes) {
      bytes_[(head_ + count_) % kSize] = static_cast<uint8_t>(c);
      ++count_;
    }
  }
  // The oldest byte; only when size() > 0.
  uint8_t pop() {
    const uint8_t b = bytes_[head_];
    head_ = (head_ + 1) % kSize;
    --count_;
    return b;
  }
  int size() const { return count_; }
  void clear() { head_ = count_ = 0; }

 private:
  uint8_t bytes_[kSize] = {};
  int head_ = 0, count_ = 0;
};

}  // namespace kt
