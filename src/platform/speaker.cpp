#include "platform/speaker.h"

#include <linux/kd.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <thread>

namespace platform {
namespace {

// The frequency of the PC's programmable interval timer, which KIOCSOUND divides.
constexpr long kTimerHz = 1193180;
constexpr int kMaxWaitMs = 10000;

int forced_wait_ms = -1;

// The wait that replaces the tones, or -1 when nothing overrides them.
int override_ms() {
    if (forced_wait_ms >= 0) return forced_wait_ms;
    const char* v = std::getenv("CORVALO_ALARM_MS");
    if (!v || !*v) return -1;
    char* end = nullptr;
    long ms = std::strtol(v, &end, 10);
    // Out of range is ignored, as ESCDELAY is: a typo must not freeze every alarm.
    if (*end != '\0' || ms < 0 || ms > kMaxWaitMs) return -1;
    return static_cast<int>(ms);
}

// Switching the speaker off succeeds only on a console the program may drive.
bool console_speaker() {
    return ioctl(STDIN_FILENO, KIOCSOUND, 0) == 0;
}

void sleep_ms(int ms) {
    if (ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

}  // namespace

bool speaker_tone(int hz, int ms) {
    if (override_ms() >= 0 || hz <= 0 || !console_speaker()) return false;
    ioctl(STDIN_FILENO, KIOCSOUND, static_cast<int>(kTimerHz / hz));
    sleep_ms(ms);
    ioctl(STDIN_FILENO, KIOCSOUND, 0);
    return true;
}

void speaker_wait(int ms) {
    int forced = override_ms();
    sleep_ms(forced >= 0 ? forced : ms);
}

void speaker_set_wait_ms(int ms) {
    forced_wait_ms = ms < 0 ? -1 : ms;
}

}  // namespace platform
