#pragma once
// The PC speaker. On a Linux console that lets this program drive its
// speaker the tones really sound; elsewhere the caller rings the terminal
// bell and waits the tones' length instead (speaker_wait).
//
// CORVALO_ALARM_MS, when set to a whole number of milliseconds (0 to 10000),
// makes every alarm the stand-in with a wait of that length: the console
// speaker is left alone, and 0 means no wait at all. Any other value is
// ignored.
namespace platform {

// Sounds `hz` for `ms` milliseconds, then switches the speaker off. False,
// at once and without waiting, when no speaker can be driven.
bool speaker_tone(int hz, int ms);

// The stand-in's pause for tones of `ms` milliseconds in all: that long,
// or the length CORVALO_ALARM_MS (or speaker_set_wait_ms) asks for.
void speaker_wait(int ms);

// For tests: -1 follows CORVALO_ALARM_MS; 0 or more forces the stand-in with
// that wait, like the variable.
void speaker_set_wait_ms(int ms);

}  // namespace platform
