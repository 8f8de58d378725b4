// The diskette readiness check over injected drive services.
#include <string>

#include "platform/drive.h"
#include "screens/ready_notice.h"
#include "support/kit_fixture.h"

namespace {

struct FakeDrive {
    int drive = 3;
    uint8_t status = 0;
    int verifies = 0;
    int verified_drive = -1;
};
FakeDrive fake;

const platform::DriveServices kFake{
    [] { return fake.drive; },
    [](int bios_drive, unsigned char*) -> uint8_t {
        ++fake.verifies;
        fake.verified_drive = bios_drive;
        return fake.status;
    },
};

class ReadyTest : public KitTest {
   protected:
    void SetUp() override {
        KitTest::SetUp();
        fake = FakeDrive{};
        platform::set_drive_services(&kFake);
        vcStatOpen(24, 0, 79, nullptr, 0, 0, vcColorFromID(3));
        vcStatSay("before", attr_of(ColourRole::Help));
    }
    void TearDown() override {
        platform::set_drive_services(nullptr);
        KitTest::TearDown();
    }
    // Runs the check with one key waiting; true when the notice took it.
    bool check(int* floppy) {
        backend.input.clear();
        backend.key('k');
        *floppy = -1;
        EXPECT_EQ(ReadAorB(floppy), 0);
        return backend.input.empty();
    }
    std::string shown(int row, int col, int len) const {
        return ScreenView(backend.screen).text(row, col, len);
    }
};

TEST_F(ReadyTest, DriveBNotReadyShowsTheNotice) {
    fake.drive = 2;
    fake.status = 0x80;
    int floppy;
    ASSERT_TRUE(check(&floppy));
    EXPECT_EQ(floppy, 0);
    EXPECT_EQ(fake.verifies, 1);
    EXPECT_EQ(fake.verified_drive, 1);

    const ScreenBuffer& s = backend.screen;
    EXPECT_EQ(s.at(7, 13).ch, 0xDA);
    EXPECT_EQ(s.at(14, 68).ch, 0xD9);
    EXPECT_EQ(s.at(7, 13).attr, attr_of(ColourRole::NoticeBorder));
    EXPECT_EQ(shown(7, 13 + (56 - 7) / 2, 7), "Notice!");
    EXPECT_EQ(s.at(7, 37).attr, attr_of(ColourRole::Help));
    EXPECT_EQ(s.at(15, 20).attr, attr_of(ColourRole::Shadow));  // drop shadow
    EXPECT_EQ(s.at(10, 70).attr, attr_of(ColourRole::Shadow));
    const struct {
        int row;
        const char* text;
    } lines[] = {
        {0, "When Running Corvalo 1.2 from a diskette,"},
        {1, "proper disk verification required.  Please place"},
        {2, "diskette to Read or Write in drive: B"},
        {3, "If disk was already in drive: B"},
        {4, "Reset drive by removing disk and re-inserting."},
        {5, "Then press any key and try again."},
    };
    for (const auto& l : lines) {
        const std::string want = "  " + std::string(l.text);
        EXPECT_EQ(shown(8 + l.row, 14, static_cast<int>(want.size()) + 1), want + " ") << l.row;
    }
    EXPECT_EQ(s.at(8, 16).attr, attr_of(ColourRole::NoticeText));
    // The letter: blinking at (2, 38), plain at (3, 32).
    EXPECT_EQ(s.at(10, 14 + 38).ch, 'B');
    EXPECT_EQ(s.at(10, 14 + 38).attr, attr_of(ColourRole::NoticeBlink));
    EXPECT_EQ(s.at(11, 14 + 32).ch, 'B');
    EXPECT_EQ(s.at(11, 14 + 32).attr, attr_of(ColourRole::NoticeText));
    EXPECT_EQ(shown(24, 0, 28), "Disk verification required! ");
    EXPECT_EQ(s.at(24, 0).attr, attr_of(ColourRole::Help));

    // Closed; the status line keeps the message.
    EXPECT_NE(cell_char(7, 13), U'┌');
    EXPECT_EQ(text(24, 0, 28), "Disk verification required! ");
}

TEST_F(ReadyTest, DriveAShowsItsLetter) {
    fake.drive = 1;
    fake.status = 0x00;
    int floppy;
    ASSERT_TRUE(check(&floppy));
    EXPECT_EQ(fake.verified_drive, 0);
    EXPECT_EQ(backend.screen.at(10, 52).ch, 'A');
    EXPECT_EQ(backend.screen.at(11, 46).ch, 'A');
}

TEST_F(ReadyTest, StatusTableOnADiskette) {
    const struct {
        uint8_t status;
        bool passes;
    } table[] = {
        {0x00, false}, {0x01, false}, {0x02, true},  {0x03, true},  {0x04, false},
        {0x06, true},  {0x08, false}, {0x09, false}, {0x0C, false}, {0x10, false},
        {0x20, false}, {0x40, false}, {0x80, false}, {0xFF, true},  {0xFD, false},
    };
    for (int drive : {1, 2}) {
        for (const auto& t : table) {
            SCOPED_TRACE(testing::Message() << "drive " << drive << " status " << int{t.status});
            fake.drive = drive;
            fake.status = t.status;
            fake.verifies = 0;
            int floppy;
            const bool notice = check(&floppy);
            EXPECT_EQ(fake.verifies, 1);
            EXPECT_EQ(floppy, t.status & 2);
            EXPECT_EQ(floppy != 0, t.passes);
            EXPECT_EQ(notice, !t.passes);
        }
    }
}

TEST_F(ReadyTest, OtherDrivesPassWithoutAsking) {
    for (int drive : {3, 4, 26, 0}) {
        SCOPED_TRACE(drive);
        fake.drive = drive;
        fake.status = 0x80;
        int floppy;
        EXPECT_FALSE(check(&floppy));
        EXPECT_NE(floppy, 0);
        EXPECT_EQ(fake.verifies, 0);
    }
    EXPECT_EQ(text(24, 0, 7), "before ");
}

TEST_F(ReadyTest, ThisSystemIsNeverOnADiskette) {
    platform::set_drive_services(nullptr);
    EXPECT_EQ(platform::current_drive(), 3);
    int floppy;
    EXPECT_FALSE(check(&floppy));
    EXPECT_NE(floppy, 0);
}

}  // namespace
