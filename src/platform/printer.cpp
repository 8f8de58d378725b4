#include "platform/printer.h"

#include <fcntl.h>
#include <linux/lp.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace platform {
namespace {

PrinterStatusSource status_source = nullptr;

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

}  // namespace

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
    if (stream_ || child_ > 0 || sigpipe_saved_) close();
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

std::FILE* PrinterPort::open() {
    if (stream_) return stream_;
    // A reader that goes away must give a write error, not end the program.
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigpipe_saved_ = ::sigaction(SIGPIPE, &ignore, &old_sigpipe_) == 0;

    const char* dest = destination(port_);
    if (is_command(dest)) {
        if (!command_runnable(dest)) return nullptr;
        int p[2];
        if (::pipe2(p, O_CLOEXEC) != 0) return nullptr;
        const pid_t child = ::fork();
        if (child < 0) {
            ::close(p[0]);
            ::close(p[1]);
            return nullptr;
        }
        if (child == 0) {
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
            // Ctrl+Z is for the planner, which stops once the page is out. Ignored
            // here, it stops nothing the command starts either: a process of it
            // stopped while the one we wait for is not would be continued by nobody.
            ::signal(SIGTSTP, SIG_IGN);
            sigset_t none;
            sigemptyset(&none);
            ::sigprocmask(SIG_SETMASK, &none, nullptr);
            ::execl("/bin/sh", "sh", "-c", dest + 1, static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(p[0]);
        child_ = child;
        stream_ = ::fdopen(p[1], "w");
        if (!stream_) ::close(p[1]);
        return stream_;
    }

    int fd = held_fd_;
    held_fd_ = -1;
    if (fd < 0) fd = open_path(port_);
    if (fd < 0) return nullptr;
    // The page itself waits for the printer, as a printer port does.
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    stream_ = ::fdopen(fd, "w");
    if (!stream_) ::close(fd);
    return stream_;
}

PrintResult PrinterPort::close() {
    PrintResult result = PrintResult::cannot_open;
    if (stream_) {
        bool ok = std::fflush(stream_) == 0 && !std::ferror(stream_);
        ok = std::fclose(stream_) == 0 && ok;
        stream_ = nullptr;
        result = ok ? PrintResult::ok : PrintResult::write_error;
    }
    if (child_ > 0) {
        int st = 0;
        for (;;) {
            const pid_t got = ::waitpid(child_, &st, WUNTRACED);
            if (got < 0 && errno == EINTR) continue;
            // A command stopped all the same (it took Ctrl+Z back for itself):
            // nobody but us can continue it, and what it started, while the
            // page is under way.
            if (got > 0 && WIFSTOPPED(st)) {
                ::killpg(::getpgid(child_), SIGCONT);
                continue;
            }
            break;
        }
        child_ = -1;
        if (!WIFEXITED(st) || WEXITSTATUS(st) != 0) result = PrintResult::command_failed;
    }
    if (sigpipe_saved_) ::sigaction(SIGPIPE, &old_sigpipe_, nullptr);
    sigpipe_saved_ = false;
    return result;
}

}  // namespace platform
