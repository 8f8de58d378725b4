#pragma once
// The two parallel printer ports, port 0 (LPT1) and port 1 (LPT2), with the
// status byte the PC BIOS reports for them.
//
// CORVALO_LPT1 and CORVALO_LPT2, when set, name where a port's pages go: a
// path (a file, which receives each page appended; a FIFO; a device) or
// "|command", whose standard input receives the pages through /bin/sh -c.
// Otherwise the port is /dev/lp0 or /dev/lp1.
#include <signal.h>
#include <sys/types.h>

#include <cstdint>
#include <cstdio>

namespace platform {

// Status bits, as the BIOS reports them.
constexpr uint8_t kPrinterIoError = 0x08;
constexpr uint8_t kPrinterSelected = 0x10;
constexpr uint8_t kPrinterOutOfPaper = 0x20;
constexpr uint8_t kPrinterNotBusy = 0x80;

// What can be ready: a destination that opens without waiting, or a command to pipe into.
constexpr uint8_t kPrinterReady = kPrinterNotBusy | kPrinterSelected;

enum class PrintResult { ok, cannot_open, write_error, command_failed };

// One use of a port: its status, then the stream its page is written to.
// Whatever it still holds open is closed when it goes.
class PrinterPort {
   public:
    explicit PrinterPort(int port);
    ~PrinterPort();
    PrinterPort(const PrinterPort&) = delete;
    PrinterPort& operator=(const PrinterPort&) = delete;

    // The status byte. For a path the destination is opened here without
    // waiting and kept open for the page, so a FIFO's reader that is there
    // now is the one that gets it.
    uint8_t status();
    // The stream for the page; nullptr when the destination cannot be opened.
    std::FILE* open();
    // Ends the page: ok only when every write, the close and (for a
    // command) its exit status were good.
    PrintResult close();

   private:
    int port_;
    int held_fd_ = -1;  // opened by status(), not yet a stream
    std::FILE* stream_ = nullptr;
    pid_t child_ = -1;
    bool sigpipe_saved_ = false;
    struct sigaction old_sigpipe_ {};
};

// The BIOS bits of a Linux parallel-port status register (LPGETSTATUS).
uint8_t pc_status_from_lp(int lp_status);

// Tests answer the status of every port themselves; nullptr asks the ports again.
using PrinterStatusSource = uint8_t (*)(int port);
void set_printer_status_source(PrinterStatusSource source);

}  // namespace platform
