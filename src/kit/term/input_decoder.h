#pragma once
// Turns the bytes a terminal sends into key and mouse events: printable
// characters, the editing keys, cursor and page keys in their CSI and SS3
// forms, and xterm mouse reports (SGR 1006, and the older X10 form). A lone
// ESC becomes the ESC key once `esc_delay_ms` pass without a following byte.
// Pure: time is handed in, so it can be tested and fuzzed without a terminal.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "kit/term/backend.h"

class InputDecoder {
public:
    explicit InputDecoder(int esc_delay_ms = 50, int sequence_delay_ms = 500)
        : esc_delay_ms_(esc_delay_ms), sequence_delay_ms_(sequence_delay_ms) {}

    void feed(const char* data, std::size_t n, int64_t now_ms, std::vector<InputEvent>& out);
    // Decides a pending lone ESC once its delay has passed.
    void flush(int64_t now_ms, std::vector<InputEvent>& out);
    // Milliseconds until flush() may decide something, or -1 when nothing waits.
    int pending_ms(int64_t now_ms) const;

private:
    // Decodes one event from the front of buf_; returns the bytes used, or 0
    // when the bytes so far are the start of a longer sequence.
    std::size_t decode(std::vector<InputEvent>& out, bool final);

    std::string buf_;
    int64_t since_ms_ = 0;
    int delay() const { return buf_.size() == 1 ? esc_delay_ms_ : sequence_delay_ms_; }

    int esc_delay_ms_;
    int sequence_delay_ms_;
};
