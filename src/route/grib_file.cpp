#include "route/grib_file.h"

#include <eccodes.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>

namespace route {

namespace {

struct HandleDelete {
    void operator()(codes_handle* h) const { codes_handle_delete(h); }
};
using Handle = std::unique_ptr<codes_handle, HandleDelete>;

void quiet(const codes_context*, int, const char*) {}

// Ten years ahead of its run: beyond every model's longest forecast.
constexpr long kMaxStepHours = 10L * 366 * 24;

// ecCodes reads NCEP's files, which carry u and v in one message, as two
// fields only with its multi-field support on; its own messages would reach
// the user's terminal.
codes_context* context() {
    static codes_context* const c = [] {
        codes_context* d = codes_context_get_default();
        codes_context_set_logging_proc(d, quiet);
        codes_grib_multi_support_on(d);
        return d;
    }();
    return c;
}

// ecCodes keeps the rest of a multi-field message it is part way through for
// the file; this lets it go when a pass over the file ends, however it ends.
struct MultiReset {
    std::FILE* f;
    ~MultiReset() { codes_grib_multi_support_reset_file(context(), f); }
};

// The next field of the file; null at its end (with `err` 0) or on a fault.
Handle next_field(std::FILE* f, int* err) {
    *err = 0;
    return Handle(codes_handle_new_from_file(context(), f, PRODUCT_GRIB, err));
}

std::string text_key(codes_handle* h, const char* key) {
    char buf[256];
    std::size_t len = sizeof buf;
    if (codes_get_string(h, key, buf, &len) != 0) return {};
    buf[sizeof buf - 1] = '\0';
    std::string s(buf);
    for (char& c : s)
        if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) > 0x7E) c = '?';
    return s;
}

long long_key(codes_handle* h, const char* key, long fallback = 0) {
    long v = 0;
    return codes_get_long(h, key, &v) == 0 ? v : fallback;
}

double double_key(codes_handle* h, const char* key) {
    double v = 0;
    return codes_get_double(h, key, &v) == 0 ? v : std::numeric_limits<double>::quiet_NaN();
}

// YYYYMMDD and HHMM as ecCodes gives them; false for no such time.
bool date_time(long date, long hhmm, int64_t* out) {
    const long y = date / 10000, m = date / 100 % 100, d = date % 100;
    const long hh = hhmm / 100, mm = hhmm % 100;
    if (date < 0 || y > 9999 || m < 1 || m > 12 || d < 1 || d > 31 || hhmm < 0 || hh > 23 ||
        mm > 59)
        return false;
    *out = utc_minutes(static_cast<int>(y), static_cast<int>(m), static_cast<int>(d),
                       static_cast<int>(hh), static_cast<int>(mm));
    return true;
}

LatLonGrid grid_of(codes_handle* h) {
    LatLonGrid g;
    g.ni = long_key(h, "Ni");
    g.nj = long_key(h, "Nj");
    g.lat_first = double_key(h, "latitudeOfFirstGridPointInDegrees");
    g.lon_first = double_key(h, "longitudeOfFirstGridPointInDegrees");
    g.lat_last = double_key(h, "latitudeOfLastGridPointInDegrees");
    g.lon_last = double_key(h, "longitudeOfLastGridPointInDegrees");
    g.i_negative = long_key(h, "iScansNegatively") != 0;
    g.j_consecutive = long_key(h, "jPointsAreConsecutive") != 0;
    g.alternate_rows = long_key(h, "alternativeRowScanning") != 0;
    return g;
}

std::string grid_text(const LatLonGrid& g) {
    char buf[160];
    std::snprintf(buf, sizeof buf, "%ld x %ld points from %.3f,%.3f to %.3f,%.3f", g.ni, g.nj,
                  g.lat_first, g.lon_first, g.lat_last, g.lon_last);
    return buf;
}

bool is_quantity(const std::string& name, Quantity* q) {
    static constexpr Quantity all[] = {Quantity::u, Quantity::v, Quantity::t, Quantity::gh};
    for (Quantity x : all)
        if (name == quantity_name(x)) {
            *q = x;
            return true;
        }
    return false;
}

std::string message_text(int n) {
    return "message " + std::to_string(n);
}

std::string fault(int n, int err) {
    const char* why = codes_get_error_message(err);
    return message_text(n) + " is truncated or damaged (" + (why ? why : "unreadable") + ")";
}

uint64_t big_endian(const unsigned char* b, std::size_t n) {
    uint64_t v = 0;
    for (std::size_t i = 0; i < n; ++i) v = v << 8 | b[i];
    return v;
}

bool read_at(std::FILE* f, int64_t at, unsigned char* buf, std::size_t n) {
    return fseeko(f, static_cast<off_t>(at), SEEK_SET) == 0 && std::fread(buf, 1, n, f) == n;
}

// Where the next "GRIB" starts at or after `from`; -1 when none does.
int64_t find_grib(std::FILE* f, int64_t from) {
    if (fseeko(f, static_cast<off_t>(from), SEEK_SET) != 0) return -1;
    // Read in blocks, each starting with the last three bytes of the one
    // before, so that a "GRIB" across two blocks is found.
    char buf[1 << 16];
    std::size_t kept = 0;
    int64_t at = from;  // of buf[0]
    for (;;) {
        const std::size_t n = std::fread(buf + kept, 1, sizeof buf - kept, f);
        if (n == 0) return -1;
        const std::size_t size = kept + n;
        const void* hit = memmem(buf, size, "GRIB", 4);
        if (hit) return at + (static_cast<const char*>(hit) - buf);
        kept = std::min<std::size_t>(3, size);
        std::memmove(buf, buf + size - kept, kept);
        at += static_cast<int64_t>(size - kept);
    }
}

// Checks the frame of every message before ecCodes reads the file: the
// length its first section gives, the chain of an edition-2 message's
// sections, and the "7777" that ends it. ecCodes' reader of multi-field
// messages frees a damaged message twice, so a damaged one never reaches it.
// Returns the number of messages, or -1 with `error` set.
int check_frames(std::FILE* f, std::string* error) {
    int messages = 0;
    for (int64_t at = find_grib(f, 0); at >= 0;) {
        ++messages;
        unsigned char head[16];
        const auto damaged = [&](const char* why) {
            *error = message_text(messages) + " is truncated or damaged (" + why + ")";
            return -1;
        };
        if (!read_at(f, at, head, 8)) return damaged("it ends within its first section");
        const int edition = head[7];
        uint64_t length = 0;
        if (edition == 1) {
            length = big_endian(head + 4, 3);
        } else if (edition == 2) {
            if (!read_at(f, at, head, 16)) return damaged("it ends within its first section");
            length = big_endian(head + 8, 8);
        } else {
            return damaged(("edition " + std::to_string(edition) + " is neither 1 nor 2").c_str());
        }
        // An edition-1 length with its top bit set is ECMWF's scheme for a
        // message over 8 MiB, which ecCodes unravels itself.
        const bool large_grib1 = edition == 1 && (length & 0x800000) != 0;
        if (!large_grib1) {
            unsigned char end[4];
            if (length < 16 || length > static_cast<uint64_t>(kMaxGribFileBytes) ||
                !read_at(f, at + static_cast<int64_t>(length) - 4, end, 4))
                return damaged("it is shorter than its length says");
            if (std::memcmp(end, "7777", 4) != 0) return damaged("no 7777 where it should end");
        }
        if (edition == 2) {
            const int64_t last = at + static_cast<int64_t>(length) - 4;
            int64_t section = at + 16;
            while (section < last) {
                unsigned char s[5];
                if (section + 5 > last || !read_at(f, section, s, 5))
                    return damaged("its sections overrun it");
                const uint64_t size = big_endian(s, 4);
                if (size < 5 || s[4] < 1 || s[4] > 7 ||
                    size > static_cast<uint64_t>(last - section))
                    return damaged("its sections overrun it");
                section += static_cast<int64_t>(size);
            }
        }
        at = large_grib1 ? find_grib(f, at + 8) : find_grib(f, at + static_cast<int64_t>(length));
    }
    return messages;
}

}  // namespace

const char* quantity_name(Quantity q) {
    switch (q) {
        case Quantity::u:
            return "u";
        case Quantity::v:
            return "v";
        case Quantity::t:
            return "t";
        case Quantity::gh:
            return "gh";
    }
    return "?";
}

int64_t utc_minutes(int year, int month, int day, int hour, int minute) {
    // Days from the civil calendar (H. Hinnant's algorithm).
    const int64_t y = year - (month <= 2 ? 1 : 0);
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    const int64_t mp = (month + 9) % 12;
    const int64_t doy = (153 * mp + 2) / 5 + day - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    const int64_t days = era * 146097 + doe - 719468;
    return (days * 24 + hour) * 60 + minute;
}

std::string utc_text(int64_t minutes) {
    const int64_t days = (minutes >= 0 ? minutes : minutes - 1439) / 1440;
    const int64_t rest = minutes - days * 1440;
    const int64_t z = days + 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    const int64_t d = doy - (153 * mp + 2) / 5 + 1;
    const int64_t m = mp < 10 ? mp + 3 : mp - 9;
    const int64_t y = yoe + era * 400 + (m <= 2 ? 1 : 0);
    char buf[128];
    std::snprintf(buf, sizeof buf, "%04lld-%02lld-%02lld %02lld:%02lldZ", static_cast<long long>(y),
                  static_cast<long long>(m), static_cast<long long>(d),
                  static_cast<long long>(rest / 60), static_cast<long long>(rest % 60));
    return buf;
}

CatalogueOutcome read_catalogue(std::FILE* f) {
    CatalogueOutcome out;
    const int frames = check_frames(f, &out.error);
    if (frames < 0) return out;
    if (frames == 0) {
        out.error = "not a GRIB file: it holds no GRIB message";
        return out;
    }
    if (fseeko(f, 0, SEEK_SET) != 0) {
        out.error = std::strerror(errno);
        return out;
    }
    codes_grib_multi_support_reset_file(context(), f);
    const MultiReset reset{f};
    GribCatalogue& cat = out.catalogue;
    long centre = 0;
    int message = 0;
    int64_t last_offset = -1;
    int part = 0;
    for (;;) {
        int err = 0;
        Handle h = next_field(f, &err);
        if (err != 0) {
            out.error = fault(message + 1, err);
            return out;
        }
        if (!h) break;
        off_t offset = 0;
        codes_get_message_offset(h.get(), &offset);
        if (offset != last_offset) {
            ++message;
            part = 0;
            last_offset = offset;
        } else {
            ++part;
        }
        const std::string grid_type = text_key(h.get(), "gridType");
        if (grid_type != "regular_ll") {
            out.error = message_text(message) + ": its grid is " +
                        (grid_type.empty() ? std::string("of no type ecCodes knows") : grid_type) +
                        ", and only a regular latitude/longitude grid (regular_ll) is read";
            return out;
        }
        const LatLonGrid grid = grid_of(h.get());
        const long c = long_key(h.get(), "centre", -1);
        if (message == 1 && part == 0) {
            if (!usable_grid(grid)) {
                out.error = message_text(message) + ": its grid (" + grid_text(grid) +
                            ") has too few or too many points, or no longitude step";
                return out;
            }
            cat.grid = grid;
            centre = c;
            cat.centre = text_key(h.get(), "centre");
            cat.centre_name = text_key(h.get(), "centreDescription");
        } else if (!same_grid(grid, cat.grid)) {
            out.error = message_text(message) + ": a second grid (" + grid_text(grid) + " beside " +
                        grid_text(cat.grid) + "): one grid a file";
            return out;
        } else if (c != centre) {
            out.error = message_text(message) + ": a second centre (" +
                        text_key(h.get(), "centre") + " beside " + cat.centre +
                        "): one model a file";
            return out;
        }
        if (text_key(h.get(), "typeOfLevel") != "isobaricInhPa") continue;
        GribField field;
        if (!is_quantity(text_key(h.get(), "shortName"), &field.quantity)) continue;
        // ecCodes works the validity time out from the run a day at a time: a
        // damaged step of a billion hours would hold it for minutes.
        long step = 0;
        if (codes_set_long(h.get(), "stepUnits", 1) != 0 ||
            codes_get_long(h.get(), "endStep", &step) != 0 || step < -kMaxStepHours ||
            step > kMaxStepHours) {
            out.error =
                message_text(message) +
                ": its forecast step is none a model makes (more than ten years, or unreadable)";
            return out;
        }
        if (!date_time(long_key(h.get(), "validityDate", -1), long_key(h.get(), "validityTime", -1),
                       &field.valid) ||
            !date_time(long_key(h.get(), "dataDate", -1), long_key(h.get(), "dataTime", -1),
                       &field.run)) {
            out.error = message_text(message) + ": its date or time is not one of the calendar";
            return out;
        }
        field.level = long_key(h.get(), "level");
        field.message = message;
        field.offset = static_cast<int64_t>(offset);
        field.part = part;
        cat.fields.push_back(field);
    }
    if (message == 0) {
        out.error = "not a GRIB file: it holds no GRIB message";
        return out;
    }
    out.ok = true;
    return out;
}

DecodeOutcome decode_at(std::FILE* f, const LatLonGrid& grid, std::span<const GribField> fields,
                        std::span<const GridCell> cells) {
    DecodeOutcome out;
    const std::size_t points =
        static_cast<std::size_t>(grid.ni) * static_cast<std::size_t>(grid.nj);
    std::vector<double> values;  // made once a message says it holds that many
    // Set for the decoding: a value no field of the atmosphere takes.
    constexpr double kMissing = 1.0e37;
    out.values.resize(fields.size());
    // In the file's order, so that the fields of one message are read in one
    // go: NCEP's v follows its u.
    std::vector<std::size_t> order(fields.size());
    for (std::size_t k = 0; k < order.size(); ++k) order[k] = k;
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return fields[a].offset != fields[b].offset ? fields[a].offset < fields[b].offset
                                                    : fields[a].part < fields[b].part;
    });
    const MultiReset reset{f};
    Handle h;
    int64_t open_offset = -1;  // the message being read, and its last field read
    int open_part = -1;
    for (const std::size_t index : order) {
        const GribField& field = fields[index];
        if (field.offset != open_offset || field.part <= open_part) {
            h.reset();
            if (fseeko(f, static_cast<off_t>(field.offset), SEEK_SET) != 0) {
                out.error =
                    message_text(field.message) + " cannot be read again: " + std::strerror(errno);
                return out;
            }
            codes_grib_multi_support_reset_file(context(), f);
            open_offset = field.offset;
            open_part = -1;
        }
        for (; open_part < field.part; ++open_part) {
            int err = 0;
            h = next_field(f, &err);
            if (err != 0 || !h) {
                out.error = fault(field.message, err != 0 ? err : CODES_PREMATURE_END_OF_FILE);
                return out;
            }
        }
        std::size_t size = 0;
        int err = codes_get_size(h.get(), "values", &size);
        if (err == 0 && size != points) {
            out.error = message_text(field.message) + " holds " + std::to_string(size) +
                        " values for a grid of " + std::to_string(points) + " points";
            return out;
        }
        values.resize(points);
        if (err == 0) err = codes_set_double(h.get(), "missingValue", kMissing);
        if (err == 0) err = codes_get_double_array(h.get(), "values", values.data(), &size);
        if (err != 0) {
            out.error = fault(field.message, err);
            return out;
        }
        std::vector<double>& at = out.values[index];
        at.resize(cells.size());
        for (std::size_t p = 0; p < cells.size(); ++p) {
            double sum = 0;
            for (std::size_t k = 0; k < 4; ++k) {
                const double w = cells[p].weight[k];
                if (w == 0) continue;
                const double v = values[cells[p].index[k]];
                if (v == kMissing || !std::isfinite(v)) {
                    sum = std::numeric_limits<double>::quiet_NaN();
                    break;
                }
                sum += w * v;
            }
            at[p] = sum;
        }
    }
    out.ok = true;
    return out;
}

}  // namespace route
