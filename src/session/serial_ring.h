// The fixed-size byte ring that holds one direction of a port's traffic.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

class ByteRing {
 public:
  explicit ByteRing(size_t capacity = 0) : bytes_(capacity) {}

  size_t Capacity() const { return bytes_.size(); }
  size_t Size() const { return size_; }
  size_t Free() const { return bytes_.size() - size_; }
  bool Empty() const { return size_ == 0; }

  // Appends one byte; false (and nothing stored) when full.
  bool Push(uint8_t byte) {
    if (size_ == bytes_.size()) return false;
    bytes_[(head_ + size_) % bytes_.size()] = byte;
    ++size_;
    return true;
  }
  // Appends as many bytes as fit; returns how many.
  size_t Push(std::span<const uint8_t> in) {
    size_t n = 0;
    while (n < in.size() && Push(in[n])) ++n;
    return n;
  }
  uint8_t Front() const { return bytes_[head_]; }
  void Pop(size_t n = 1) {
    if (n > size_) n = size_;
    if (n == 0) return;
    head_ = (head_ + n) % bytes_.size();
    size_ -= n;
  }
  // The oldest bytes that lie in one piece of storage, for handing to a device.
  std::span<const uint8_t> FrontRun() const {
    if (size_ == 0) return {};
    size_t run = bytes_.size() - head_;
    return {bytes_.data() + head_, run < size_ ? run : size_};
  }
  void Clear() { head_ = size_ = 0; }

 private:
  std::vector<uint8_t> bytes_;
  size_t head_ = 0;
  size_t size_ = 0;
};
