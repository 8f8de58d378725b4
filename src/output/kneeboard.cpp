#include "output/kneeboard.h"

#include <cairo-ft.h>
#include <cairo-pdf.h>
#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <initializer_list>

#include "corvalo_version.h"
#include "platform/replace_file.h"

namespace {

constexpr double kMm = 72.0 / 25.4;  // points per millimetre

struct PaperSize {
    Paper paper;
    const char* name;
    double width, height;  // points, portrait
};
constexpr PaperSize kPapers[] = {
    {Paper::a5, "a5", 148 * kMm, 210 * kMm},
    {Paper::half_letter, "half-letter", 5.5 * 72, 8.5 * 72},
    {Paper::a4, "a4", 210 * kMm, 297 * kMm},
    {Paper::letter, "letter", 8.5 * 72, 11 * 72},
};

const PaperSize& size_of(Paper paper) {
    for (const PaperSize& p : kPapers)
        if (p.paper == paper) return p;
    return kPapers[0];
}

// The page is laid out in points for the narrowest kneeboard sheet
// (half-letter) and the shortest (A5); larger paper gets it scaled up whole.
constexpr double kBaseWidth = 5.5 * 72, kBaseHeight = 210 * kMm;

constexpr double kMargin = 15;
constexpr double kTable = 9;  // the table's text: no smaller, to be read in the cockpit
constexpr double kLine = 11;  // the table's line pitch
// A leg's row: the figures in its upper part, the lower part of a split cell
// tall enough to write in.
constexpr double kRowMin = 30, kUpper = 14;
constexpr double kPad = 2.5;  // between a figure and its cell's edge
constexpr double kCaption = 7;
constexpr double kValue = 10;
constexpr double kSplitMin = 30;  // room to write a time or a fuel figure by hand
constexpr double kCheckpointMin = 70;
constexpr std::size_t kNameLines = 3;
// Grey levels that a black-and-white printer turns into a light screen, under
// black text; every edge is a black line of its own.
constexpr double kHeadShade = 0.82, kTotalShade = 0.9;
constexpr double kHair = 0.5, kFrame = 1.0, kWarningFrame = 1.5;

enum Face { sans, sans_bold, mono, mono_bold, kFaces };
// Figures in the monospaced face, whose digits all have one width.
constexpr const char* kFaceNames[kFaces] = {"DejaVu Sans", "DejaVu Sans:bold", "DejaVu Sans Mono",
                                            "DejaVu Sans Mono:bold"};

using Faces = std::array<cairo_font_face_t*, kFaces>;

cairo_font_face_t* find_face(const char* name) {
    FcPattern* want = FcNameParse(reinterpret_cast<const FcChar8*>(name));
    if (!want) return nullptr;
    FcConfigSubstitute(nullptr, want, FcMatchPattern);
    FcDefaultSubstitute(want);
    FcResult result = FcResultNoMatch;
    FcPattern* found = FcFontMatch(nullptr, want, &result);
    FcPatternDestroy(want);
    if (!found) return nullptr;
    cairo_font_face_t* face = cairo_ft_font_face_create_for_pattern(found);
    FcPatternDestroy(found);  // the face holds a reference of its own
    if (cairo_font_face_status(face) != CAIRO_STATUS_SUCCESS) {
        cairo_font_face_destroy(face);
        return nullptr;
    }
    return face;
}

void drop_faces(Faces& faces) {
    for (cairo_font_face_t*& f : faces) {
        if (f) cairo_font_face_destroy(f);
        f = nullptr;
    }
}

bool find_faces(Faces& faces) {
    faces.fill(nullptr);
    for (int f = 0; f < kFaces; ++f)
        if (!(faces[static_cast<std::size_t>(f)] = find_face(kFaceNames[f]))) {
            drop_faces(faces);
            return false;
        }
    return true;
}

// The length of the character at s[i] when it is printable UTF-8, else 0.
std::size_t printable_at(std::string_view s, std::size_t i) {
    const auto b = static_cast<unsigned char>(s[i]);
    if (b < 0x80) return b >= 0x20 && b < 0x7F ? 1 : 0;
    const std::size_t n = b >= 0xF8 ? 0 : b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 0;
    if (n == 0 || i + n > s.size()) return 0;
    char32_t cp = b & (0x7Fu >> n);
    for (std::size_t k = 1; k < n; ++k) {
        const auto c = static_cast<unsigned char>(s[i + k]);
        if ((c & 0xC0u) != 0x80u) return 0;
        cp = (cp << 6) | (c & 0x3Fu);
    }
    constexpr char32_t kLeast[] = {0, 0, 0xA0, 0x800, 0x10000};  // no C1 controls, no overlongs
    const bool surrogate = cp >= 0xD800 && cp < 0xE000;
    return cp >= kLeast[n] && cp <= 0x10FFFF && !surrogate ? n : 0;
}

// The text without its outer blanks, and with every byte that is not part of
// printable UTF-8 as '?' (a trip file's segment name may hold any byte):
// cairo gives up the whole page for one bad string.
std::string printable(const std::string& text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    const std::string_view s(text.data() + first, text.find_last_not_of(' ') + 1 - first);
    std::string out;
    for (std::size_t i = 0; i < s.size();) {
        const std::size_t n = printable_at(s, i);
        if (n)
            out.append(s.substr(i, n));
        else
            out += '?';
        i += n ? n : 1;
    }
    return out;
}

enum class Align { left, centre, right };

struct Pen {
    cairo_t* cr;
    const Faces& faces;

    void use(Face f, double size) const {
        cairo_set_font_face(cr, faces[f]);
        cairo_set_font_size(cr, size);
    }
    double width(Face f, double size, const std::string& s) const {
        use(f, size);
        cairo_text_extents_t e{};
        cairo_text_extents(cr, s.c_str(), &e);
        return e.x_advance;
    }
    // `s` on the baseline `y`, in the span from `x` of `w`.
    void text(Face f, double size, double x, double w, double y, const std::string& raw,
              Align align = Align::left) const {
        const std::string s = printable(raw);
        if (s.empty()) return;
        const double tw = width(f, size, s);
        const double at = align == Align::left     ? x
                          : align == Align::centre ? x + (w - tw) / 2
                                                   : x + w - tw;
        cairo_move_to(cr, at, y);
        cairo_show_text(cr, s.c_str());
    }
    void line(double x0, double y0, double x1, double y1, double lw) const {
        cairo_set_line_width(cr, lw);
        cairo_move_to(cr, x0, y0);
        cairo_line_to(cr, x1, y1);
        cairo_stroke(cr);
    }
    void frame(double x, double y, double w, double h, double lw) const {
        cairo_set_line_width(cr, lw);
        cairo_rectangle(cr, x, y, w, h);
        cairo_stroke(cr);
    }
    void shade(double x, double y, double w, double h, double grey) const {
        cairo_set_source_rgb(cr, grey, grey, grey);
        cairo_rectangle(cr, x, y, w, h);
        cairo_fill(cr);
        cairo_set_source_rgb(cr, 0, 0, 0);
    }
};

// A byte inside a UTF-8 character, not its first.
bool continues(char byte) {
    return (static_cast<unsigned char>(byte) & 0xC0u) == 0x80u;
}

// Greedy word wrap into lines no wider than `w`; a word wider than a line is
// broken where it must be. At most `most` lines, the last cut short with an
// ellipsis when more would be needed.
std::vector<std::string> wrap(const Pen& pen, Face f, double size, const std::string& raw, double w,
                              std::size_t most) {
    const std::string s = printable(raw);
    std::vector<std::string> lines;
    std::string line;
    auto fits = [&](const std::string& t) { return pen.width(f, size, t) <= w; };
    std::size_t i = 0;
    while (i < s.size()) {
        const std::size_t end = std::min(s.find(' ', i), s.size());
        std::string word = s.substr(i, end - i);
        i = end + 1;
        if (word.empty()) continue;
        const std::string joined = line.empty() ? word : line + ' ' + word;
        if (fits(joined)) {
            line = joined;
            continue;
        }
        if (!line.empty()) lines.push_back(line);
        line.clear();
        // Split the word by whole UTF-8 characters.
        while (!fits(word)) {
            std::size_t cut = word.size();
            while (cut > 1 && !fits(word.substr(0, cut))) {
                --cut;
                while (cut > 1 && continues(word[cut])) --cut;
            }
            lines.push_back(word.substr(0, cut));
            word.erase(0, cut);
        }
        line = word;
    }
    if (!line.empty()) lines.push_back(line);
    if (lines.size() > most) {
        lines.resize(most);
        std::string& last = lines.back();
        const std::string ellipsis = "\xE2\x80\xA6";
        while (!last.empty() && !fits(last + ellipsis)) {
            while (!last.empty() && continues(last.back())) last.pop_back();
            if (!last.empty()) last.pop_back();
        }
        last += ellipsis;
    }
    return lines;
}

// A captioned cell: the caption small in its corner, the value below.
struct Field {
    const char* caption;
    const std::string* value;  // nullptr: left blank to write in
    Face face = mono;
};

// A band of captioned cells across `w`, each as wide as its texts need and
// the rest of the width shared out evenly. Returns its height.
double band(const Pen& pen, double x, double y, double w, std::initializer_list<Field> fields) {
    constexpr double h = 24, inset = 3;
    std::vector<double> widths;
    double used = 0;
    for (const Field& f : fields) {
        double need = pen.width(sans, kCaption, f.caption);
        if (f.value) need = std::max(need, pen.width(f.face, kValue, printable(*f.value)));
        widths.push_back(need + 2 * inset);
        used += widths.back();
    }
    const double extra = (w - used) / static_cast<double>(widths.size());
    double at = x;
    std::size_t i = 0;
    for (const Field& f : fields) {
        const double cw = std::max(widths[i++] + extra, 0.0);
        pen.frame(at, y, cw, h, kHair);
        pen.text(sans, kCaption, at + inset, cw, y + 8, f.caption);
        if (f.value) pen.text(f.face, kValue, at + inset, cw, y + h - 5, *f.value);
        at += cw;
    }
    return h;
}

struct Column {
    const char* head;
    const char* sub;  // the heading's second line: the actual figure where split
    std::string KneeboardLeg::*field;
    bool split;  // the lower half of each row is left for the actual figure
};
constexpr Column kColumns[] = {
    {"Checkpoint", "", &KneeboardLeg::checkpoint, false},
    {"MC", "", &KneeboardLeg::course, false},
    {"Wind", "", &KneeboardLeg::wind, false},
    {"WCA", "", &KneeboardLeg::correction, false},
    {"MH", "", &KneeboardLeg::heading, false},
    {"Dist", "NM", &KneeboardLeg::distance, false},
    {"GS", "kt", &KneeboardLeg::groundspeed, false},
    {"ETE", "", &KneeboardLeg::time, false},
    {"ETA", "ATA", &KneeboardLeg::arrival, true},
    {"Fuel", "used", &KneeboardLeg::fuel_used, false},
    {"Rem", "check", &KneeboardLeg::fuel_left, true},
};
constexpr std::size_t kColumnCount = std::size(kColumns);

// The leg table with its heading and totals row. Returns its height.
double leg_table(const Pen& pen, double x, double y, double w, const Kneeboard& k) {
    // Every figure column as wide as its widest text; the checkpoint gets the rest.
    std::array<double, kColumnCount> widths{};
    double figures = 0;
    for (std::size_t c = 1; c < kColumnCount; ++c) {
        const Column& col = kColumns[c];
        double need =
            std::max(pen.width(sans_bold, kTable, col.head), pen.width(sans, kTable, col.sub));
        for (const KneeboardLeg& leg : k.legs)
            need = std::max(need, pen.width(mono, kTable, printable(leg.*col.field)));
        need = std::max(need, pen.width(mono_bold, kTable, printable(k.totals.*col.field)));
        widths[c] = std::max(need + 2 * kPad, col.split ? kSplitMin : 0.0);
        figures += widths[c];
    }
    widths[0] = std::max(w - figures, kCheckpointMin);

    auto verticals = [&](double top, double bottom) {
        double at = x;
        for (std::size_t c = 0; c + 1 < kColumnCount; ++c) {
            at += widths[c];
            pen.line(at, top, at, bottom, kHair);
        }
    };
    auto halves = [&](double at_y) {
        double at = x;
        for (std::size_t c = 0; c < kColumnCount; ++c) {
            if (kColumns[c].split) pen.line(at, at_y, at + widths[c], at_y, kHair);
            at += widths[c];
        }
    };

    const double head_h = 2 * kLine + 4;
    pen.shade(x, y, w, head_h, kHeadShade);
    double at = x;
    for (std::size_t c = 0; c < kColumnCount; ++c) {
        const Align align = c == 0 ? Align::left : Align::centre;
        const double tx = at + kPad, tw = widths[c] - 2 * kPad;
        pen.text(sans_bold, kTable, tx, tw, y + kLine, kColumns[c].head, align);
        pen.text(sans, kTable, tx, tw, y + 2 * kLine, kColumns[c].sub, align);
        at += widths[c];
    }
    halves(y + head_h / 2);
    double row = y + head_h;
    pen.line(x, row, x + w, row, kHair);

    for (const KneeboardLeg& leg : k.legs) {
        const std::vector<std::string> name =
            wrap(pen, sans, kTable, leg.checkpoint, widths[0] - 2 * kPad, kNameLines);
        const double first = row + kUpper - 3.5;  // the upper part's baseline
        const double h =
            std::max(kRowMin, first + kLine * static_cast<double>(name.size()) - row - 3);
        for (std::size_t i = 0; i < name.size(); ++i)
            pen.text(sans, kTable, x + kPad, widths[0], first + kLine * static_cast<double>(i),
                     name[i]);
        at = x + widths[0];
        for (std::size_t c = 1; c < kColumnCount; ++c) {
            pen.text(mono, kTable, at + kPad, widths[c] - 2 * kPad, first, leg.*kColumns[c].field,
                     Align::right);
            at += widths[c];
        }
        halves(row + kUpper);
        row += h;
        pen.line(x, row, x + w, row, kHair);
    }

    const double total_h = kLine + 5;
    pen.shade(x, row, w, total_h, kTotalShade);
    pen.line(x, row, x + w, row, kFrame);
    pen.text(sans_bold, kTable, x + kPad, widths[0], row + kLine, k.totals.checkpoint);
    at = x + widths[0];
    for (std::size_t c = 1; c < kColumnCount; ++c) {
        pen.text(mono_bold, kTable, at + kPad, widths[c] - 2 * kPad, row + kLine,
                 k.totals.*kColumns[c].field, Align::right);
        at += widths[c];
    }
    row += total_h;
    verticals(y, row);
    pen.frame(x, y, w, row - y, kFrame);
    return row - y;
}

// A blank box to write in, captioned; `halves` parts it into the departure
// and the arrival airport's.
void write_in(const Pen& pen, double x, double y, double w, double h, const char* caption,
              bool halves = false) {
    pen.frame(x, y, w, h, kHair);
    pen.text(sans_bold, kCaption, x + 3, w, y + 8, caption);
    if (!halves) return;
    pen.line(x + w / 2, y + 10, x + w / 2, y + h, kHair);
    pen.text(sans, kCaption, x + 3, w, y + 17, "Departure");
    pen.text(sans, kCaption, x + w / 2 + 3, w, y + 17, "Arrival");
}

void draw_page(const Pen& pen, const Kneeboard& k, double w, double h) {
    const double x = kMargin, right = w - kMargin, width = right - x;
    double y = kMargin;

    pen.text(sans_bold, 14, x, width, y + 12, k.trip);
    pen.text(mono, kValue, x, width, y + 12, k.date, Align::right);
    y += 20;

    const std::string deg_f =
        "\xC2\xB0"
        "F";
    const std::string t_dep = "Temp dep " + deg_f, t_crz = "Temp cruise " + deg_f;
    y += band(pen, x, y, width,
              {{"Aircraft", &k.aircraft, sans_bold},
               {"Altitude ft", &k.altitude},
               {"RPM", &k.rpm},
               {"MP inHg", &k.manifold},
               {"Power %", &k.bhp},
               {"TAS kt", &k.tas}});
    y += band(pen, x, y, width,
              {{"Departure UTC", &k.departure},
               {"Time off", nullptr},
               {"Fuel flow gal/h", &k.fuel_flow},
               {t_dep.c_str(), &k.temp_departure},
               {t_crz.c_str(), &k.temp_cruise},
               {"Altimeter inHg", &k.altimeter}});
    y += 6;

    y += leg_table(pen, x, y, width, k);
    y += 6;

    y += band(pen, x, y, width,
              {{"Climb NM", &k.climb_distance},
               {"Climb time", &k.climb_time},
               {"Descent NM", &k.descent_distance},
               {"Descent time", &k.descent_time}});
    y += band(pen, x, y, width,
              {{"Usable gal", &k.usable},
               {"Taxi gal", &k.taxi},
               {"Trip gal", &k.trip_fuel},
               {"Reserve gal", &k.reserve},
               {"Extra gal", &k.extra},
               {"Endurance", &k.endurance}});

    if (!printable(k.warning).empty()) {
        y += 4;
        const std::vector<std::string> lines =
            wrap(pen, sans_bold, kTable, k.warning, width - 8, kNameLines);
        const double box = static_cast<double>(lines.size()) * kLine + 6;
        pen.frame(x, y, width, box, kWarningFrame);
        for (std::size_t i = 0; i < lines.size(); ++i)
            pen.text(sans_bold, kTable, x + 4, width, y + 1 + kLine * static_cast<double>(i + 1),
                     lines[i]);
        y += box;
    }
    y += 6;

    // What is left of the page: the blanks the pilot fills in before the flight.
    const double rest = std::max(h - kMargin - y, 60.0);
    const double r1 = rest * 0.38, r2 = rest * 0.24, r3 = rest - r1 - r2;
    write_in(pen, x, y, width / 2, r1, "Frequencies", true);
    write_in(pen, x + width / 2, y, width / 2, r1, "ATIS", true);
    y += r1;
    write_in(pen, x, y, width * 0.4, r2, "Runways", true);
    write_in(pen, x + width * 0.4, y, width * 0.4, r2, "Clearance");
    write_in(pen, x + width * 0.8, y, width * 0.2, r2, "Squawk");
    y += r2;
    write_in(pen, x, y, width, r3, "Notes");
}

// "2026-06-01T14:07:09Z", the form cairo takes for the document's date.
std::string iso_date(std::time_t t) {
    std::tm tm{};
    char out[32] = "";
    if (gmtime_r(&t, &tm)) std::strftime(out, sizeof out, "%Y-%m-%dT%H:%M:%SZ", &tm);
    return out;
}

cairo_status_t write_to(void* stream, const unsigned char* data, unsigned int length) {
    return std::fwrite(data, 1, length, static_cast<std::FILE*>(stream)) == length
               ? CAIRO_STATUS_SUCCESS
               : CAIRO_STATUS_WRITE_ERROR;
}

bool render(std::FILE* out, const Kneeboard& k, Paper paper, const Faces& faces,
            std::time_t created) {
    const PaperSize& size = size_of(paper);
    cairo_surface_t* surface =
        cairo_pdf_surface_create_for_stream(write_to, out, size.width, size.height);
    const std::string title = printable(k.trip.empty() ? "Kneeboard" : k.trip + " kneeboard");
    cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_TITLE, title.c_str());
    cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_CREATOR, "Corvalo " CORVALO_VERSION);
    const std::string date = iso_date(created);
    if (!date.empty())
        cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_CREATE_DATE, date.c_str());

    cairo_t* cr = cairo_create(surface);
    const double scale = std::min(size.width / kBaseWidth, size.height / kBaseHeight);
    cairo_scale(cr, scale, scale);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_SQUARE);
    draw_page(Pen{cr, faces}, k, size.width / scale, size.height / scale);
    cairo_show_page(cr);
    const bool drawn = cairo_status(cr) == CAIRO_STATUS_SUCCESS;
    cairo_destroy(cr);
    cairo_surface_finish(surface);
    const bool ok = drawn && cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    return ok;
}

}  // namespace

bool paper_by_name(std::string_view name, Paper& paper) {
    for (const PaperSize& p : kPapers)
        if (name == p.name) {
            paper = p.paper;
            return true;
        }
    return false;
}

const char* paper_name(Paper paper) {
    return size_of(paper).name;
}

KneeboardWrite write_kneeboard(const Kneeboard& k, Paper paper, const std::string& path,
                               std::time_t created) {
    if (k.legs.size() > kKneeboardLegs) return KneeboardWrite::too_many_legs;
    Faces faces{};
    if (!find_faces(faces)) return KneeboardWrite::no_font;
    platform::ReplacingFile file;
    if (path.empty() || platform::replace_refused(path.c_str()) ||
        !platform::replace_begin(file, path.c_str())) {
        drop_faces(faces);
        return KneeboardWrite::cannot_open;
    }
    const bool drawn = render(file.stream, k, paper, faces, created);
    drop_faces(faces);
    if (!drawn) {
        platform::replace_abort(file);
        return KneeboardWrite::write_error;
    }
    return platform::replace_commit(file) ? KneeboardWrite::ok : KneeboardWrite::write_error;
}
