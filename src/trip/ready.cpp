#include "trip/ready.h"

#include <cstdint>

#include "kit/kit.h"
#include "platform/drive.h"

namespace {

constexpr unsigned kDriveA = 1, kDriveB = 2;
// Bit 1 of the verify status marks a diskette fit to use.
constexpr uint8_t kReadyBit = 0x02;

// The drive letter in the notice: blinking, then steady, black on cyan.
constexpr uint8_t kLetterBlinking = 0xB0, kLetter = 0x30;

constexpr const char* drives[] = {"A", "B"};

struct NoticeLine {
    int row, col;
    const char* text;
};

constexpr NoticeLine kNotice[] = {
    {0, 2, "When Running Corvalo 1.2 from a diskette,"},
    {1, 2, "proper disk verification required.  Please place"},
    {2, 2, "diskette to Read or Write in drive:"},
    {3, 2, "If disk was already in drive:"},
    {4, 2, "Reset drive by removing disk and re-inserting."},
    {5, 2, "Then press any key and try again."},
};

}  // namespace

int ReadAorB(int* floppy) {
    const auto disk = static_cast<unsigned>(platform::current_drive());
    if (disk != kDriveA && disk != kDriveB) {
        *floppy = 1;
        return 0;
    }
    unsigned char rbuffer[platform::kSectorBytes];
    const uint8_t status = platform::verify_sectors(static_cast<int>(disk - 1), rbuffer);
    *floppy = status & kReadyBit;
    if (*floppy == 0) ReadyDrive(static_cast<int>(disk - 1));
    return 0;
}

int ReadyDrive(int disk) {
    VcWindow* w = vcWinOpenX(7, 13, 14, 68, vcBorderFromID(kBorderSingle), "Notice!", VC_WF_SHADOW,
                             vcColorFromID(kSchemeNone));
    for (const NoticeLine& line : kNotice) vcAtSay(w, line.row, line.col, line.text);
    if (disk == 0 || disk == 1) {
        const char* letter = drives[disk];
        vcAtSayX(w, 2, 38, letter, kLetterBlinking);
        vcAtSayX(w, 3, 32, letter, kLetter);
    }
    vcStatSay("Disk verification required!", attr_of(ColourRole::Help));
    vcUpdateVIO();
    get_a_key();
    vcWinClose(w);
    return 0;
}
