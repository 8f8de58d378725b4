// The printer ports: where CORVALO_LPT1 and CORVALO_LPT2 send a page, the
// status each destination reports, and every way a page can fail.
#include "platform/printer.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/lp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "support/files.h"
#include "support/scratch_dir.h"

namespace {

using platform::PrinterPort;
using platform::PrintResult;

// Sets one port's variable for the test's length.
class PortVariable {
   public:
    PortVariable(const char* name, const std::string& value) : name_(name) {
        setenv(name, value.c_str(), 1);
    }
    ~PortVariable() { unsetenv(name_); }

   private:
    const char* name_;
};

// Prints `text` through port `port`; the result of the page.
PrintResult print(int port, const std::string& text, uint8_t* status = nullptr) {
    PrinterPort p(port);
    const uint8_t s = p.status();
    if (status) *status = s;
    if (!p.start(text)) return PrintResult::cannot_open;
    return p.finish();
}

TEST(PrinterStatus, LinuxStatusRegisterAsPcBits) {
    struct Case {
        int lp;
        uint8_t pc;
    };
    const Case cases[] = {
        {LP_PBUSY | LP_PSELECD | LP_PERRORP, 0x90},  // ready
        {LP_PSELECD | LP_PERRORP, 0x10},             // busy
        {LP_PBUSY | LP_PSELECD, 0x98},               // error line low
        {LP_PBUSY | LP_POUTPA | LP_PERRORP, 0xA0},   // out of paper
        {LP_POUTPA, 0x28},
        {LP_PACK | LP_PERRORP, 0x00},  // acknowledge is not looked at
    };
    for (const Case& c : cases) EXPECT_EQ(platform::pc_status_from_lp(c.lp), c.pc) << c.lp;
}

TEST(PrinterStatus, InjectedSourceAnswersForEveryPort) {
    platform::set_printer_status_source(
        [](int port) -> uint8_t { return port == 0 ? 0x28 : 0x10; });
    EXPECT_EQ(PrinterPort(0).status(), 0x28);
    EXPECT_EQ(PrinterPort(1).status(), 0x10);
    platform::set_printer_status_source(nullptr);
}

class PrinterDestination : public testing::Test {
   protected:
    ScratchDir dir;
};

TEST_F(PrinterDestination, FileReceivesEachPageAppended) {
    PortVariable lpt("CORVALO_LPT1", "pages.txt");
    uint8_t status = 0;
    EXPECT_EQ(print(0, "first\f", &status), PrintResult::ok);
    EXPECT_EQ(status, 0x90);
    EXPECT_EQ(print(0, "second\f"), PrintResult::ok);
    EXPECT_EQ(slurp("pages.txt"), "first\fsecond\f");
}

TEST_F(PrinterDestination, UnopenablePathsAreNotReady) {
    ASSERT_EQ(mkfifo("fifo", 0600), 0);
    const char* paths[] = {"no-such-dir/page.txt", "fifo", ".", "|", "|   "};
    for (const char* path : paths) {
        SCOPED_TRACE(path);
        PortVariable lpt("CORVALO_LPT2", path);
        EXPECT_EQ(PrinterPort(1).status(), platform::kPrinterIoError);
        PrinterPort p(1);
        EXPECT_FALSE(p.start("page"));
    }
}

TEST_F(PrinterDestination, FifoWithAReaderGetsThePage) {
    ASSERT_EQ(mkfifo("fifo", 0600), 0);
    const int reader = ::open("fifo", O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    PortVariable lpt("CORVALO_LPT1", "fifo");
    uint8_t status = 0;
    EXPECT_EQ(print(0, "page\r\n\f", &status), PrintResult::ok);
    EXPECT_EQ(status, 0x90);
    char buf[64];
    const ssize_t n = ::read(reader, buf, sizeof buf);
    ::close(reader);
    EXPECT_EQ(std::string(buf, n > 0 ? static_cast<std::size_t>(n) : 0), "page\r\n\f");
}

TEST_F(PrinterDestination, CommandReadsThePageAndItsExitStatusCounts) {
    struct Case {
        const char* command;
        PrintResult result;
    };
    const Case cases[] = {
        {"|cat > out.txt", PrintResult::ok},
        {"|cat > out.txt; exit 3", PrintResult::command_failed},
        {"|cat > no-such-dir/out.txt", PrintResult::command_failed},
        {"|no-such-command-anywhere", PrintResult::command_failed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        std::remove("out.txt");
        PortVariable lpt("CORVALO_LPT2", c.command);
        uint8_t status = 0;
        EXPECT_EQ(print(1, "page\f", &status), c.result);
        EXPECT_EQ(status, 0x90);
    }
    PortVariable lpt("CORVALO_LPT2", "|cat > out.txt");
    ASSERT_EQ(print(1, "page\f"), PrintResult::ok);
    EXPECT_EQ(slurp("out.txt"), "page\f");
}

TEST_F(PrinterDestination, WriteFailuresAreReported) {
    // A device that takes nothing, and a command that quits without reading a
    // page larger than the pipe holds: the program lives on and says so.
    struct Case {
        const char* destination;
        PrintResult result;
    };
    const Case cases[] = {
        {"/dev/full", PrintResult::write_error},
        {"|true", PrintResult::write_error},
        {"|exit 4", PrintResult::command_failed},
    };
    const std::string big(1 << 20, 'x');
    for (const Case& c : cases) {
        SCOPED_TRACE(c.destination);
        PortVariable lpt("CORVALO_LPT1", c.destination);
        uint8_t status = 0;
        EXPECT_EQ(print(0, big, &status), c.result);
        EXPECT_EQ(status, 0x90);
    }
}

TEST_F(PrinterDestination, EachPortHasItsOwnVariable) {
    PortVariable lpt2("CORVALO_LPT2", "two.txt");
    unsetenv("CORVALO_LPT1");
    EXPECT_EQ(print(1, "2"), PrintResult::ok);
    EXPECT_EQ(slurp("two.txt"), "2");
    // LPT1 is the parallel port device; without one it is not ready.
    const bool no_device = ::access("/dev/lp0", F_OK) != 0;
    if (no_device) {
        EXPECT_EQ(PrinterPort(0).status(), 0x08);
    }
    PortVariable empty("CORVALO_LPT1", "");  // an empty setting is no setting
    if (no_device) {
        EXPECT_EQ(PrinterPort(0).status(), 0x08);
    }
}

}  // namespace
