#include "trip/ready.h"

#include <cstdint>

#include "platform/drive.h"

namespace {

constexpr unsigned kDriveA = 1, kDriveB = 2;
// Bit 1 of the verify status marks a diskette fit to use.
constexpr uint8_t kReadyBit = 0x02;

}  // namespace

int diskette_ready(int* disk) {
    const auto current = static_cast<unsigned>(platform::current_drive());
    if (current != kDriveA && current != kDriveB) return 1;
    unsigned char rbuffer[platform::kSectorBytes];
    *disk = static_cast<int>(current - 1);
    const uint8_t status = platform::verify_sectors(*disk, rbuffer);
    return status & kReadyBit;
}
