#pragma once
// The two PC disk services the diskette readiness check asks: the current
// drive and the BIOS "verify sectors" status. On Linux the current drive is
// always C:, so the check passes and the diskette is never asked about;
// tests put their own services in to reach the notice.
#include <cstdint>

namespace platform {

constexpr int kSectorBytes = 512;

struct DriveServices {
    // The current drive as DOS numbers it: 1 = A:, 2 = B:, 3 = C: ...
    int (*current_drive)();
    // Verifies one sector (head 0, cylinder 0, sector 0) of BIOS drive
    // `bios_drive` (0 = A:) through `buffer`; answers the status byte.
    uint8_t (*verify_sectors)(int bios_drive, unsigned char* buffer);
};

int current_drive();
uint8_t verify_sectors(int bios_drive, unsigned char buffer[kSectorBytes]);

// Replaces the services (nullptr restores this system's own).
void set_drive_services(const DriveServices* services);

}  // namespace platform
