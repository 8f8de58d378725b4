#pragma once
// Reads fuzz bytes as the values a test needs; past the end every byte is 0,
// so any input, however short, gives a whole set of values.
#include <cstddef>
#include <cstdint>

class ByteReader {
   public:
    ByteReader(const uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    uint8_t byte() { return pos_ < size_ ? data_[pos_++] : 0; }
    int16_t word() {  // little-endian, as the files store them
        const uint16_t lo = byte();
        const uint16_t hi = byte();
        return static_cast<int16_t>(static_cast<uint16_t>(lo | (hi << 8)));
    }
    const uint8_t* rest() const { return data_ + (pos_ < size_ ? pos_ : size_); }
    std::size_t rest_size() const { return pos_ < size_ ? size_ - pos_ : 0; }

   private:
    const uint8_t* data_;
    std::size_t size_;
    std::size_t pos_ = 0;
};
