#include "kit/term/input_decoder.h"

#include "kit/kit.h"

namespace {

constexpr std::size_t kMaxSequence = 64;  // longer "sequences" are noise

InputEvent key(int code) { return {InputEvent::key, code, 0, 0}; }

// A mouse report: button bits, 1-based column and row, press or release.
void mouse_event(int b, int x, int y, bool release, std::vector<InputEvent>& out) {
    if (b & 64) return;  // the wheel
    int row = y - 1, col = x - 1;
    if (row < 0 || col < 0 || row > 999 || col > 999) return;
    int msg;
    if (b & 32) msg = VC_MOUSE_MOVE;
    else if (release || (b & 3) == 3) msg = VC_MOUSE_RELEASE;
    else msg = VC_MOUSE_PRESS;
    out.push_back({InputEvent::mouse, msg, row, col});
}

int csi_tilde_key(int n) {
    switch (n) {
        case 1:
        case 7: return VK_HOME;
        case 4:
        case 8: return VK_END;
        case 3: return VK_DELETE;
        case 5: return VK_PGUP;
        case 6: return VK_PGDN;
        default: return 0;
    }
}

int final_key(char f) {
    switch (f) {
        case 'A': return VK_UP;
        case 'B': return VK_DOWN;
        case 'C': return VK_RIGHT;
        case 'D': return VK_LEFT;
        case 'H': return VK_HOME;
        case 'F': return VK_END;
        case 'Z': return VK_SHIFT_TAB;
        default: return 0;
    }
}

}  // namespace

void InputDecoder::feed(const char* data, std::size_t n, int64_t now_ms,
                        std::vector<InputEvent>& out) {
    if (n == 0) return;
    buf_.append(data, n);
    since_ms_ = now_ms;
    while (!buf_.empty()) {
        std::size_t used = decode(out, false);
        if (used == 0) break;
        buf_.erase(0, used);
    }
}

void InputDecoder::flush(int64_t now_ms, std::vector<InputEvent>& out) {
    if (buf_.empty() || now_ms - since_ms_ < delay()) return;
    // Whatever is left is not going to be completed: take it as it stands.
    while (!buf_.empty()) {
        std::size_t used = decode(out, true);
        buf_.erase(0, used ? used : 1);
    }
}

int InputDecoder::pending_ms(int64_t now_ms) const {
    if (buf_.empty()) return -1;
    int64_t left = since_ms_ + delay() - now_ms;
    return left < 0 ? 0 : static_cast<int>(left);
}

std::size_t InputDecoder::decode(std::vector<InputEvent>& out, bool final) {
    const auto c = static_cast<unsigned char>(buf_[0]);
    if (c != 0x1B) {
        if (c == 0x7F || c == 0x08) out.push_back(key(VK_BACKSPACE));
        else if (c == '\t') out.push_back(key(VK_TAB));
        else if (c == '\r' || c == '\n') out.push_back(key(VK_ENTER));
        else if (c >= 0x20 && c < 0x7F) out.push_back(key(c));
        if (c < 0xC0) return 1;
        // A UTF-8 character: nothing a field can hold; skip it whole.
        std::size_t len = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : 2;
        if (buf_.size() < len && !final) return 0;
        std::size_t i = 1;
        while (i < len && i < buf_.size() && (static_cast<unsigned char>(buf_[i]) & 0xC0) == 0x80)
            ++i;
        return i;
    }
    if (buf_.size() == 1) {
        if (!final) return 0;
        out.push_back(key(VK_ESC));
        return 1;
    }
    const char second = buf_[1];
    if (second == 'O') {  // SS3: keypad-mode cursor keys
        if (buf_.size() < 3) {
            if (!final) return 0;
            out.push_back(key(VK_ESC));
            return 1;
        }
        if (buf_[2] == 'M') out.push_back(key(VK_ENTER));
        else if (int k = final_key(buf_[2])) out.push_back(key(k));
        return 3;
    }
    if (second != '[') {
        // ESC followed by something else: the ESC key, then that byte anew.
        out.push_back(key(VK_ESC));
        return 1;
    }
    // CSI. The older mouse report carries three raw bytes after "ESC [ M".
    if (buf_.size() >= 3 && buf_[2] == 'M') {
        if (buf_.size() < 6) {
            if (!final) return 0;
            return buf_.size();
        }
        auto u = [this](std::size_t i) { return static_cast<unsigned char>(buf_[i]) - 32; };
        int b = u(3);
        mouse_event(b, u(4), u(5), (b & 3) == 3, out);
        return 6;
    }
    std::size_t i = 2;
    while (i < buf_.size() && static_cast<unsigned char>(buf_[i]) >= 0x20 &&
           static_cast<unsigned char>(buf_[i]) <= 0x3F)
        ++i;
    if (i >= buf_.size()) {
        if (!final && buf_.size() < kMaxSequence) return 0;
        return buf_.size();  // never finished: drop it
    }
    const char f = buf_[i];
    if (static_cast<unsigned char>(f) < 0x40 || static_cast<unsigned char>(f) > 0x7E) {
        return i;  // broken sequence: drop what was read, decode the rest anew
    }
    const std::string params = buf_.substr(2, i - 2);
    if (!params.empty() && params[0] == '<' && (f == 'M' || f == 'm')) {
        int v[3] = {0, 0, 0};
        int k = 0;
        for (std::size_t p = 1; p < params.size() && k < 3; ++p) {
            char ch = params[p];
            if (ch == ';') ++k;
            else if (ch >= '0' && ch <= '9' && v[k] < 100000) v[k] = v[k] * 10 + (ch - '0');
        }
        if (k == 2) mouse_event(v[0], v[1], v[2], f == 'm', out);
        return i + 1;
    }
    if (f == '~') {
        int n = 0;
        for (std::size_t p = 0; p < params.size() && params[p] >= '0' && params[p] <= '9' && n < 1000;
             ++p)
            n = n * 10 + (params[p] - '0');
        if (int k = csi_tilde_key(n)) out.push_back(key(k));
    } else if (int k = final_key(f)) {
        out.push_back(key(k));
    }
    return i + 1;
}
