/*
 * Builds SVG text by string concatenation, either from a buffer of character cells with colour
 * attributes or from plain lines of text. Both entry points open the document with the same
 * header, add a group that sets the font and centring, and close both at the end. For the screen,
 * all backgrounds are written before any foreground, since SVG paints in document order. Each
 * character then goes one of three ways: line characters become stroked paths, blocks and
 * triangles become filled paths, and whatever else is visible becomes text. Nothing is kept
 * between calls.
 */
#include "screen_svg.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace {

// Both sizes are even, so the cell's centre (5, 10) falls on whole units and path coordinates can
// stay integers.
constexpr int kCellW = 10;
constexpr int kCellH = 20;
constexpr int kMidX = kCellW / 2;
constexpr int kMidY = kCellH / 2;
constexpr int kGap = 2;  // half the distance between the two strokes of a double line
// Distance from the top of a cell down to the text baseline, which leaves 5 units below it for
// descenders.
constexpr int kBaseline = 15;
constexpr const char* kFont = "DejaVu Sans Mono,Menlo,Consolas,monospace";

// The VGA text-mode palette.
constexpr const char* kPalette[16] = {
    "#000000", "#0000aa", "#00aa00", "#00aaaa", "#aa0000", "#aa00aa", "#aa5500", "#aaaaaa",
    "#555555", "#5555ff", "#55ff55", "#55ffff", "#ff5555", "#ff55ff", "#ffff55", "#ffffff",
};

// The shades (light, medium, dark) as the foreground over the background.
constexpr const char* kOpacity[4] = {"", " fill-opacity=\"0.75\"", " fill-opacity=\"0.5\"",
                                     " fill-opacity=\"0.25\""};

// The low four bits choose among all sixteen colours. The result points into kPalette, so equal
// colours give equal pointers, and screen_svg relies on that when it compares runs with ==.
const char* fg_of(uint8_t attr) {
    return kPalette[attr & 0x0F];
}
// Only three bits count for the background, so bit 7 has no effect: attribute 0x9F gives entry 1,
// the same as 0x1F.
const char* bg_of(uint8_t attr) {
    return kPalette[(attr >> 4) & 0x07];
}

// The four arms of a line character: 0 none, 1 single, 2 double.
struct Arms {
    int up = 0, down = 0, left = 0, right = 0;
};

// Looks up the arms of a line character and returns false, leaving `a` alone, for codes outside
// the table. For example 0xC4 is entry 17, "0011": single arms to the left and right, a plain
// horizontal line.
bool box_arms(uint8_t ch, Arms& a) {
    // Code page 437, 0xB3 to 0xDA, as up/down/left/right weights.
    static const char* const kTable[] = {
        "1100", "1110", "1120", "2210", "0210", "0120", "2220", "2200", "0220", "2020",
        "2010", "1020", "0110", "1001", "1011", "0111", "1101", "0011", "1111", "1102",
        "2201", "2002", "0202", "2022", "0222", "2202", "0022", "2222", "1022", "2011",
        "0122", "0211", "2001", "1002", "0102", "0201", "2211", "1122", "1010", "0101",
    };
    // The table holds exactly the 40 codes of this range, so the check must change together with
    // it to keep the index in bounds.
    if (ch < 0xB3 || ch > 0xDA) return false;
    const char* w = kTable[ch - 0xB3];
    a = {w[0] - '0', w[1] - '0', w[2] - '0', w[3] - '0'};
    return a.up || a.down || a.left || a.right;
}

// One call can add at most 255 characters, because snprintf cuts off what does not fit in the
// buffer. Text of unbounded length, such as collected path data, has to be added with += instead.
void append(std::string& out, const char* fmt, auto... args) {
    char buf[256];
    std::snprintf(buf, sizeof buf, fmt, args...);
    out += buf;
}

// Path commands for one line character in the cell at (x, y).
void box_path(std::string& d, int x, int y, const Arms& a) {
    // Every arm runs between the cell's edge and its centre, so arms of neighbouring cells meet
    // exactly at the shared edge.
    const int cx = x + kMidX, cy = y + kMidY;
    auto h = [&](int from, int to, int at) { append(d, "M%d %dH%d", from, at, to); };
    auto v = [&](int from, int to, int at) { append(d, "M%d %dV%d", at, from, to); };
    // A double line in either direction along an axis moves the ends of single arms that cross
    // that axis.
    const bool vert_double = a.up == 2 || a.down == 2;
    const bool horiz_double = a.left == 2 || a.right == 2;
    // Where a double stroke stops when it meets the perpendicular arm `arm` on the near
    // (near = true) or the far side of the centre.
    auto stop = [](int mid, int arm, bool near_side) {
        return arm == 2 ? mid + (near_side ? -kGap : kGap) : mid;
    };
    // A single arm that meets a double line runs through the centre to the far stroke, so that
    // corners close. For 0xD6 (down double, right single) in the cell at x = 0, the arm runs from
    // 3 to 10 and touches both vertical strokes, at 3 and 7.
    if (a.right == 1) h(vert_double ? cx - kGap : cx, x + kCellW, cy);
    if (a.left == 1) h(x, vert_double ? cx + kGap : cx, cy);
    if (a.down == 1) v(horiz_double ? cy - kGap : cy, y + kCellH, cx);
    if (a.up == 1) v(y, horiz_double ? cy + kGap : cy, cx);
    if (a.right == 2) {
        // The upper and lower strokes can start at different places. In the corner 0xC9 (down and
        // right double) the upper one is the outer stroke and starts at cx - 2, while the lower
        // one is the inner stroke and starts at cx + 2. The down arm picks matching ends, so the
        // strokes meet.
        const int top = a.up ? stop(cx, a.up, false) : a.down ? stop(cx, a.down, true) : cx;
        const int bottom = a.down ? stop(cx, a.down, false) : a.up ? stop(cx, a.up, true) : cx;
        // With double arms on both sides, a stroke that no vertical arm interrupts is drawn here
        // in one piece across the cell. The left arm below then leaves it out, so the two
        // conditions must stay in step.
        h(a.left == 2 && !a.up ? x : top, x + kCellW, cy - kGap);
        h(a.left == 2 && !a.down ? x : bottom, x + kCellW, cy + kGap);
    }
    if (a.left == 2) {
        const int top = a.up ? stop(cx, a.up, true) : a.down ? stop(cx, a.down, false) : cx;
        const int bottom = a.down ? stop(cx, a.down, true) : a.up ? stop(cx, a.up, false) : cx;
        if (a.right != 2 || a.up) h(x, top, cy - kGap);
        if (a.right != 2 || a.down) h(x, bottom, cy + kGap);
    }
    // The vertical arms follow the same scheme with the axes swapped: l and r are the heights
    // where the left and right strokes end. Here too the down arm draws an uninterrupted stroke at
    // full height and the up arm skips it.
    if (a.down == 2) {
        const int l = a.left ? stop(cy, a.left, false) : a.right ? stop(cy, a.right, true) : cy;
        const int r = a.right ? stop(cy, a.right, false) : a.left ? stop(cy, a.left, true) : cy;
        v(a.up == 2 && !a.left ? y : l, y + kCellH, cx - kGap);
        v(a.up == 2 && !a.right ? y : r, y + kCellH, cx + kGap);
    }
    if (a.up == 2) {
        const int l = a.left ? stop(cy, a.left, true) : a.right ? stop(cy, a.right, false) : cy;
        const int r = a.right ? stop(cy, a.right, true) : a.left ? stop(cy, a.left, false) : cy;
        if (a.down != 2 || a.left) v(y, l, cx - kGap);
        if (a.down != 2 || a.right) v(y, r, cx + kGap);
    }
}

// Blocks, shades and the scroll-bar triangles as filled shapes; false for other characters.
// `shade` is set to the index of its opacity in kOpacity.
bool shape_path(std::string& d, int& shade, int x, int y, uint8_t ch) {
    // Set before the switch so that solid shapes need not mention it; only the three shade
    // characters change it.
    shade = 0;
    auto rect = [&](int rx, int ry, int w, int h) {
        append(d, "M%d %dh%dv%dh%dz", rx, ry, w, h, -w);
    };
    switch (ch) {
        case 0xDB:
            rect(x, y, kCellW, kCellH);
            return true;
        case 0xDC:
            rect(x, y + kCellH / 2, kCellW, kCellH / 2);
            return true;
        case 0xDD:
            rect(x, y, kCellW / 2, kCellH);
            return true;
        case 0xDE:
            rect(x + kCellW / 2, y, kCellW / 2, kCellH);
            return true;
        case 0xDF:
            rect(x, y, kCellW, kCellH / 2);
            return true;
        case 0xFE:
            // A rectangle 6 wide and 8 high, centred in the cell.
            rect(x + 2, y + 6, kCellW - 4, kCellH - 12);
            return true;
        case 0xB0:
            // The index rises as the shade gets lighter: 3 selects an opacity of 0.25, so the
            // cell's background shows through most.
            shade = 3;
            rect(x, y, kCellW, kCellH);
            return true;
        case 0xB1:
            shade = 2;
            rect(x, y, kCellW, kCellH);
            return true;
        case 0xB2:
            shade = 1;
            rect(x, y, kCellW, kCellH);
            return true;
        case 0x1E:
            append(d, "M%d %dL%d %dL%d %dz", x + 1, y + 14, x + 9, y + 14, x + 5, y + 5);
            return true;
        case 0x1F:
            append(d, "M%d %dL%d %dL%d %dz", x + 1, y + 6, x + 9, y + 6, x + 5, y + 15);
            return true;
        case 0x10:
            append(d, "M%d %dL%d %dL%d %dz", x + 1, y + 5, x + 1, y + 15, x + 9, y + 10);
            return true;
        case 0x11:
            append(d, "M%d %dL%d %dL%d %dz", x + 9, y + 5, x + 9, y + 15, x + 1, y + 10);
            return true;
        default:
            return false;
    }
}

// Appends one code point as XML element text. Quotes are not escaped, so the result does not suit
// attribute values. The longest form is three bytes, which covers code points up to 0xFFFF. For
// example 0xE9 becomes the bytes 0xC3 0xA9.
void utf8(std::string& out, char32_t c) {
    if (c == U'&') {
        out += "&amp;";
        return;
    }
    if (c == U'<') {
        out += "&lt;";
        return;
    }
    if (c == U'>') {
        out += "&gt;";
        return;
    }
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Leaves the svg element open for the caller to close.
std::string header(int width, int height, const std::string& title) {
    std::string out;
    append(out,
           "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%d\" height=\"%d\" "
           "viewBox=\"0 0 %d %d\">\n",
           width, height, width, height);
    out += "<title>";
    // Each byte of the title is taken as a code point of its own. The cast keeps bytes from 0x80
    // up from turning negative where char is signed.
    for (char c : title) utf8(out, static_cast<unsigned char>(c));
    out += "</title>\n";
    return out;
}

// One <text> per character, centred in its cell, so that the characters keep to the grid
// whatever the font's advance and whatever the renderer makes of glyph position lists.
void text_run(std::string& out, const std::string& fill, int y,
              const std::vector<std::pair<int, char32_t>>& chars) {
    // Avoids writing an empty group for a run that holds only blanks or drawn shapes.
    if (chars.empty()) return;
    append(out, "<g fill=\"%s\">", fill.c_str());
    for (const auto& [x, c] : chars) {
        // The x given is the cell's middle, which works only inside a group with
        // text-anchor="middle", as both callers open.
        append(out, "<text x=\"%d\" y=\"%d\">", x + kCellW / 2, y + kBaseline);
        utf8(out, c);
        out += "</text>";
    }
    out += "</g>\n";
}

}  // namespace

std::string screen_svg(const ScreenBuffer& s, const std::string& title) {
    std::string out = header(kScreenCols * kCellW, kScreenRows * kCellH, title);
    append(
        out,
        "<g font-family=\"%s\" font-size=\"16\" text-anchor=\"middle\" xml:space=\"preserve\">\n",
        kFont);
    // Backgrounds, one rectangle per run of a colour along a row.
    for (int r = 0; r < kScreenRows; ++r) {
        // The loop has no step of its own: c jumps to the end of the run, which is at least one
        // cell further on.
        for (int c = 0; c < kScreenCols;) {
            const char* bg = bg_of(s.at(r, c).attr);
            int end = c + 1;
            while (end < kScreenCols && bg_of(s.at(r, end).attr) == bg) ++end;
            append(out, "<rect x=\"%d\" y=\"%d\" width=\"%d\" height=\"%d\" fill=\"%s\"/>\n",
                   c * kCellW, r * kCellH, (end - c) * kCellW, kCellH, bg);
            c = end;
        }
    }
    // Foregrounds, one path (lines, or shapes) and one text per run of a colour along a row.
    for (int r = 0; r < kScreenRows; ++r) {
        const int y = r * kCellH;
        for (int c = 0; c < kScreenCols;) {
            const char* fg = fg_of(s.at(r, c).attr);
            int end = c + 1;
            while (end < kScreenCols && fg_of(s.at(r, end).attr) == fg) ++end;
            // Collected over the whole run, so that each kind of drawing costs one path element
            // per colour run, or one per shade, instead of one per cell.
            std::string lines;
            std::string shapes[4];  // by shade
            std::vector<std::pair<int, char32_t>> chars;
            for (int k = c; k < end; ++k) {
                const uint8_t ch = s.at(r, k).ch;
                const int x = k * kCellW;
                Arms a;
                int shade;
                // Shapes go through a temporary string because their shade, and so the string they
                // belong to, is known only once shape_path returns.
                std::string d;
                if (box_arms(ch, a)) {
                    box_path(lines, x, y, a);
                } else if (shape_path(d, shade, x, y, ch)) {
                    // Reached only when shape_path returned true, and it has set `shade` by then.
                    shapes[shade] += d;
                } else if (ch != ' ' && ch != 0 && ch != 0xFF) {
                    chars.emplace_back(x, cp437_to_unicode(ch));
                }
            }
            if (!lines.empty()) {
                append(out, "<path fill=\"none\" stroke=\"%s\" stroke-width=\"1.5\" d=\"", fg);
                out += lines + "\"/>\n";
            }
            // Each opacity needs a path element of its own, since fill-opacity applies to the
            // whole path.
            for (int k = 0; k < 4; ++k) {
                if (shapes[k].empty()) continue;
                append(out, "<path fill=\"%s\"%s d=\"", fg, kOpacity[k]);
                out += shapes[k] + "\"/>\n";
            }
            text_run(out, fg, y, chars);
            c = end;
        }
    }
    out += "</g>\n</svg>\n";
    return out;
}

// The page is sized to its longest line, one cell per byte, plus a margin on every side: 80
// characters give 80 * 10 + 40 = 840 units. With no lines, only the margins remain, a page of 40
// by 40.
std::string paper_svg(const std::vector<std::string>& lines, const std::string& title) {
    constexpr int kMargin = 20;
    size_t cols = 0;
    for (const auto& l : lines) cols = std::max(cols, l.size());
    const int width = static_cast<int>(cols) * kCellW + 2 * kMargin;
    const int height = static_cast<int>(lines.size()) * kCellH + 2 * kMargin;
    std::string out = header(width, height, title);
    append(out, "<rect width=\"%d\" height=\"%d\" fill=\"#ffffff\" stroke=\"#aaaaaa\"/>\n", width,
           height);
    append(
        out,
        "<g font-family=\"%s\" font-size=\"16\" text-anchor=\"middle\" xml:space=\"preserve\">\n",
        kFont);
    for (size_t i = 0; i < lines.size(); ++i) {
        std::vector<std::pair<int, char32_t>> chars;
        for (size_t k = 0; k < lines[i].size(); ++k) {
            const auto ch = static_cast<unsigned char>(lines[i][k]);
            // Only spaces are skipped. Other bytes are drawn as text, line characters included,
            // without the shapes used for the screen.
            if (ch != ' ')
                chars.emplace_back(kMargin + static_cast<int>(k) * kCellW, cp437_to_unicode(ch));
        }
        // Empty lines write nothing but still take up their row, since the height comes from the
        // line's index.
        text_run(out, "#000000", kMargin + static_cast<int>(i) * kCellH, chars);
    }
    out += "</g>\n</svg>\n";
    return out;
}
