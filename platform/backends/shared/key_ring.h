// The keyboard buffer of the backends: the bytes of the keys in the order
// they came, 256 of them as the PC BIOS keeps them, and between them the
// pointer events, 256 at most.
#pragma once
#include <cstdint>
#include <string>

#include "platform/seam/backend.h"

namespace kt {

class KeyRing {
 public:
  static constexpr int kSize = 256;         // key bytes
  static constexpr int kPointerSize = 256;  // pointer events

  // A full buffer swallows the whole key, as the BIOS does.
  void push(const std::string& bytes) {
    if (bytes.empty() || keyBytes_ + static_cast<int>(bytes.size()) > kSize) return;
    for (const char c : bytes) {
      InputItem item;
      item.byte = static_cast<uint8_t>(c);
      add(item);
      ++keyBytes_;
    }
  }
  // With the buffer full of pointer events, a move takes the place of a
  // move just before it (where the pointer went matters, not the way), and
  // another event is lost.
  void pushPointer(const PointerEvent& e) {
    if (pointers_ >= kPointerSize) {
      InputItem& last = items_[(head_ + count_ - 1) % kCapacity];
      if (e.action == PointerAction::kMove && last.isPointer && last.pointer.action == PointerAction::kMove &&
          last.pointer.button == e.button)
        last.pointer = e;
      return;
    }
    InputItem item;
    item.isPointer = true;
    item.pointer = e;
    add(item);
    ++pointers_;
  }
  // The oldest entry; only when size() > 0.
  InputItem pop() {
    const InputItem item = items_[head_];
    head_ = (head_ + 1) % kCapacity;
    --count_;
    --(item.isPointer ? pointers_ : keyBytes_);
    return item;
  }
  int size() const { return count_; }  // bytes and pointer events
  void clear() { head_ = count_ = keyBytes_ = pointers_ = 0; }

 private:
  static constexpr int kCapacity = kSize + kPointerSize;
  void add(const InputItem& item) {
    items_[(head_ + count_) % kCapacity] = item;
    ++count_;
  }
  InputItem items_[kCapacity] = {};
  int head_ = 0, count_ = 0, keyBytes_ = 0, pointers_ = 0;
};

}  // namespace kt
