#pragma once
// Turns the bytes a terminal sends into key and mouse events: printable
// characters, the editing keys, cursor, page and function keys in their CSI,
// SS3 and Linux console forms, Alt keys (ESC and a character), and xterm
// mouse reports (SGR 1006, and the older X10 form). Terminal reports and
// strings (OSC, DCS, APC, PM, SOS) are swallowed whole. A lone ESC becomes
// the ESC key once `esc_delay_ms` pass without a following byte.
// Pure: time is handed in, so it can be tested and fuzzed without a terminal.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "kit/term/backend.h"

// Long enough for the bytes of one key to cross a slow network link, short
// enough that ESC still feels immediate. ESCDELAY (milliseconds) overrides it.
constexpr int kDefaultEscDelayMs = 100;
// How long the rest of a sequence or string already under way may take.
constexpr int kDefaultSequenceDelayMs = 500;

class InputDecoder {
   public:
    explicit InputDecoder(int esc_delay_ms = kDefaultEscDelayMs,
                          int sequence_delay_ms = kDefaultSequenceDelayMs)
        : esc_delay_ms_(esc_delay_ms), sequence_delay_ms_(sequence_delay_ms) {}

    void feed(const char* data, std::size_t n, int64_t now_ms, std::vector<InputEvent>& out);
    // Decides what is left pending once its delay has passed.
    void flush(int64_t now_ms, std::vector<InputEvent>& out);
    // Milliseconds until flush() may decide something, or -1 when nothing waits.
    int pending_ms(int64_t now_ms) const;

   private:
    // Decodes one event from the front of buf_; returns the bytes used, or 0
    // when the bytes so far are the start of a longer sequence.
    std::size_t decode(std::vector<InputEvent>& out, bool final);
    std::size_t decode_escape(std::vector<InputEvent>& out, bool final);
    std::size_t decode_csi(std::vector<InputEvent>& out, bool final);
    // Inside a string: the bytes up to and with its terminator, or all of them.
    std::size_t skip_string(bool final);
    // The UTF-8 character at `at`: the end of its bytes, or 0 while more may follow.
    std::size_t skip_utf8(std::size_t at, bool final) const;

    std::string buf_;
    bool in_string_ = false;
    int64_t since_ms_ = 0;
    // A lone ESC, or ESC with what may start a string or repeat the ESC,
    // is a key unless more follows at once; a CSI or SS3 under way waits longer.
    int delay() const;

    int esc_delay_ms_;
    int sequence_delay_ms_;
};
