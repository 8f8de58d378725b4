#include "kit/term/input_decoder.h"

#include <cstring>

#include "kit/cell.h"
#include "kit/kit.h"

namespace {

constexpr std::size_t kMaxSequence = 64;  // longer "sequences" are noise
constexpr unsigned char kEsc = 0x1B;

InputEvent key(int code) {
    return {InputEvent::key, code, 0, 0};
}

unsigned char byte(const std::string& s, std::size_t i) {
    return static_cast<unsigned char>(s[i]);
}

bool is_final(unsigned char f) {
    return f >= 0x40 && f <= 0x7E;
}

// The byte after ESC that opens a string: OSC, DCS, APC, PM or SOS.
bool opens_string(unsigned char c) {
    return c == ']' || c == 'P' || c == '_' || c == '^' || c == 'X';
}

// The bytes of a UTF-8 character that starts with `lead`.
std::size_t utf8_length(unsigned char lead) {
    return lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
}

// The code point of the UTF-8 character in the first `len` bytes of `s`, or
// 0 when they are not a whole, well-formed one.
char32_t utf8_code_point(const std::string& s, std::size_t len) {
    const auto b = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    if (len != utf8_length(b(0))) return 0;
    char32_t u = b(0) & (len == 2 ? 0x1F : len == 3 ? 0x0F : 0x07);
    for (std::size_t i = 1; i < len; ++i) u = u << 6 | (b(i) & 0x3F);
    return u;
}

// The PC code of Alt with the key that types `c` on a US keyboard: the key's
// scan code << 8, or 0 for a character no key types.
int alt_code(unsigned char c) {
    static constexpr char kShifted[] = "!@#$%^&*()_+{}:\"~|<>?";
    static constexpr char kPlain[] = "1234567890-=[];'`\\,./";
    static constexpr char kRows[][11] = {"qwertyuiop", "asdfghjkl", "zxcvbnm"};
    static constexpr int kRowScan[] = {0x10, 0x1E, 0x2C};
    if (c >= 'A' && c <= 'Z') c = static_cast<unsigned char>(c - 'A' + 'a');
    // Ctrl+Alt+letter; Tab, Enter and Backspace keep their own keys.
    if (c >= 1 && c <= 26 && c != '\t' && c != '\n' && c != '\r' && c != 8)
        c = static_cast<unsigned char>('a' + c - 1);
    if (c != 0)
        if (const char* p = std::strchr(kShifted, c))
            c = static_cast<unsigned char>(kPlain[p - kShifted]);
    int scan = 0;
    for (int r = 0; r < 3 && scan == 0; ++r)
        if (c != 0)
            if (const char* p = std::strchr(kRows[r], c))
                scan = kRowScan[r] + static_cast<int>(p - kRows[r]);
    if (scan == 0) {
        switch (c) {
            case '1':
            case '2':
            case '3':
            case '4':
            case '5':
            case '6':
            case '7':
            case '8':
            case '9':
                scan = 0x78 + (c - '1');
                break;
            case '0':
                scan = 0x81;
                break;
            case '-':
                scan = 0x82;
                break;
            case '=':
                scan = 0x83;
                break;
            case '[':
                scan = 0x1A;
                break;
            case ']':
                scan = 0x1B;
                break;
            case ';':
                scan = 0x27;
                break;
            case '\'':
                scan = 0x28;
                break;
            case '`':
                scan = 0x29;
                break;
            case '\\':
                scan = 0x2B;
                break;
            case ',':
                scan = 0x33;
                break;
            case '.':
                scan = 0x34;
                break;
            case '/':
                scan = 0x35;
                break;
            case ' ':
                scan = 0x39;
                break;
            case '\t':
                scan = 0xA5;
                break;
            case '\r':
            case '\n':
                scan = 0x1C;
                break;
            case 0x08:
            case 0x7F:
                scan = 0x0E;
                break;
            case kEsc:
                scan = 0x01;
                break;
            default:
                break;
        }
    }
    return scan << 8;
}

void push_alt(unsigned char c, std::vector<InputEvent>& out) {
    if (int k = alt_code(c)) out.push_back(key(k));
}

// A mouse report: button bits, 1-based column and row, press or release.
void mouse_event(int b, int x, int y, bool release, std::vector<InputEvent>& out) {
    if (b & 64) return;  // the wheel
    int row = y - 1, col = x - 1;
    if (row < 0 || col < 0 || row > 999 || col > 999) return;
    int msg;
    if (b & 32)
        msg = VC_MOUSE_MOVE;
    else if (release || (b & 3) == 3)
        msg = VC_MOUSE_RELEASE;
    else
        msg = VC_MOUSE_PRESS;
    out.push_back({InputEvent::mouse, msg, row, col});
}

int function_key(int n) {
    return VK_F1 + (n - 1) * 0x100;
}

int csi_tilde_key(int n) {
    switch (n) {
        case 1:
        case 7:
            return VK_HOME;
        case 4:
        case 8:
            return VK_END;
        case 3:
            return VK_DELETE;
        case 5:
            return VK_PGUP;
        case 6:
            return VK_PGDN;
        case 11:
        case 12:
        case 13:
        case 14:
        case 15:
            return function_key(n - 10);
        case 17:
        case 18:
        case 19:
        case 20:
        case 21:
            return function_key(n - 11);
        case 23:
            return VK_F11;
        case 24:
            return VK_F12;
        default:
            return 0;
    }
}

// "1;m" with a modifier m of 2 to 16.
bool modifier_form(const std::string& params) {
    if (params.size() < 3 || params.compare(0, 2, "1;") != 0) return false;
    int m = 0;
    for (std::size_t p = 2; p < params.size(); ++p) {
        if (params[p] < '0' || params[p] > '9' || m > 16) return false;
        m = m * 10 + (params[p] - '0');
    }
    return m >= 2 && m <= 16;
}

// The key of a CSI or SS3 sequence by its final byte.
int final_key(char f) {
    switch (f) {
        case 'A':
            return VK_UP;
        case 'B':
            return VK_DOWN;
        case 'C':
            return VK_RIGHT;
        case 'D':
            return VK_LEFT;
        case 'H':
            return VK_HOME;
        case 'F':
            return VK_END;
        case 'Z':
            return VK_SHIFT_TAB;
        case 'P':
        case 'Q':
        case 'R':
        case 'S':
            return function_key(f - 'P' + 1);
        default:
            return 0;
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
    if ((buf_.empty() && !in_string_) || now_ms - since_ms_ < delay()) return;
    // Whatever is left is not going to be completed: take it as it stands.
    while (!buf_.empty()) {
        std::size_t used = decode(out, true);
        buf_.erase(0, used ? used : 1);
    }
    in_string_ = false;
}

int InputDecoder::delay() const {
    if (in_string_) return sequence_delay_ms_;
    if (buf_.size() == 1) return esc_delay_ms_;
    if (buf_.size() == 2 && byte(buf_, 0) == kEsc &&
        (opens_string(byte(buf_, 1)) || byte(buf_, 1) == kEsc))
        return esc_delay_ms_;
    return sequence_delay_ms_;
}

int InputDecoder::pending_ms(int64_t now_ms) const {
    if (buf_.empty() && !in_string_) return -1;
    int64_t left = since_ms_ + delay() - now_ms;
    return left < 0 ? 0 : static_cast<int>(left);
}

std::size_t InputDecoder::decode(std::vector<InputEvent>& out, bool final) {
    if (in_string_) return skip_string(final);
    const unsigned char c = byte(buf_, 0);
    if (c == kEsc) return decode_escape(out, final);
    if (c == 0x7F || c == 0x08)
        out.push_back(key(VK_BACKSPACE));
    else if (c == '\t')
        out.push_back(key(VK_TAB));
    else if (c == '\r' || c == '\n')
        out.push_back(key(VK_ENTER));
    else if (c >= 0x20 && c < 0x7F)
        out.push_back(key(c));
    if (c < 0xC0) return 1;
    // A UTF-8 character: the PC's character where it has one (a field then
    // refuses it as it refuses any character it does not hold), else nothing.
    const std::size_t used = skip_utf8(0, final);
    if (used == 0) return 0;
    const int ch = unicode_to_cp437_upper(utf8_code_point(buf_, used));
    if (ch >= 0) out.push_back(key(ch));
    return used;
}

std::size_t InputDecoder::skip_utf8(std::size_t at, bool final) const {
    const std::size_t end = at + utf8_length(byte(buf_, at));
    if (buf_.size() < end && !final) return 0;
    std::size_t i = at + 1;
    while (i < end && i < buf_.size() && (byte(buf_, i) & 0xC0) == 0x80) ++i;
    return i;
}

std::size_t InputDecoder::decode_escape(std::vector<InputEvent>& out, bool final) {
    if (buf_.size() == 1) {
        if (!final) return 0;
        out.push_back(key(VK_ESC));
        return 1;
    }
    const unsigned char second = byte(buf_, 1);
    // ESC with one of these is either a sequence or, when nothing follows, an Alt key.
    const bool introducer =
        second == '[' || second == 'O' || second == kEsc || opens_string(second);
    if (introducer && buf_.size() == 2) {
        if (!final) return 0;
        push_alt(second, out);
        return 2;
    }
    if (opens_string(second)) {
        in_string_ = true;
        return 2;
    }
    switch (second) {
        case '[':
            return decode_csi(out, final);
        case 'O': {  // SS3: keypad-mode cursor keys and F1 to F4
            std::size_t i = 2;
            while (i < buf_.size() && byte(buf_, i) >= 0x30 && byte(buf_, i) <= 0x3F) ++i;
            if (i >= buf_.size()) return !final && buf_.size() < kMaxSequence ? 0 : buf_.size();
            if (!is_final(byte(buf_, i))) return i;
            if (buf_[i] == 'M')
                out.push_back(key(VK_ENTER));
            else if (int k = final_key(buf_[i]))
                out.push_back(key(k));
            return i + 1;
        }
        case kEsc:
            // No terminal puts Alt before a mouse report: ESC pressed as the
            // mouse moved is the ESC key.
            if (buf_.size() == 3 && buf_[2] == '[' && !final) return 0;
            if (buf_.size() > 3 && buf_[2] == '[' && (buf_[3] == '<' || buf_[3] == 'M'))
                out.push_back(key(VK_ESC));
            // ESC before a sequence or an Alt key is the Alt modifier again,
            // which changes nothing.
            return 1;
        default:
            break;
    }
    if (second >= 0xC0) return skip_utf8(1, final);  // Alt with a UTF-8 character: no key of ours
    if (second < 0x80) push_alt(second, out);
    return 2;
}

std::size_t InputDecoder::decode_csi(std::vector<InputEvent>& out, bool final) {
    // The Linux console's F1 to F5: ESC [ [ A to E.
    if (buf_[2] == '[') {
        if (buf_.size() < 4) return final ? buf_.size() : 0;
        const unsigned char f = byte(buf_, 3);
        if (!is_final(f)) return 3;
        if (f >= 'A' && f <= 'E') out.push_back(key(function_key(f - 'A' + 1)));
        return 4;
    }
    // The older mouse report carries three raw bytes after "ESC [ M".
    if (buf_[2] == 'M') {
        if (buf_.size() < 6) return final ? buf_.size() : 0;
        auto u = [this](std::size_t i) { return byte(buf_, i) - 32; };
        int b = u(3);
        mouse_event(b, u(4), u(5), (b & 3) == 3, out);
        return 6;
    }
    std::size_t i = 2;
    while (i < buf_.size() && byte(buf_, i) >= 0x20 && byte(buf_, i) <= 0x3F) ++i;
    if (i >= buf_.size()) {
        if (!final && buf_.size() < kMaxSequence) return 0;
        return buf_.size();  // never finished: drop it
    }
    const char f = buf_[i];
    if (!is_final(static_cast<unsigned char>(f))) {
        return i;  // broken sequence: drop what was read, decode the rest anew
    }
    const std::string params = buf_.substr(2, i - 2);
    if (!params.empty() && params[0] == '<' && (f == 'M' || f == 'm')) {
        int v[3] = {0, 0, 0};
        int k = 0;
        for (std::size_t p = 1; p < params.size() && k < 3; ++p) {
            char ch = params[p];
            if (ch == ';')
                ++k;
            else if (ch >= '0' && ch <= '9' && v[k] < 100000)
                v[k] = v[k] * 10 + (ch - '0');
        }
        if (k == 2) mouse_event(v[0], v[1], v[2], f == 'm', out);
        return i + 1;
    }
    // Replies and private sequences ("ESC [ ? ...", "ESC [ > ...") are no keys.
    if (!params.empty() && (params[0] < '0' || params[0] > ';')) return i + 1;
    if (f == '~') {
        int n = 0;
        for (std::size_t p = 0;
             p < params.size() && params[p] >= '0' && params[p] <= '9' && n < 1000; ++p)
            n = n * 10 + (params[p] - '0');
        if (int k = csi_tilde_key(n)) out.push_back(key(k));
    } else if (int k = final_key(f)) {
        // F1 to F4 with modifiers are "1;m"; a cursor position report looks
        // the same with a row and a column.
        const bool report = (f >= 'P' && f <= 'S') && !params.empty() && !modifier_form(params);
        if (!report) out.push_back(key(k));
    }
    return i + 1;
}

std::size_t InputDecoder::skip_string(bool final) {
    for (std::size_t i = 0; i < buf_.size(); ++i) {
        const unsigned char b = byte(buf_, i);
        if (b == 0x07 || b == 0x18 || b == 0x1A) {  // BEL ends it; CAN and SUB cancel it
            in_string_ = false;
            return i + 1;
        }
        if (b != kEsc) continue;
        if (i + 1 == buf_.size()) {
            if (!final) return i;  // the ESC may begin the string terminator: keep it
            in_string_ = false;
            return buf_.size();
        }
        in_string_ = false;
        // ESC \ is the terminator; any other escape ends the string and is read anew.
        return buf_[i + 1] == '\\' ? i + 2 : i;
    }
    return buf_.size();
}
