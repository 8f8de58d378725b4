// Trip files: any bytes of any length load into the eight rows without fault;
// every loaded name ends within its 31 bytes and rows beyond 7 stay as they were.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "trip/trip_store.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    nav rows[kRouteRows + 1];
    for (nav& row : rows) clear_route_row(row);
    unsigned char guard[kTripRecordSize], after[kTripRecordSize];
    encode_trip_record(rows[kRouteRows], guard);
    decode_trip_bytes(data, size, rows);
    encode_trip_record(rows[kRouteRows], after);
    for (const nav& row : rows)
        if (std::memchr(row.name, '\0', sizeof row.name) == nullptr) std::abort();
    if (std::memcmp(guard, after, sizeof guard) != 0) std::abort();
    // What was loaded writes back as the same bytes.
    for (std::size_t i = 0; i < kRouteRows && (i + 1) * kTripRecordSize <= size; ++i) {
        unsigned char again[kTripRecordSize];
        encode_trip_record(rows[i], again);
        const unsigned char* in = data + i * kTripRecordSize;
        if (std::memchr(in, '\0', 31) != nullptr && std::memcmp(again, in, kTripRecordSize) != 0)
            std::abort();
    }
    return 0;
}
