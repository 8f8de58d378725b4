#include "screens/ready_notice.h"

#include "kit/kit.h"
#include "screens/theme.h"
#include "trip/ready.h"

namespace {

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
    int disk = -1;
    *floppy = diskette_ready(&disk);
    if (*floppy == 0) ReadyDrive(disk);
    return 0;
}

int ReadyDrive(int disk) {
    VcWindow* w = vcWinOpenX(7, 13, 14, 68, vcBorderFromID(kBorderSingle), "Notice!", VC_WF_SHADOW,
                             vcColorFromID(kSchemeNone));
    for (const NoticeLine& line : kNotice) vcAtSay(w, line.row, line.col, line.text);
    if (disk == 0 || disk == 1) {
        const char* letter = drives[disk];
        vcAtSayX(w, 2, 38, letter, attr_of(ColourRole::NoticeBlink));
        vcAtSayX(w, 3, 32, letter, attr_of(ColourRole::NoticeText));
    }
    vcStatSay("Disk verification required!", attr_of(ColourRole::Help));
    vcUpdateVIO();
    get_a_key();
    vcWinClose(w);
    return 0;
}
