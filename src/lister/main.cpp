// morvik: lists the trip files of the current directory, waits for one key
// and ends. The planner runs it on a blank screen and redraws itself after.
#include <dirent.h>
#include <langinfo.h>
#include <poll.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstring>

#include "corvalo_version.h"
#include "lister/trip_names.h"

namespace {

termios g_saved{};
bool g_have_saved = false;

// Keys typed after the one taken stay for the planner, as they would had
// they come after the lister ended.
void restore_terminal() {
    if (g_have_saved) tcsetattr(STDIN_FILENO, TCSANOW, &g_saved);
}

void on_signal(int sig) {
    restore_terminal();
    std::signal(sig, SIG_DFL);
    std::raise(sig);
}

void list_trips() {
    // Which bytes make a control depends on how the terminal reads them: the
    // locale's character set says.
    std::setlocale(LC_CTYPE, "");
    const bool utf8 = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
    DIR* dir = opendir(".");
    if (!dir) return;
    while (const dirent* e = readdir(dir)) {
        if (!lister::is_trip_name(e->d_name, utf8)) continue;
        struct stat st {};
        if (stat(e->d_name, &st) != 0 || !lister::is_trip_file(st)) continue;
        std::printf("  %s\n", e->d_name);
    }
    closedir(dir);
}

// Waits for the byte even when standard input was left non-blocking.
ssize_t read_byte(unsigned char* b) {
    for (;;) {
        const ssize_t n = read(STDIN_FILENO, b, 1);
        if (n >= 0) return n;
        if (errno == EINTR) continue;
        if (errno != EAGAIN && errno != EWOULDBLOCK) return n;
        pollfd p{STDIN_FILENO, POLLIN, 0};
        poll(&p, 1, -1);
    }
}

// Keys go unechoed and one at a time from before the listing is written, so
// that a key pressed as soon as the prompt shows is neither echoed nor lost.
// Output keeps its line ends.
void enter_key_mode() {
    if (!isatty(STDIN_FILENO) || tcgetattr(STDIN_FILENO, &g_saved) != 0) return;
    g_have_saved = true;
    for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) std::signal(sig, on_signal);
    termios raw = g_saved;
    raw.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO | ISIG | IEXTEN));
    raw.c_iflag &= static_cast<tcflag_t>(~(IXON | ICRNL));
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    tcsetattr(STDIN_FILENO, TCSANOW, &raw);
}

// The next byte of a key under way: it follows within 50 ms or not at all.
bool next_byte(unsigned char* b) {
    pollfd p{STDIN_FILENO, POLLIN, 0};
    return poll(&p, 1, 50) == 1 && read_byte(b) == 1;
}

// What an ESC began: a key, or a mouse report.
enum class Escape { key, mouse };

// The rest of what began with ESC: a CSI or SS3 sequence up to its final
// byte (the Linux console's F1 to F5 have a second '[' first), the character
// of an Alt key, or, after more ESCs, an Alt key's sequence. A mouse
// report (SGR "ESC [ <", or "ESC [ M" and three bytes) is one the terminal
// sent before the planner turned reporting off: no key.
Escape read_rest_of_escape() {
    unsigned char b = 0;
    do {
        if (!next_byte(&b)) return Escape::key;
    } while (b == 0x1B);
    if (b != '[' && b != 'O') return Escape::key;
    const bool csi = b == '[';
    bool mouse = false;
    for (bool first = true; next_byte(&b); first = false) {
        if (csi && first && b == '[') {
            next_byte(&b);
            return Escape::key;
        }
        if (csi && first && b == 'M') {
            for (int i = 0; i < 3 && next_byte(&b); ++i) {
            }
            return Escape::mouse;
        }
        if (csi && first && b == '<') mouse = true;
        if (b >= 0x40 && b <= 0x7E) return mouse ? Escape::mouse : Escape::key;
    }
    return Escape::key;
}

// One key, mouse reports passed over; when standard input is no terminal,
// one byte or its end. A key that sends a sequence (arrows, function keys) is
// taken whole, so none of its bytes reach the planner as typing, and no more
// than it.
void wait_for_key() {
    unsigned char b = 0;
    while (read_byte(&b) == 1 && b == 0x1B && g_have_saved &&
           read_rest_of_escape() == Escape::mouse) {
    }
    restore_terminal();
}

constexpr const char* kUsage =
    "Usage: morvik [--version | --help]\n"
    "Lists the Corvalo trip files of the current directory and waits for a key.\n";

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::printf("morvik (Corvalo) %s\n", CORVALO_VERSION);
        return 0;
    }
    if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (argc > 1) {
        std::fprintf(stderr, "morvik: unrecognised argument '%s'\n%s", argv[1], kUsage);
        return 2;
    }
    enter_key_mode();
    std::fputs("Directory listing Trips flown:\n\n", stdout);
    list_trips();
    std::fputs("\nPress a key to return to Corvalo\n", stdout);
    std::fflush(stdout);
    wait_for_key();
    return 0;
}
