#include "kit/forms.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "kit/internal.h"

namespace {

void set(VcWindow* w, int row, int col, uint8_t ch, uint8_t attr) {
    if (w->on_page(row, col)) w->cell(row, col) = Cell{ch, attr};
}

// The object's cells changed: their place on the screen needs composing.
void damage(const VcObject* o) {
    for (int r = o->row; r < o->row + o->rows; ++r)
        kit_damage_page(o->win, r, o->col, o->col + o->cols - 1);
}

// --- list box ----------------------------------------------------------------

class ListBox : public VcObject {
   public:
    ListBox(int visible, int width, std::vector<const char*> entries, int16_t* bound, int flags)
        : visible_(std::max(visible, 1)),
          width_(width),
          entries_(std::move(entries)),
          bound_(bound),
          flags_(flags) {}

    void load() override {
        int n = count();
        sel_ = bound_ ? std::clamp(*bound_ - 1, 0, std::max(n - 1, 0)) : 0;
        top_ = sel_ < visible_ ? 0 : sel_ - visible_ + 1;
        // The border is drawn once, so labels written over it later stay.
        for (int r = std::max(row, 0); r < std::min(row + rows, win->page_rows); ++r)
            kit_frame_row(&win->cell(r, 0), r, row, col, row + rows - 1, col + cols - 1, 0,
                          win->page_cols - 1, kit_border(&VcTheme::list_border), scheme->border);
    }

    void store() override {
        if (bound_) *bound_ = static_cast<int16_t>(sel_ + 1);
    }

    void draw() override {
        for (int i = 0; i < visible_; ++i) {
            int e = top_ + i;
            const char* text = e < count() ? entries_[static_cast<std::size_t>(e)] : "";
            uint8_t a = e != sel_     ? scheme->normal
                        : has_focus() ? scheme->select_focus
                                      : scheme->select;
            std::size_t len = std::strlen(text);
            for (int c = 0; c < width_; ++c) {
                uint8_t ch = static_cast<std::size_t>(c) < len ? static_cast<uint8_t>(text[c])
                                                               : static_cast<uint8_t>(' ');
                set(win, row + 1 + i, col + 1 + c, ch, a);
            }
        }
        if (flags_ & VC_LB_SCROLLBAR) draw_scrollbar();
        damage(this);
    }

    int key(int code) override {
        switch (code) {
            case VK_UP:
                move_to(sel_ - 1);
                return 0;
            case VK_DOWN:
                move_to(sel_ + 1);
                return 0;
            case VK_PGUP:
                move_to(sel_ - visible_);
                return 0;
            case VK_PGDN:
                move_to(sel_ + visible_);
                return 0;
            case VK_HOME:
                move_to(0);
                return 0;
            case VK_END:
                move_to(count() - 1);
                return 0;
            default:
                return -1;
        }
    }

    void mouse(int msg, int prow, int pcol) override {
        if (msg == VC_MOUSE_RELEASE || msg == VC_MOUSE_MOVE) return;
        int i = prow - row - 1;
        bool on_bar = (flags_ & VC_LB_SCROLLBAR) && pcol == col + cols - 1;
        if (on_bar && msg != VC_MOUSE_DRAG) {
            if (i < 0 || i >= visible_) return;
            if (int step = kit_bar_step(bar(), prow)) move_to(sel_ + step);
            return;
        }
        if (i >= 0 && i < visible_ && pcol > col && pcol < col + cols - 1) move_to(top_ + i);
    }

   private:
    int count() const { return static_cast<int>(entries_.size()); }

    void move_to(int e) {
        int n = count();
        if (n == 0) return;
        sel_ = std::clamp(e, 0, n - 1);
        if (sel_ < top_) top_ = sel_;
        if (sel_ >= top_ + visible_) top_ = sel_ - visible_ + 1;
        draw();
    }

    // The bar in the right border, in page rows, over the entries.
    ScrollBar bar() const { return kit_bar(row + 1, row + visible_, sel_, count() - 1, visible_); }

    void draw_scrollbar() {
        if (visible_ < 3) return;
        ScrollBar b = bar();
        for (int r = b.first; r <= b.last; ++r)
            set(win, r, col + cols - 1, kit_bar_glyph(b, r, true), scheme->border);
    }

    int visible_, width_;
    std::vector<const char*> entries_;
    int16_t* bound_;
    int flags_;
    int sel_ = 0, top_ = 0;
};

// --- entry fields ---------------------------------------------------------------

class EntryField : public VcObject {
   protected:
    void focus_changed(bool gained) override {
        fresh_ = gained;
        draw();
    }
    uint8_t colour() const { return has_focus() ? scheme->focus : scheme->normal; }
    // The first character typed after the focus came replaces the content.
    bool fresh_ = false;
};

class NumField : public EntryField {
   public:
    NumField(int width, int16_t* bound) : width_(width), bound_(bound) {}

    void load() override { put_value(bound_ ? *bound_ : 0); }

    void store() override {
        if (bound_) *bound_ = static_cast<int16_t>(value());
    }

    void put_text(const char* text) override { put_value(std::atoi(text)); }

    void draw() override {
        std::string t = shown();
        // A value that does not fit (one put in, not typed) shows as stars,
        // as masked numbers do, never cut to its last digits.
        if (static_cast<int>(t.size()) > width_) t.assign(static_cast<std::size_t>(width_), '*');
        int pad = width_ - static_cast<int>(t.size());
        for (int c = 0; c < width_; ++c)
            set(win, row, col + c,
                c < pad ? ' ' : static_cast<uint8_t>(t[static_cast<std::size_t>(c - pad)]),
                colour());
        damage(this);
    }

    int key(int code) override {
        if (code >= '0' && code <= '9') {
            if (fresh_) {
                negative_ = false;
                digits_.clear();
            }
            fresh_ = false;
            std::string d = digits_ == "0" ? "" : digits_;
            d += static_cast<char>(code);
            if (fits(negative_, d)) digits_ = d;
            draw();
            return 0;
        }
        if (code == '-' || code == '+') {
            if (fresh_) {  // a new value, its sign included
                negative_ = false;
                digits_.clear();
            }
            fresh_ = false;
            // "-" turns the sign over, "+" makes the number positive.
            bool want = code == '-' ? !negative_ : false;
            if (fits(want, digits_)) negative_ = want;
            draw();
            return 0;
        }
        if (code == VK_BACKSPACE || code == VK_DELETE) {
            fresh_ = false;
            if (!digits_.empty())
                digits_.pop_back();
            else
                negative_ = false;
            draw();
            return 0;
        }
        if (code >= 32 && code <= 255) return 0;  // refused
        return -1;
    }

    bool cursor(int* prow, int* pcol) const override {
        *prow = row;
        *pcol = col + width_ - 1;
        return true;
    }

   private:
    // An entry fits when it takes no more cells than the field has (its sign
    // included) and stays within a 16-bit number, so nothing can wrap.
    bool fits(bool negative, const std::string& d) const {
        int len = static_cast<int>(d.size()) + (negative ? 1 : 0);
        if (len > width_) return false;
        long v = d.empty() ? 0 : std::atol(d.c_str());
        return negative ? -v >= -32768 : v <= 32767;
    }
    long value() const {
        long v = digits_.empty() ? 0 : std::atol(digits_.c_str());
        return negative_ ? -v : v;
    }
    std::string shown() const { return (negative_ ? "-" : "") + digits_; }
    void put_value(long v) {
        negative_ = v < 0;
        digits_ = std::to_string(v < 0 ? -v : v);
    }

    int width_;
    int16_t* bound_;
    bool negative_ = false;
    std::string digits_ = "0";
};

class TextField : public EntryField {
   public:
    TextField(int width, char* bound) : width_(width), bound_(bound) {}

    void load() override { put_text(bound_ ? bound_ : ""); }

    void store() override {
        if (!bound_) return;
        for (int i = 0; i < width_; ++i)
            bound_[i] =
                i < static_cast<int>(text_.size()) ? text_[static_cast<std::size_t>(i)] : ' ';
        bound_[width_] = '\0';
    }

    void put_text(const char* text) override {
        text_.assign(text, strnlen(text, static_cast<std::size_t>(width_)));
        pos_ = 0;
    }

    void draw() override {
        for (int c = 0; c < width_; ++c)
            set(win, row, col + c,
                c < static_cast<int>(text_.size())
                    ? static_cast<uint8_t>(text_[static_cast<std::size_t>(c)])
                    : ' ',
                colour());
        damage(this);
    }

    int key(int code) override {
        int len = static_cast<int>(text_.size());
        if (code >= 32 && code <= 126) {
            if (fresh_) {
                text_.clear();
                pos_ = 0;
            }
            fresh_ = false;
            if (pos_ >= width_) {
                vcBell();
                return 0;
            }
            // ASCII capitals, not the locale's: a Turkish "i" has none in one byte.
            char ch = static_cast<char>(code >= 'a' && code <= 'z' ? code - 'a' + 'A' : code);
            if (pos_ < static_cast<int>(text_.size()))
                text_[static_cast<std::size_t>(pos_)] = ch;
            else
                text_.push_back(ch);
            ++pos_;
            draw();
            return 0;
        }
        // A character of the PC's upper half has no place here.
        if (code >= 128 && code <= 255) {
            vcBell();
            return 0;
        }
        fresh_ = false;
        switch (code) {
            case VK_BACKSPACE:
                if (pos_ > 0) text_.erase(static_cast<std::size_t>(--pos_), 1);
                break;
            case VK_DELETE:
                if (pos_ < len) text_.erase(static_cast<std::size_t>(pos_), 1);
                break;
            case VK_LEFT:
                pos_ = std::max(pos_ - 1, 0);
                break;
            case VK_RIGHT:
                pos_ = std::min(pos_ + 1, std::min(len, width_));
                break;
            case VK_HOME:
                pos_ = 0;
                break;
            case VK_END:
                pos_ = std::min(len, width_);
                break;
            default:
                return -1;
        }
        draw();
        return 0;
    }

    bool cursor(int* prow, int* pcol) const override {
        *prow = row;
        *pcol = col + std::min(pos_, width_ - 1);
        return true;
    }

   private:
    int width_;
    char* bound_;
    std::string text_;
    int pos_ = 0;
};

// --- push button -------------------------------------------------------------------

class PushButton : public VcObject {
   public:
    explicit PushButton(const char* label) : label_(label) {}

    void draw() override {
        uint8_t a = has_focus() ? scheme->focus : scheme->normal;
        for (int c = 0; c < cols; ++c)
            set(win, row, col + c, static_cast<uint8_t>(label_[static_cast<std::size_t>(c)]), a);
        damage(this);
    }

    int key(int code) override {
        if (code != VK_ENTER) return -1;
        press();
        return 0;
    }

    void mouse(int msg, int, int) override {
        if (msg == VC_MOUSE_RELEASE && kit().armed == this) press();
    }

   private:
    void press() {
        if (fn) fn(this);
    }
    std::string label_;
};

template <typename T>
VcObject* add(VcWindow* win, std::unique_ptr<T> obj, int row, int col, int rows, int cols,
              const VcScheme* scheme, const char* status, VcButtonFn fn = nullptr) {
    obj->row = row;
    obj->col = col;
    obj->rows = rows;
    obj->cols = cols;
    obj->scheme = scheme ? scheme : kit_scheme(&VcTheme::button_scheme);
    obj->status = status ? status : "";
    obj->fn = fn;
    VcObject* p = obj.get();
    vcAddObject(win, std::move(obj));
    return p;
}

}  // namespace

VcObject* vcListBox(VcWindow* win, int row, int col, int visible, int width,
                    std::vector<const char*> entries, int16_t* selection, int flags,
                    const VcScheme* scheme, const char* status) {
    return add(win, std::make_unique<ListBox>(visible, width, std::move(entries), selection, flags),
               row, col, visible + 2, width + 2,
               scheme ? scheme : kit_scheme(&VcTheme::list_scheme), status);
}

VcObject* vcNumField(VcWindow* win, int row, int col, const char* mask, int16_t* value,
                     const VcScheme* scheme, const char* status) {
    int width = static_cast<int>(std::strlen(mask));
    return add(win, std::make_unique<NumField>(width, value), row, col, 1, width,
               scheme ? scheme : kit_scheme(&VcTheme::button_scheme), status);
}

VcObject* vcTextField(VcWindow* win, int row, int col, const char* mask, char* text,
                      const VcScheme* scheme, const char* status) {
    int width = static_cast<int>(std::strlen(mask));
    return add(win, std::make_unique<TextField>(width, text), row, col, 1, width,
               scheme ? scheme : kit_scheme(&VcTheme::text_scheme), status);
}

VcObject* vcPushButton(VcWindow* win, int row, int col, const char* label, VcButtonFn fn,
                       const VcScheme* scheme, const char* status) {
    return add(win, std::make_unique<PushButton>(label), row, col, 1,
               static_cast<int>(std::strlen(label)),
               scheme ? scheme : kit_scheme(&VcTheme::button_scheme), status, fn);
}

int vcPutFldBuf(VcObject* field, const char* text) {
    if (!field || !text) return -1;
    field->put_text(text);
    return 0;
}
