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

#include <cstddef>
#include <cstdint>
#include <string>

namespace platform {

// Status bits, as the BIOS reports them.
constexpr uint8_t kPrinterIoError = 0x08;
constexpr uint8_t kPrinterSelected = 0x10;
constexpr uint8_t kPrinterOutOfPaper = 0x20;
constexpr uint8_t kPrinterNotBusy = 0x80;

// What can be ready: a destination that opens without waiting, or a command to pipe into.
constexpr uint8_t kPrinterReady = kPrinterNotBusy | kPrinterSelected;

enum class PrintResult { ok, cannot_open, write_error, command_failed, cancelled };

// One use of a port: its status, then its page, which goes out while the
// caller goes on. A command runs in a process group of its own, so that
// abandoning the page ends everything it started. Whatever is still under
// way when the port goes is waited for.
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
    // Opens the destination and starts `page` on its way; false when the
    // destination cannot be opened.
    bool start(std::string page);
    // Moves the page on as far as it goes without waiting: true once it is
    // out, written and closed (and, for a command, the command has ended).
    bool step();
    // Waits until the page is out, and answers how it went: ok only when
    // every write, the close and (for a command) its exit status were good.
    PrintResult finish();
    // Abandons the page: the command's process group is ended, the
    // destination closed. Answers cancelled.
    PrintResult cancel();

   private:
    void write_some(bool wait);
    void reap(bool wait);
    PrintResult result() const;

    int port_;
    int held_fd_ = -1;  // opened by status(), not yet the page's
    int fd_ = -1;       // the page's way out
    std::string page_;
    std::size_t written_ = 0;
    bool write_failed_ = false;
    pid_t child_ = -1;
    bool had_child_ = false;
    int child_status_ = 0;
    bool started_ = false;
    bool cancelled_ = false;
    bool sigpipe_saved_ = false;
    struct sigaction old_sigpipe_ {};
};

// Ends the process group of a print command under way, if there is one: the
// program calls it as a signal ends the program, so that the command does
// not outlive it.
void end_print_command();

// The BIOS bits of a Linux parallel-port status register (LPGETSTATUS).
uint8_t pc_status_from_lp(int lp_status);

// Tests answer the status of every port themselves; nullptr asks the ports again.
using PrinterStatusSource = uint8_t (*)(int port);
void set_printer_status_source(PrinterStatusSource source);

}  // namespace platform
