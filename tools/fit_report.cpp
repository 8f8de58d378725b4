#include "fit_report.h"

#include <cmath>
#include <cstdio>

#include "core/trunc.h"

namespace acmodel {

namespace {

std::string format(const char* fmt, double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, fmt, v);
    return buf;
}

std::string where(double alt, double dev) {
    std::string s = alt == 0 ? std::string("SL") : format("%.0f ft", alt);
    s += " ISA";
    if (dev != 0) s += format("%+.0f", dev);
    return s;
}

std::string cell(double v, const char* fmt) {
    return v < 0 ? std::string("-") : format(fmt, v);
}

std::string diff_cell(const char* what, double pub, double gen) {
    if (pub < 0) return "";
    if (gen < 0) return std::string(what) + " n/a";
    return std::string(what) + " " + format("%+.1f", diff_percent(pub, gen));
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
    return "| " + r.type + " | " + r.where + " | " + r.setting + " | " + cell(r.pub_power, "%.0f") +
           " | " + cell(r.gen_power, "%.0f") + " | " + cell(r.pub_ktas, "%.0f") + " | " +
           cell(r.gen_ktas, "%.0f") + " | " + cell(r.pub_gph, "%.1f") + " | " +
           cell(r.gen_gph, "%.1f") + " | " + cell(r.pub_roc, "%.0f") + " | " +
           cell(r.gen_roc, "%.0f") + " | " + diffs + " | " + r.source + " |\n";
}

const char* const kHeader =
    "| Type | Altitude | Setting | %BHP pub | %BHP gen | KTAS pub | KTAS gen | GPH pub | GPH gen "
    "| ROC pub | ROC gen | Difference % | Source |\n"
    "|---|---|---|---|---|---|---|---|---|---|---|---|---|\n";

}  // namespace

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
            r.setting = format("%.0f rpm", p.rpm);
            if (p.mp > 0) r.setting += format(" / %.0f in", p.mp);
            power = power_percent(ac, p.rpm, p.mp, p.alt, p.dev);
        } else {
            r.setting = format("%.0f %%", p.power);
        }
        r.gen_power = power;
        if (p.ktas > 0) {
            r.pub_ktas = p.ktas;
            const double v = tas_for_power(ac, power, atmosphere(p.alt, p.dev).sigma);
            r.gen_ktas = v < 0 ? -1 : corvalo::trunc16(v);
        }
        if (p.gph > 0) {
            r.pub_gph = p.gph;
            r.gen_gph = fuel_flow(ac, power);
        }
        rows.push_back(r);
    }
    FitRow climb;
    climb.type = ac.name;
    climb.where = where(0, 0);
    climb.setting = "climb";
    climb.pub_roc = ac.roc_sl.value;
    climb.gen_roc = corvalo::trunc16(rate_of_climb(ac, 0, 0));
    climb.source = ac.roc_sl.source;
    climb.published = ac.roc_sl.published();
    rows.push_back(climb);
    FitRow ceiling = climb;
    ceiling.where = where(ac.ceiling.value, 0);
    ceiling.setting = "service ceiling";
    ceiling.pub_roc = 100;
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
