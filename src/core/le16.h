#pragma once
// The 16-bit little-endian numbers of the data and trip files, whatever the
// byte order of the machine.
#include <cstdint>

namespace corvalo {

inline void put16(unsigned char* at, int16_t v) {
    const auto u = static_cast<uint16_t>(v);
    at[0] = static_cast<unsigned char>(u & 0xFF);
    at[1] = static_cast<unsigned char>(u >> 8);
}

inline int16_t get16(const unsigned char* at) {
    return static_cast<int16_t>(static_cast<uint16_t>(at[0] | (at[1] << 8)));
}

}  // namespace corvalo
