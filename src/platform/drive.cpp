#include "platform/drive.h"

namespace platform {
namespace {

constexpr int kDriveC = 3;

int linux_current_drive() {
    return kDriveC;
}

// Never reached on Linux (the drive is never a diskette); "not ready" if it were.
uint8_t linux_verify_sectors(int, unsigned char*) {
    return 0x80;
}

constexpr DriveServices kLinux{linux_current_drive, linux_verify_sectors};
const DriveServices* services = &kLinux;

}  // namespace

int current_drive() {
    return services->current_drive();
}

uint8_t verify_sectors(int bios_drive, unsigned char buffer[kSectorBytes]) {
    return services->verify_sectors(bios_drive, buffer);
}

void set_drive_services(const DriveServices* s) {
    services = s ? s : &kLinux;
}

}  // namespace platform
