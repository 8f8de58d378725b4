#include "platform/printer.h"

#include <fcntl.h>
#include <linux/lp.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <utility>

namespace platform {
namespace {

PrinterStatusSource status_source = nullptr;

// The process group of the print command under way, for end_print_command.
pid_t running_group = -1;

// How long a command that was told to end has before it is killed.
constexpr int kEndWaitMs = 500, kEndPollMs = 10;

// The port's setting, or nullptr for its own device.
const char* destination(int port) {
    const char* d = std::getenv(port == 0 ? "CORVALO_LPT1" : "CORVALO_LPT2");
    return d && *d ? d : nullptr;
}

const char* own_device(int port) {
    return port == 0 ? "/dev/lp0" : "/dev/lp1";
}

bool is_command(const char* dest) {
    return dest && dest[0] == '|';
}

// A command that says something, and a shell to say it to.
bool command_runnable(const char* dest) {
    bool blank = true;
    for (const char* c = dest + 1; *c; ++c)
        if (*c != ' ' && *c != '\t') blank = false;
    return !blank && ::access("/bin/sh", X_OK) == 0;
}

// Opens a path destination without waiting: a FIFO without a reader, a
// missing directory or a forbidden file fail at once. A file is appended to.
int open_path(int port) {
    const char* dest = destination(port);
    const int flags =
        O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | (dest ? O_APPEND | O_CREAT : 0);
    return ::open(dest ? dest : own_device(port), flags, 0666);
}

// Ends the process group that `leader` leads and reaps the leader: the
// group is asked to end, given a moment, then killed. Until the leader is
// reaped its group's number cannot be taken by another.
void end_group(pid_t leader) {
    ::killpg(leader, SIGTERM);
    ::killpg(leader, SIGCONT);  // a stopped member would not hear it
    for (int waited = 0; waited < kEndWaitMs; waited += kEndPollMs) {
        siginfo_t info{};
        if (::waitid(P_PID, static_cast<id_t>(leader), &info, WEXITED | WNOHANG | WNOWAIT) != 0 &&
            errno != EINTR)
            break;
        if (info.si_pid == leader) break;
        const timespec pause{0, kEndPollMs * 1000000L};
        ::nanosleep(&pause, nullptr);
    }
    ::killpg(leader, SIGKILL);  // what is left of it ignored the request
    int st = 0;
    while (::waitpid(leader, &st, 0) < 0 && errno == EINTR) {
    }
}

}  // namespace

void end_print_command() {
    if (running_group <= 0) return;
    end_group(running_group);
    running_group = -1;
}

uint8_t pc_status_from_lp(int lp_status) {
    uint8_t pc = 0;
    if (!(lp_status & LP_PERRORP)) pc |= kPrinterIoError;  // the error line is active low
    if (lp_status & LP_PSELECD) pc |= kPrinterSelected;
    if (lp_status & LP_POUTPA) pc |= kPrinterOutOfPaper;
    if (lp_status & LP_PBUSY) pc |= kPrinterNotBusy;  // the register holds busy inverted
    return pc;
}

void set_printer_status_source(PrinterStatusSource source) {
    status_source = source;
}

PrinterPort::PrinterPort(int port) : port_(port == 1 ? 1 : 0) {}

PrinterPort::~PrinterPort() {
    if (fd_ >= 0 || child_ > 0) finish();
    if (sigpipe_saved_) ::sigaction(SIGPIPE, &old_sigpipe_, nullptr);
    if (held_fd_ >= 0) ::close(held_fd_);
}

uint8_t PrinterPort::status() {
    if (status_source) return status_source(port_);
    if (held_fd_ >= 0) ::close(held_fd_);
    held_fd_ = -1;
    const char* dest = destination(port_);
    if (is_command(dest)) return command_runnable(dest) ? kPrinterReady : kPrinterIoError;

    const int fd = open_path(port_);
    if (fd < 0) return kPrinterIoError;
    struct stat st {};
    int lp = 0;
    if (::fstat(fd, &st) == 0 && S_ISCHR(st.st_mode) && ::ioctl(fd, LPGETSTATUS, &lp) == 0) {
        held_fd_ = fd;
        return pc_status_from_lp(lp);
    }
    if (!dest) {  // our own device that is no printer port
        ::close(fd);
        return kPrinterIoError;
    }
    held_fd_ = fd;
    return kPrinterReady;
}

bool PrinterPort::start(std::string page) {
    if (started_) return false;
    // A reader that goes away must give a write error, not end the program.
    if (!sigpipe_saved_) {
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        sigemptyset(&ignore.sa_mask);
        sigpipe_saved_ = ::sigaction(SIGPIPE, &ignore, &old_sigpipe_) == 0;
    }

    const char* dest = destination(port_);
    if (is_command(dest)) {
        if (!command_runnable(dest)) return false;
        int p[2];
        if (::pipe2(p, O_CLOEXEC) != 0) return false;
        const pid_t child = ::fork();
        if (child < 0) {
            ::close(p[0]);
            ::close(p[1]);
            return false;
        }
        if (child == 0) {
            // A group of its own: abandoning the page ends all the command
            // started, and the terminal's Ctrl+C and Ctrl+Z are the planner's.
            ::setpgid(0, 0);
            // The command reads the page; what it says would only spoil the screen.
            const int quiet = ::open("/dev/null", O_RDWR);
            ::dup2(p[0], STDIN_FILENO);
            if (quiet >= 0) {
                ::dup2(quiet, STDOUT_FILENO);
                ::dup2(quiet, STDERR_FILENO);
            }
            ::close_range(3, ~0U, 0);  // nothing of ours stays open in the spooler
            ::signal(SIGPIPE, SIG_DFL);
            ::signal(SIGXFSZ, SIG_DFL);
            // Ctrl+Z is for the planner. Ignored here, it stops nothing the
            // command starts either: a process of it stopped while the one we
            // wait for is not would be continued by nobody.
            ::signal(SIGTSTP, SIG_IGN);
            sigset_t none;
            sigemptyset(&none);
            ::sigprocmask(SIG_SETMASK, &none, nullptr);
            ::execl("/bin/sh", "sh", "-c", dest + 1, static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::setpgid(child, child);  // whichever of the two comes first
        ::close(p[0]);
        child_ = child;
        running_group = child;
        fd_ = p[1];
    } else {
        fd_ = held_fd_;
        held_fd_ = -1;
        if (fd_ < 0) fd_ = open_path(port_);
        if (fd_ < 0) return false;
    }
    // The page waits for the printer, but the caller does not wait with it.
    ::fcntl(fd_, F_SETFL, ::fcntl(fd_, F_GETFL) | O_NONBLOCK);
    had_child_ = child_ > 0;
    page_ = std::move(page);
    written_ = 0;
    started_ = true;
    return true;
}

void PrinterPort::write_some(bool wait) {
    while (fd_ >= 0 && written_ < page_.size()) {
        const ssize_t n = ::write(fd_, page_.data() + written_, page_.size() - written_);
        if (n > 0) {
            written_ += static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno == EAGAIN && !wait) return;
        write_failed_ = true;
        break;
    }
    if (fd_ < 0) return;
    if (::close(fd_) != 0) write_failed_ = true;
    fd_ = -1;
}

void PrinterPort::reap(bool wait) {
    while (child_ > 0) {
        int st = 0;
        const pid_t got = ::waitpid(child_, &st, WUNTRACED | (wait ? 0 : WNOHANG));
        if (got == 0) return;
        if (got < 0 && errno == EINTR) continue;
        // A command stopped all the same (it took Ctrl+Z back for itself):
        // nobody but us can continue it, and what it started, while the page
        // is under way.
        if (got > 0 && WIFSTOPPED(st)) {
            ::killpg(child_, SIGCONT);
            if (!wait) return;
            continue;
        }
        child_status_ = got > 0 ? st : -1;
        child_ = -1;
        running_group = -1;
    }
}

bool PrinterPort::step() {
    if (!started_) return true;
    write_some(false);
    reap(false);
    return fd_ < 0 && child_ < 0;
}

PrintResult PrinterPort::finish() {
    if (fd_ >= 0) ::fcntl(fd_, F_SETFL, ::fcntl(fd_, F_GETFL) & ~O_NONBLOCK);
    write_some(true);
    reap(true);
    return result();
}

PrintResult PrinterPort::cancel() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    if (child_ > 0) {
        end_group(child_);
        child_ = -1;
        running_group = -1;
    }
    cancelled_ = true;
    return PrintResult::cancelled;
}

PrintResult PrinterPort::result() const {
    if (cancelled_) return PrintResult::cancelled;
    if (!started_) return PrintResult::cannot_open;
    if (fd_ >= 0 || child_ > 0) return PrintResult::write_error;  // never finished
    PrintResult r = write_failed_ ? PrintResult::write_error : PrintResult::ok;
    if (had_child_ && (!WIFEXITED(child_status_) || WEXITSTATUS(child_status_) != 0))
        r = PrintResult::command_failed;
    return r;
}

}  // namespace platform
