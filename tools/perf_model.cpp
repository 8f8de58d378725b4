#include "perf_model.h"

#include <cmath>
#include <cstdio>

#include "core/trunc.h"

namespace acmodel {

namespace {

// International Standard Atmosphere, troposphere, in feet.
constexpr double kT0 = 288.15;        // K
constexpr double kLapse = 0.0019812;  // K per ft
constexpr double kAltCoef = 6.8755856e-6;
constexpr double kPressExp = 5.255876;
constexpr double kDensExp = 4.255876;
constexpr double kSeaLevelInHg = 29.92;

// Normally aspirated engine at part throttle: pumping losses grow with the
// gap between ambient and manifold pressure, friction is a fixed pressure.
// Fitted so that 2400 rpm / 24 inHg gives about 65 % at sea level and full
// throttle falls with altitude along the Gagg-Ferrar curve (75 % near 8000 ft).
constexpr double kPumping = 0.5;
constexpr double kFrictionMp = 1.5;

// Turbocharged engine: power in proportion to manifold pressure above this.
constexpr double kTurboZeroMp = 10.0;

// Turbocharged climb loses this fraction per 1000 ft below the critical altitude.
constexpr double kTurboRocFall = 0.006;

// Best-rate climb speed (indicated) falls this fraction per 1000 ft.
constexpr double kVyFall = 0.01;

// Fuel flow with one published point: a line through it whose part at zero
// power is this share of the flow at 75 %, as in the Cessna 152/172 tables.
constexpr double kFuelIdleShare = 0.12;

// The default record aims at this power.
constexpr double kDefaultPower = 70.0;

double sq(double x) {
    return x * x;
}

double rpm75_at(const Aircraft& ac, double density_alt) {
    return ac.rpm75_sl + ac.rpm75_slope * density_alt / 1000.0;
}

double na_power(const Aircraft& ac, double rpm, double mp, double alt, double dev) {
    const Atmosphere a = atmosphere(alt, dev);
    const double mp_sl = kSeaLevelInHg - ac.intake_loss;
    const double ref = mp_sl * (1 + kPumping) - kFrictionMp - kPumping * kSeaLevelInHg;
    const double work = mp * (1 + kPumping) - kFrictionMp - kPumping * a.pressure;
    return 100.0 * (rpm / ac.rated_rpm.value) * (work / ref) * std::sqrt(kT0 / a.temp_k);
}

double turbo_power(const Aircraft& ac, double rpm, double mp, double alt, double dev) {
    const Atmosphere a = atmosphere(alt, dev);
    return 100.0 * (rpm / ac.rated_rpm.value) * (mp - kTurboZeroMp) / (ac.max_mp - kTurboZeroMp) *
           std::sqrt(a.std_temp_k / a.temp_k);
}

// Full-throttle power at an rpm: what a fixed-pitch propeller may ask for.
double full_throttle_power(const Aircraft& ac, double rpm, double alt, double dev) {
    return na_power(ac, rpm, mp_available(ac, alt), alt, dev);
}

double drag_power(const Aircraft& ac, double v, double sigma) {
    return ac.drag_a * sigma * v * v * v + ac.drag_b / (sigma * v);
}

struct Evaluation {
    bool ok = false;
    double power = 0;
    double tas = 0;
    double roc = 0;
};

Evaluation evaluate(const Aircraft& ac, double alt, double dev, int rpm, int mp) {
    Evaluation e;
    if (rpm > ac.rated_rpm.value) return e;
    if (ac.uses_mp) {
        if (mp <= 0 || mp > mp_available(ac, alt)) return e;
    } else if (mp != 0) {
        return e;
    }
    e.power = power_percent(ac, rpm, mp, alt, dev);
    if (ac.fixed_pitch && e.power > full_throttle_power(ac, rpm, alt, dev)) return e;
    if (e.power < kMinCruisePower || e.power > kMaxCruisePower) return e;
    e.tas = tas_for_power(ac, e.power, atmosphere(alt, dev).sigma);
    const int16_t tas = corvalo::trunc16(e.tas);
    if (tas < 51 || tas > 250) return e;
    e.roc = rate_of_climb(ac, alt, dev);
    if (corvalo::trunc16(e.roc) < 1) return e;
    e.ok = true;
    return e;
}

// Least squares for c1 * u + c2 * w = 1 over the rows, i.e. relative errors.
bool solve2(const std::vector<double>& u, const std::vector<double>& w, double* c1, double* c2) {
    double uu = 0, uw = 0, ww = 0, su = 0, sw = 0;
    for (std::size_t i = 0; i < u.size(); ++i) {
        uu += u[i] * u[i];
        uw += u[i] * w[i];
        ww += w[i] * w[i];
        su += u[i];
        sw += w[i];
    }
    const double det = uu * ww - uw * uw;
    if (!(std::fabs(det) > 1e-12 * uu * ww)) return false;
    *c1 = (su * ww - sw * uw) / det;
    *c2 = (uu * sw - uw * su) / det;
    return true;
}

bool fail(std::string* error, const Aircraft& ac, const char* what) {
    *error = ac.name + ": " + what;
    return false;
}

bool fit_rpm75(Aircraft& ac, std::string* error) {
    if (ac.rpm75_given) return true;
    std::vector<double> da, r75;
    for (const Point& p : ac.points) {
        if (p.kind != Point::Kind::setting || p.power <= 0) continue;
        da.push_back(atmosphere(p.alt, p.dev).density_alt);
        r75.push_back(p.rpm * std::pow(75.0 / p.power, 1.0 / ac.prop_law));
    }
    if (da.empty()) return fail(error, ac, "fixed pitch needs rpm75 or a setting point with power");
    double mean_x = 0, mean_y = 0;
    for (std::size_t i = 0; i < da.size(); ++i) {
        mean_x += da[i];
        mean_y += r75[i];
    }
    mean_x /= static_cast<double>(da.size());
    mean_y /= static_cast<double>(da.size());
    double sxx = 0, sxy = 0;
    for (std::size_t i = 0; i < da.size(); ++i) {
        sxx += sq(da[i] - mean_x);
        sxy += (da[i] - mean_x) * (r75[i] - mean_y);
    }
    // Points spread over less than 1000 ft cannot set the slope; keep the given one.
    if (sxx > sq(1000.0) * static_cast<double>(da.size()) / 4.0)
        ac.rpm75_slope = 1000.0 * sxy / sxx;
    ac.rpm75_sl = mean_y - ac.rpm75_slope * mean_x / 1000.0;
    if (ac.rpm75_slope < 0 || ac.rpm75_sl < 1500 || ac.rpm75_sl > 3000)
        return fail(error, ac, "rpm for 75 % out of range");
    return true;
}

// The power a point stands for: its published figure, else what the model gives.
double point_power(const Aircraft& ac, const Point& p) {
    if (p.power > 0) return p.power;
    return power_percent(ac, p.rpm, p.mp, p.alt, p.dev);
}

bool fit_drag(Aircraft& ac, std::string* error) {
    std::vector<double> u, w;
    bool first = true;
    double ratio = 0;  // drag_b / drag_a when the induced share is given
    for (const Point& p : ac.points) {
        if (p.ktas <= 0) continue;
        const double power = point_power(ac, p);
        const double sigma = atmosphere(p.alt, p.dev).sigma;
        const double x = sigma * p.ktas * p.ktas * p.ktas;
        const double y = 1.0 / (sigma * p.ktas);
        if (first && !ac.fit_induced) ratio = ac.induced_share / (1.0 - ac.induced_share) * x / y;
        first = false;
        u.push_back(x / power);
        w.push_back(y / power);
    }
    if (u.empty()) return fail(error, ac, "no speed point");
    if (ac.fit_induced) {
        if (!solve2(u, w, &ac.drag_a, &ac.drag_b))
            return fail(error, ac, "speed points do not fix the drag polar");
    } else {
        double s1 = 0, s2 = 0;
        for (std::size_t i = 0; i < u.size(); ++i) {
            const double g = u[i] + ratio * w[i];
            s1 += g;
            s2 += g * g;
        }
        ac.drag_a = s1 / s2;
        ac.drag_b = ratio * ac.drag_a;
    }
    if (!(ac.drag_a > 0 && ac.drag_b > 0)) return fail(error, ac, "drag polar not positive");
    return true;
}

bool fit_fuel(Aircraft& ac, std::string* error) {
    std::vector<double> u, w;
    double lo = 1e9, hi = -1e9;
    for (const Point& p : ac.points) {
        if (p.gph <= 0) continue;
        const double power = point_power(ac, p);
        u.push_back(1.0 / p.gph);
        w.push_back(power / p.gph);
        lo = std::fmin(lo, power);
        hi = std::fmax(hi, power);
    }
    if (hi - lo >= 5.0) {
        if (!solve2(u, w, &ac.fuel_a, &ac.fuel_b)) return fail(error, ac, "fuel points singular");
    } else {
        // One power only: the usual shape through the published flow(s).
        double gph75 = ac.fuel_est75;
        if (!u.empty()) {
            double s1 = 0, s2 = 0;
            for (std::size_t i = 0; i < u.size(); ++i) {
                const double g = kFuelIdleShare * u[i] + (1.0 - kFuelIdleShare) / 75.0 * w[i];
                s1 += g;
                s2 += g * g;
            }
            gph75 = s1 / s2;
        }
        if (gph75 <= 0) return fail(error, ac, "no fuel flow point and no estimate");
        ac.fuel_a = kFuelIdleShare * gph75;
        ac.fuel_b = (1.0 - kFuelIdleShare) * gph75 / 75.0;
    }
    if (!(ac.fuel_b > 0 && ac.fuel_a + ac.fuel_b * kMinCruisePower > 0))
        return fail(error, ac, "fuel flow line not rising");
    return true;
}

}  // namespace

double band_deviation(Band band) {
    switch (band) {
        case Band::above:
            return 25.0;
        case Band::below:
            return -25.0;
        case Band::normal:
            break;
    }
    return 0.0;
}

Atmosphere atmosphere(double alt_ft, double dev_c) {
    Atmosphere a;
    const double base = 1.0 - kAltCoef * alt_ft;
    a.delta = std::pow(base, kPressExp);
    a.std_temp_k = kT0 - kLapse * alt_ft;
    a.temp_k = a.std_temp_k + dev_c;
    a.theta = a.temp_k / kT0;
    a.sigma = a.delta / a.theta;
    a.density_alt = (1.0 - std::pow(a.sigma, 1.0 / kDensExp)) / kAltCoef;
    a.pressure = kSeaLevelInHg * a.delta;
    return a;
}

double mp_available(const Aircraft& ac, double alt) {
    const double delta = atmosphere(alt, 0).delta;
    if (ac.turbo) {
        const double delta_crit = atmosphere(ac.critical_alt, 0).delta;
        return delta >= delta_crit ? ac.max_mp : ac.max_mp * delta / delta_crit;
    }
    return (kSeaLevelInHg - ac.intake_loss) * delta;
}

double power_percent(const Aircraft& ac, double rpm, double mp, double alt, double dev) {
    if (ac.fixed_pitch) {
        const double da = atmosphere(alt, dev).density_alt;
        return 75.0 * std::pow(rpm / rpm75_at(ac, da), ac.prop_law);
    }
    return ac.turbo ? turbo_power(ac, rpm, mp, alt, dev) : na_power(ac, rpm, mp, alt, dev);
}

double tas_for_power(const Aircraft& ac, double power, double sigma) {
    // Speed for least power; level flight below its power is impossible, above
    // it the fast branch of the polar rises steadily, so bisection finds it.
    const double v_md = std::pow(ac.drag_b / (3.0 * ac.drag_a * sigma * sigma), 0.25);
    if (drag_power(ac, v_md, sigma) > power) return -1;
    double lo = v_md;
    double hi = 2.0 * v_md;
    while (drag_power(ac, hi, sigma) < power) hi *= 2.0;
    for (int i = 0; i < 200 && hi - lo > 1e-9; ++i) {
        const double mid = 0.5 * (lo + hi);
        if (drag_power(ac, mid, sigma) < power)
            lo = mid;
        else
            hi = mid;
    }
    return 0.5 * (lo + hi);
}

double fuel_flow(const Aircraft& ac, double power) {
    const double gph = ac.fuel_a + ac.fuel_b * power;
    return corvalo::trunc32(gph * 10.0 + 0.5) / 10.0;
}

double rate_of_climb(const Aircraft& ac, double alt, double dev) {
    const double da = atmosphere(alt, dev).density_alt;
    const double roc_sl = ac.roc_sl.value;
    const double ceiling = ac.ceiling.value;
    if (!ac.turbo) {
        // Straight line through the sea-level rate and 100 ft/min at the ceiling.
        const double absolute = ceiling * roc_sl / (roc_sl - 100.0);
        return roc_sl * (1.0 - da / absolute);
    }
    const double crit = ac.critical_alt;
    if (da <= crit) return roc_sl * (1.0 - kTurboRocFall * da / 1000.0);
    const double roc_crit = roc_sl * (1.0 - kTurboRocFall * crit / 1000.0);
    return roc_crit - (roc_crit - 100.0) * (da - crit) / (ceiling - crit);
}

double climb_speed(const Aircraft& ac, double alt, double dev) {
    const double da = atmosphere(alt, dev).density_alt;
    return ac.vy.value * (1.0 - kVyFall * da / 1000.0);
}

bool flyable(const Aircraft& ac, Band band, int alt, int rpm, int mp) {
    return evaluate(ac, alt, band_deviation(band), rpm, mp).ok;
}

fltdata cruise_record(const Aircraft& ac, Band band, int alt, int rpm, int mp) {
    const double dev = band_deviation(band);
    const Evaluation e = evaluate(ac, alt, dev, rpm, mp);
    fltdata r{};
    if (!e.ok) return r;
    r.tas = corvalo::trunc16(e.tas);
    r.fc = fuel_flow(ac, e.power);
    r.rc = corvalo::trunc16(e.roc);
    r.cs = corvalo::trunc16(climb_speed(ac, alt, dev));
    r.bhp = corvalo::trunc16(e.power);
    r.rpm = static_cast<int16_t>(rpm);
    r.mp = static_cast<int16_t>(mp);
    return r;
}

bool default_record_for(const Aircraft& ac, int alt, fltdata* out) {
    bool found = false;
    double best = 0;
    int best_rpm = 0, best_mp = 0;
    const int mp_lo = ac.uses_mp ? kFirstMp : 0;
    const int mp_hi = ac.uses_mp ? kLastMp : 0;
    for (int rpm = kFirstRpm; rpm <= kLastRpm; rpm += 100) {
        for (int mp = mp_lo; mp <= mp_hi; ++mp) {
            const Evaluation e = evaluate(ac, alt, 0.0, rpm, mp);
            if (!e.ok) continue;
            // Near 70 %, and near the type's usual cruise rpm when several are.
            const double score =
                std::fabs(e.power - kDefaultPower) + 2.0 * std::fabs(rpm - ac.cruise_rpm) / 100.0;
            if (!found || score < best) {
                found = true;
                best = score;
                best_rpm = rpm;
                best_mp = mp;
            }
        }
    }
    if (found) *out = cruise_record(ac, Band::normal, alt, best_rpm, best_mp);
    return found;
}

bool fit(Aircraft& ac, std::string* error) {
    if (ac.uses_mp == ac.fixed_pitch)
        return fail(error, ac, "manifold pressure goes with a constant-speed propeller");
    if (ac.rated_hp.value <= 0 || ac.rated_rpm.value <= 0) return fail(error, ac, "no rating");
    if (ac.turbo && !(ac.max_mp > kTurboZeroMp && ac.critical_alt > 0))
        return fail(error, ac, "turbocharger needs max MP and critical altitude");
    if (ac.roc_sl.value <= 100 || ac.ceiling.value <= 0 || ac.vy.value <= 0)
        return fail(error, ac, "climb figures missing");
    if (ac.turbo && ac.ceiling.value <= ac.critical_alt)
        return fail(error, ac, "ceiling below critical altitude");
    if (!ac.fit_induced && !(ac.induced_share > 0 && ac.induced_share < 0.5))
        return fail(error, ac, "induced share out of range");
    if (ac.fixed_pitch && !fit_rpm75(ac, error)) return false;
    return fit_drag(ac, error) && fit_fuel(ac, error);
}

}  // namespace acmodel
