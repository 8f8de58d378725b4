/*
 * Builds the report that sets each aircraft's published performance figures against what the
 * fitted model gives. fit_rows works through the points of one aircraft, takes power, speed, fuel
 * flow and climb from the model, and searches the list settings for the one nearest each point. It
 * then adds a row for sea-level climb and one for the service ceiling. fit_markdown turns the rows
 * of the whole fleet into two tables, published and estimated. The model must already be fitted,
 * because nothing here calls the fitting code. A negative number in a row means there is no
 * figure.
 */
#include "fit_report.h"

#include <cmath>
#include <cstdio>

#include "core/trunc.h"

namespace acmodel {

namespace {

// The format string must hold exactly one conversion, for a double; text beyond 63 characters is
// cut off.
std::string format(const char* fmt, double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, fmt, v);
    return buf;
}

// Sea level on a standard day gives "SL ISA"; 8000 ft at 25 degrees below standard gives "8000 ft
// ISA-25".
std::string where(double alt, double dev) {
    std::string s = alt == 0 ? std::string("SL") : format("%.0f ft", alt);
    s += " ISA";
    if (dev != 0) s += format("%+.0f", dev);
    return s;
}

std::string cell(double v, const char* fmt) {
    return v < 0 ? std::string("-") : format(fmt, v);
}

// Without a published figure the result is empty and row_markdown drops it; a published figure the
// model cannot match reads "n/a", so the gap stays visible.
std::string diff_cell(const char* what, double pub, double gen) {
    if (pub < 0) return "";
    if (gen < 0) return std::string(what) + " n/a";
    return std::string(what) + " " + format("%+.1f", diff_percent(pub, gen));
}

// "2600 rpm: 72 %, 117 kt" or "2400 / 23 in: 65 %", "none" when no valid
// setting is near, "-" for the climb figures.
std::string flown_cell(const FitRow& r) {
    if (r.setting == "climb" || r.setting == "service ceiling") return "-";
    if (!r.flown) return "none";
    std::string s = format("%.0f", r.flown_rpm);
    s += r.flown_mp > 0 ? format(" / %.0f in", r.flown_mp) : std::string(" rpm");
    // Rounded down because cruise_record also cuts power to a whole percent: 72.9 reads 72 in
    // both.
    s += format(": %.0f %%", std::floor(r.flown_power));
    if (r.pub_ktas > 0) s += format(", %.0f kt", r.flown_ktas);
    return s;
}

std::string row_markdown(const FitRow& r) {
    std::string diffs;
    // A setting point's power is the model's own; a cruise point's is its input.
    const bool power_generated = r.setting.find("rpm") != std::string::npos;
    for (const std::string& d :
         {power_generated ? diff_cell("BHP", r.pub_power, r.gen_power) : "",
          diff_cell("KTAS", r.pub_ktas, r.gen_ktas), diff_cell("GPH", r.pub_gph, r.gen_gph),
          diff_cell("ROC", r.pub_roc, r.gen_roc)}) {
        if (d.empty()) continue;
        if (!diffs.empty()) diffs += ", ";
        diffs += d;
    }
    return "| " + r.type + " | " + r.where + " | " + r.setting + " | " + flown_cell(r) + " | " +
           cell(r.pub_power, "%.0f") + " | " + cell(r.gen_power, "%.0f") + " | " +
           cell(r.pub_ktas, "%.0f") + " | " + cell(r.gen_ktas, "%.0f") + " | " +
           cell(r.pub_gph, "%.1f") + " | " + cell(r.gen_gph, "%.1f") + " | " +
           cell(r.pub_roc, "%.0f") + " | " + cell(r.gen_roc, "%.0f") + " | " + diffs + " | " +
           r.source + " |\n";
}

// Fourteen columns, in the order row_markdown writes its cells; change both together.
const char* const kHeader =
    "| Type | Altitude | Setting | Flown from | %BHP pub | %BHP gen | KTAS pub | KTAS gen | GPH "
    "pub "
    "| GPH gen | ROC pub | ROC gen | Difference % | Source |\n"
    "|---|---|---|---|---|---|---|---|---|---|---|---|---|---|\n";

struct Flown {
    bool found = false;
    int rpm = 0, mp = 0;
    Cruise cruise;
    double tolerance = kFlownPowerTolerance;
};

// The list setting a pilot would fly the point from (see fit_rows).
Flown flown_from(const Aircraft& ac, const Point& p, double target) {
    const bool setting = p.kind == Point::Kind::setting;
    Flown below, above, nearest;        // within the tolerance at or below / above; nearest at all
    double step_lo = -1, step_hi = -1;  // fixed pitch: list powers either side of the target
    for (int rpm = kFirstRpm; rpm <= kLastRpm; rpm += 100) {
        // A point at 2450 rpm tries 2400 and 2500, one at 2400 only 2400, since a full step away
        // is excluded.
        if (setting && std::fabs(rpm - p.rpm) >= 100) continue;
        const bool own_mp = setting && p.mp > 0;
        // A point's own manifold pressure is cut to whole inches, so 23.5 tries 23. Without
        // manifold pressure the inner loop runs once, with 0.
        const int mp_lo = !ac.uses_mp ? 0 : own_mp ? static_cast<int>(p.mp) : kFirstMp;
        const int mp_hi = !ac.uses_mp ? 0 : own_mp ? static_cast<int>(p.mp) : kLastMp;
        for (int mp = mp_lo; mp <= mp_hi; ++mp) {
            const Cruise c = cruise_at(ac, p.alt, p.dev, rpm, mp);
            if (!c.ok) continue;
            const Flown f{true, rpm, mp, c, kFlownPowerTolerance};
            const double d = c.power - target;
            if (d <= 0 && (step_lo < 0 || c.power > step_lo)) step_lo = c.power;
            if (d > 0 && (step_hi < 0 || c.power < step_hi)) step_hi = c.power;
            if (!nearest.found || std::fabs(d) < std::fabs(nearest.cruise.power - target))
                nearest = f;
            if (d <= 0 && (!below.found || c.power > below.cruise.power)) below = f;
            if (d > 0 && (!above.found || c.power < above.cruise.power)) above = f;
        }
    }
    // Fixed-pitch powers come in coarse steps, so the tolerance grows to half the gap around the
    // target. With steps at 62 and 74 % it is at least 6, which always brings one of them within
    // reach.
    double tolerance = kFlownPowerTolerance;
    if (ac.fixed_pitch && step_lo > 0 && step_hi > 0)
        tolerance = std::fmax(tolerance, (step_hi - step_lo) / 2.0);
    // A setting at or below the target wins even when one above is closer, as long as it is within
    // tolerance. The last resort, nearest, may lie outside the tolerance, or be not found at all.
    Flown f = below.found && target - below.cruise.power <= tolerance   ? below
              : above.found && above.cruise.power - target <= tolerance ? above
                                                                        : nearest;
    f.tolerance = tolerance;
    return f;
}

}  // namespace

// Positive when the model reads high: 120 published and 117 generated give -2.5. The published
// figure is the divisor and must not be zero.
double diff_percent(double published, double generated) {
    return (generated - published) / published * 100.0;
}

std::vector<FitRow> fit_rows(const Aircraft& ac) {
    std::vector<FitRow> rows;
    for (const Point& p : ac.points) {
        FitRow r;
        r.type = ac.name;
        r.where = where(p.alt, p.dev);
        r.source = p.source;
        r.published = p.published();
        r.pub_power = p.power;
        double power = p.power;
        if (p.kind == Point::Kind::setting) {
            // row_markdown looks for "rpm" in this label to decide whether to show a BHP
            // difference, so the word must stay.
            r.setting = format("%.0f rpm", p.rpm);
            if (p.mp > 0) r.setting += format(" / %.0f in", p.mp);
            // Calls the power formula directly, so the limits cruise_at puts on a setting do not
            // apply here.
            power = power_percent(ac, p.rpm, p.mp, p.alt, p.dev);
        } else {
            r.setting = format("%.0f %%", p.power);
        }
        r.gen_power = power;
        if (p.ktas > 0) {
            r.pub_ktas = p.ktas;
            const double v = tas_for_power(ac, power, atmosphere(p.alt, p.dev).sigma);
            // The -1 for a power too low for level flight is kept as the mark for no figure; other
            // speeds lose their fraction, as in cruise_at.
            r.gen_ktas = v < 0 ? -1 : corvalo::trunc16(v);
        }
        if (p.gph > 0) {
            r.pub_gph = p.gph;
            r.gen_gph = fuel_flow(ac, power);
        }
        // Aims at the published power where there is one, so the setting found does not depend on
        // the model's error at that point.
        const Flown f = flown_from(ac, p, p.power > 0 ? p.power : power);
        r.flown = f.found;
        r.flown_rpm = f.rpm;
        r.flown_mp = f.mp;
        r.flown_power = f.found ? f.cruise.power : -1;
        r.flown_ktas = f.found ? f.cruise.tas : -1;
        r.power_tolerance = f.tolerance;
        rows.push_back(r);
    }
    FitRow climb;
    climb.type = ac.name;
    climb.where = where(0, 0);
    climb.setting = "climb";
    climb.pub_roc = ac.roc_sl.value;
    // The climb curve starts from this same sea-level rate, so the row checks the curve, not the
    // quality of the fit.
    climb.gen_roc = corvalo::trunc16(rate_of_climb(ac, 0, 0));
    climb.source = ac.roc_sl.source;
    climb.published = ac.roc_sl.published();
    rows.push_back(climb);
    FitRow ceiling = climb;
    ceiling.where = where(ac.ceiling.value, 0);
    ceiling.setting = "service ceiling";
    ceiling.pub_roc = 100;
    // The curve passes through 100 ft/min at the ceiling; rounding first keeps a result such as
    // 99.9999 from being cut to 99.
    ceiling.gen_roc = corvalo::trunc16(std::round(rate_of_climb(ac, ac.ceiling.value, 0)));
    ceiling.source = ac.ceiling.source;
    ceiling.published = ac.ceiling.published();
    rows.push_back(ceiling);
    return rows;
}

std::string fit_markdown(const std::vector<Aircraft>& fleet) {
    std::string published = kHeader;
    std::string estimated = kHeader;
    for (const Aircraft& ac : fleet) {
        for (const FitRow& r : fit_rows(ac))
            (r.published ? published : estimated) += row_markdown(r);
    }
    return "Published figures:\n\n" + published +
           "\nEstimates (no published figure found; fitted the same way, not a claim):\n\n" +
           estimated;
}

}  // namespace acmodel
