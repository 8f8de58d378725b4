#pragma once
// A rectangle of the screen as a test expects it: rows of text (UTF-8) and a
// parallel grid of attribute keys, each key a character standing for an
// attribute byte in `keys`. The key '?' accepts any attribute; `any_char`,
// when set, accepts any character. The same form serves the headless
// backend's cell buffer and the end-to-end terminal. No GoogleTest here.
#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

struct ExpectedScreen {
    int top = 0;
    int left = 0;
    std::vector<std::string> text;
    std::vector<std::string> attrs;
    std::map<char, int> keys;
    char32_t any_char = 0;
};

inline std::u32string to_u32(std::string_view s) {
    std::u32string out;
    size_t i = 0;
    while (i < s.size()) {
        auto b = static_cast<unsigned char>(s[i]);
        int extra = b < 0x80 ? 0 : (b >> 5) == 6 ? 1 : (b >> 4) == 14 ? 2 : (b >> 3) == 30 ? 3 : -1;
        if (extra < 0 || i + static_cast<size_t>(extra) >= s.size()) {
            out += U'\uFFFD';
            ++i;
            continue;
        }
        char32_t c = extra == 0 ? b : static_cast<char32_t>(b & (0x3F >> extra));
        const auto n = static_cast<size_t>(extra);
        bool ok = true;
        for (size_t k = 1; k <= n; ++k) {
            auto cont = static_cast<unsigned char>(s[i + k]);
            if ((cont & 0xC0) != 0x80) ok = false;
            c = (c << 6) | (cont & 0x3F);
        }
        out += ok ? c : U'\uFFFD';
        i += ok ? n + 1 : 1;
    }
    return out;
}

inline std::string to_utf8(std::u32string_view text) {
    std::string out;
    for (char32_t c : text) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

// An expected screen written as pairs of rows from (`top`, `left`): each
// row's text, then its attribute keys, one a cell, as `keys` reads them.
inline ExpectedScreen grid(int top, int left, const std::map<char, int>& keys,
                           const std::vector<std::string>& rows) {
    ExpectedScreen s;
    s.top = top;
    s.left = left;
    s.keys = keys;
    for (size_t i = 0; i + 1 < rows.size(); i += 2) {
        s.text.push_back(rows[i]);
        s.attrs.push_back(rows[i + 1]);
    }
    return s;
}

// A rectangle of one character in one attribute, corners inclusive.
inline ExpectedScreen uniform(int top, int left, int bottom, int right, char32_t ch, int attr) {
    ExpectedScreen s;
    s.top = top;
    s.left = left;
    s.keys = {{'x', attr}};
    const auto width = static_cast<size_t>(right - left + 1);
    for (int r = top; r <= bottom; ++r) {
        s.text.push_back(to_utf8(std::u32string(width, ch)));
        s.attrs.push_back(std::string(width, 'x'));
    }
    return s;
}

inline std::string hex2(int v) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "0x%02X", v);
    return buf;
}

inline std::string describe_char(char32_t c) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "U+%04X", static_cast<unsigned>(c));
    std::string out = buf;
    if (c >= 0x20) out += " '" + to_utf8(std::u32string(1, c)) + "'";
    return out;
}

// Reads one cell of a screen: its character, and its attribute byte.
using CellChar = std::function<char32_t(int row, int col)>;
using CellAttr = std::function<int(int row, int col)>;

// Empty when the cells show `want`; otherwise a readable side-by-side report.
inline std::string compare_cells(const ExpectedScreen& want, const CellChar& cell_char,
                                 const CellAttr& cell_attr) {
    std::ostringstream report;
    std::vector<std::string> details;
    int bad_cells = 0;
    size_t width = 0;
    for (const auto& t : want.text) width = std::max(width, to_u32(t).size());
    for (const auto& a : want.attrs) width = std::max(width, a.size());
    size_t height = std::max(want.text.size(), want.attrs.size());

    auto key_of = [&want](int attr) {
        for (const auto& [k, v] : want.keys)
            if (v == attr && k != '?') return k;
        return '#';
    };

    std::ostringstream rows;
    for (size_t i = 0; i < height; ++i) {
        int r = want.top + static_cast<int>(i);
        std::u32string wt = i < want.text.size() ? to_u32(want.text[i]) : U"";
        std::string wa = i < want.attrs.size() ? want.attrs[i] : "";
        std::u32string gt;
        std::string ga, marks;
        bool row_bad = false;
        for (size_t j = 0; j < width; ++j) {
            int c = want.left + static_cast<int>(j);
            char32_t got_c = cell_char(r, c);
            int got_a = cell_attr(r, c);
            gt += got_c;
            ga += key_of(got_a);
            bool char_bad = j < wt.size() && wt[j] != want.any_char && wt[j] != got_c;
            bool attr_bad = false;
            std::string want_attr = "any";
            if (j < wa.size() && wa[j] != '?') {
                auto it = want.keys.find(wa[j]);
                if (it == want.keys.end()) {
                    details.push_back(std::string("attribute key '") + wa[j] +
                                      "' is not in the key table");
                    attr_bad = true;
                } else {
                    attr_bad = it->second != got_a;
                    want_attr = hex2(it->second);
                }
            }
            marks += char_bad && attr_bad ? '*' : char_bad ? 'c' : attr_bad ? 'a' : ' ';
            if (char_bad || attr_bad) {
                row_bad = true;
                if (++bad_cells <= 12) {
                    std::string want_char = j < wt.size() ? describe_char(wt[j]) : "any";
                    details.push_back("(" + std::to_string(r) + "," + std::to_string(c) +
                                      ") want " + want_char + " attr " + want_attr + ", got " +
                                      describe_char(got_c) + " attr " + hex2(got_a));
                }
            }
        }
        char num[16];
        std::snprintf(num, sizeof num, "%2d", r);
        rows << (row_bad ? "!" : " ") << num << " want |" << to_utf8(wt) << "|\n"
             << "    got  |" << to_utf8(gt) << "|\n";
        if (!wa.empty())
            rows << "    want |" << wa << "|\n"
                 << "    got  |" << ga << "|\n";
        if (row_bad) rows << "         " << marks << "\n";
    }
    if (bad_cells == 0 && details.empty()) return "";
    report << bad_cells << " cell(s) differ in the rectangle at (" << want.top << "," << want.left
           << "), " << height << " rows x " << width << " columns"
           << " (c: character, a: attribute, *: both; attribute keys:";
    for (const auto& [k, v] : want.keys) report << " " << k << "=" << hex2(v);
    report << ", #=other)\n" << rows.str();
    for (const auto& d : details) report << "  " << d << "\n";
    if (bad_cells > 12) report << "  ... and " << bad_cells - 12 << " more\n";
    return report.str();
}
