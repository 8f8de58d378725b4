#include "perf_model.h"

#include <algorithm>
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

// Full throttle reads a fraction of an inch off the list's whole inches; the
// nearest inch stands for it, up to this much above what the engine reaches.
constexpr double kFullThrottleMpTolerance = 0.5;

// Continuous operation: a normally aspirated engine at most this many inches
// over square (rpm / 100); a turbocharged one holds its maximum down to the
// climb-out rpm, loses an inch for every full 100 rpm below it, and is never
// more over square than the fleet's most (the Seneca II's 40 in at 2575 rpm).
// The planner reads its departure climb at the climb-out rpm and the cruise
// pressure, so a cruise at the maximum needs that record too.
constexpr double kNormalOversquare = 4.0;
constexpr double kTurboOversquare = 15.0;
constexpr double kTurboMpPer100Rpm = 1.0;
constexpr int kClimbOutRpm = 2400;

// Behind a fixed-pitch propeller the list's rpm step just above the
// full-throttle rpm stands for full throttle, if it is this close.
constexpr double kFullThrottleRpmStep = 100.0;

// Full-throttle power of a normally aspirated engine against density ratio
// (Gagg and Ferrar): share of the sea-level power at the same rpm.
constexpr double kAltitudePowerSlope = 1.132;
constexpr double kAltitudePowerOffset = 0.132;

// Turbocharged climb loses this fraction per 1000 ft below the critical altitude.
constexpr double kTurboRocFall = 0.006;

// Best-rate climb speed (indicated) falls this fraction per 1000 ft.
constexpr double kVyFall = 0.01;

// Fuel flow with one published point: a line through it whose part at zero
// power is this share of the flow at 75 %, as in the Cessna 152/172 tables.
// A line fitted to several points keeps its share only within 0 to this.
constexpr double kFuelIdleShare = 0.12;

// Above 75 % (76 % and up, as a record shows its power) the engine makers call
// for full rich: specific consumption 0.55 lb/hp/h (0.60 turbocharged), at 6 lb
// per US gallon.
constexpr int kLeanLimitPower = 75;
constexpr double kFullRichGalPerHp = 0.55 / 6.0;
constexpr double kFullRichGalPerHpTurbo = 0.60 / 6.0;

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

double altitude_power(double sigma) {
    return kAltitudePowerSlope * sigma - kAltitudePowerOffset;
}

// What a fixed-pitch propeller takes at an rpm.
double prop_demand(const Aircraft& ac, double rpm, const Atmosphere& a) {
    return 75.0 * std::pow(rpm / rpm75_at(ac, a.density_alt), ac.prop_law);
}

// The rpm at which the propeller's demand meets the engine's full-throttle
// power, which is in proportion to rpm: 75 (r / r75)^k = 100 (r / rated) GF.
double full_throttle_rpm(const Aircraft& ac, const Atmosphere& a) {
    const double r75 = rpm75_at(ac, a.density_alt);
    const double x =
        100.0 / 75.0 * altitude_power(a.sigma) * std::pow(r75, ac.prop_law) / ac.rated_rpm.value;
    return std::pow(x, 1.0 / (ac.prop_law - 1.0));
}

// Highest manifold pressure a setting may read: what the engine reaches, and
// at full throttle the nearest whole inch above it.
double mp_limit(const Aircraft& ac, double alt) {
    const double available = mp_available(ac, alt);
    if (ac.turbo && available >= ac.max_mp) return available;  // the limit, not full throttle
    return available + kFullThrottleMpTolerance;
}

// The pressure a pilot may hold continuously at an rpm.
double oversquare_limit(const Aircraft& ac, int rpm) {
    if (ac.turbo)
        return std::min(
            ac.max_mp - kTurboMpPer100Rpm * std::max(0.0, std::floor((kClimbOutRpm - rpm) / 100.0)),
            rpm / 100.0 + kTurboOversquare);
    return rpm / 100.0 + kNormalOversquare;
}

double drag_power(const Aircraft& ac, double v, double sigma) {
    return ac.drag_a * sigma * v * v * v + ac.drag_b / (sigma * v);
}

double least_level_power(const Aircraft& ac, double sigma) {
    const double v_md = std::pow(ac.drag_b / (3.0 * ac.drag_a * sigma * sigma), 0.25);
    return drag_power(ac, v_md, sigma);
}

struct Evaluation {
    bool ok = false;
    double power = 0;
    double tas = 0;
    double roc = 0;
};

// The engine power a setting gives, or -1 when the engine cannot hold it.
double setting_power(const Aircraft& ac, double alt, double dev, int rpm, int mp) {
    if (rpm > ac.rated_rpm.value) return -1;
    if (ac.fixed_pitch) {
        if (mp != 0) return -1;
        const Atmosphere a = atmosphere(alt, dev);
        const double r_ft = full_throttle_rpm(ac, a);
        if (rpm <= r_ft) return prop_demand(ac, rpm, a);
        // Full throttle between two list steps: the upper one stands for it.
        if (rpm - r_ft < kFullThrottleRpmStep) return prop_demand(ac, r_ft, a);
        return -1;
    }
    if (mp <= 0 || mp > mp_limit(ac, alt) || mp > oversquare_limit(ac, rpm)) return -1;
    const double power = power_percent(ac, rpm, std::fmin(mp, mp_available(ac, alt)), alt, dev);
    // A turbocharged engine on a cold day is held at its maximum-continuous power.
    return ac.turbo ? std::fmin(power, kMaxCruisePower) : power;
}

Evaluation evaluate(const Aircraft& ac, double alt, double dev, int rpm, int mp) {
    Evaluation e;
    e.power = setting_power(ac, alt, dev, rpm, mp);
    if (e.power < kMinCruisePower || e.power > kMaxCruisePower) return e;
    if (e.power < level_flight_floor(ac, alt, dev)) return e;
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

// The line gph75 * (share + (1 - share) * power / 75) nearest the points in relative error.
double fuel_at_75(const std::vector<double>& u, const std::vector<double>& w, double share) {
    double s1 = 0, s2 = 0;
    for (std::size_t i = 0; i < u.size(); ++i) {
        const double g = share * u[i] + (1.0 - share) / 75.0 * w[i];
        s1 += g;
        s2 += g * g;
    }
    return s1 / s2;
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
    // Points at two powers or more set the line's share at zero power, within
    // what the handbook tables show; one power only takes the usual shape.
    double share = kFuelIdleShare;
    if (hi - lo >= 5.0) {
        double a = 0, b = 0;
        if (!solve2(u, w, &a, &b)) return fail(error, ac, "fuel points singular");
        share = std::fmin(std::fmax(a / (a + 75.0 * b), 0.0), kFuelIdleShare);
    }
    const double gph75 = u.empty() ? ac.fuel_est75 : fuel_at_75(u, w, share);
    if (!(gph75 > 0)) return fail(error, ac, "no fuel flow point and no estimate");
    ac.fuel_a = share * gph75;
    ac.fuel_b = (1.0 - share) * gph75 / 75.0;
    if (!(ac.fuel_b > 0)) return fail(error, ac, "fuel flow line not rising");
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
    double gph = ac.fuel_a + ac.fuel_b * power;
    if (corvalo::trunc16(power) > kLeanLimitPower) {
        const double rich = ac.turbo ? kFullRichGalPerHpTurbo : kFullRichGalPerHp;
        gph = std::fmax(gph, rich * ac.rated_hp.value * ac.engines * power / 100.0);
    }
    return corvalo::trunc32(gph * 10.0 + 0.5) / 10.0;
}

double full_power(const Aircraft& ac, double alt, double dev) {
    const Atmosphere a = atmosphere(alt, dev);
    if (ac.fixed_pitch) {
        const double rpm = std::fmin(full_throttle_rpm(ac, a), ac.rated_rpm.value);
        return prop_demand(ac, rpm, a);
    }
    const double power = power_percent(ac, ac.rated_rpm.value, mp_available(ac, alt), alt, dev);
    return ac.turbo ? std::fmin(power, kMaxCruisePower) : power;
}

double level_flight_floor(const Aircraft& ac, double alt, double dev) {
    const double roc = rate_of_climb(ac, alt, dev);
    const double full = full_power(ac, alt, dev);
    return roc > 0 ? full - roc / ac.roc_per_power : full;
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

Cruise cruise_at(const Aircraft& ac, double alt, double dev, int rpm, int mp) {
    const Evaluation e = evaluate(ac, alt, dev, rpm, mp);
    Cruise c;
    if (!e.ok) return c;
    c.ok = true;
    c.power = e.power;
    c.tas = corvalo::trunc16(e.tas);
    c.gph = fuel_flow(ac, e.power);
    c.roc = corvalo::trunc16(e.roc);
    return c;
}

bool flyable(const Aircraft& ac, Band band, int alt, int rpm, int mp) {
    return evaluate(ac, alt, band_deviation(band), rpm, mp).ok;
}

fltdata cruise_record(const Aircraft& ac, Band band, int alt, int rpm, int mp) {
    const double dev = band_deviation(band);
    const Cruise c = cruise_at(ac, alt, dev, rpm, mp);
    fltdata r{};
    if (!c.ok) return r;
    r.tas = static_cast<int16_t>(c.tas);
    r.fc = c.gph;
    r.rc = static_cast<int16_t>(c.roc);
    r.cs = corvalo::trunc16(climb_speed(ac, alt, dev));
    r.bhp = corvalo::trunc16(c.power);
    r.rpm = static_cast<int16_t>(rpm);
    r.mp = static_cast<int16_t>(mp);
    return r;
}

namespace {

constexpr int kAltitudes = (kLastAlt - kFirstAlt) / 1000 + 1;
constexpr int kRpms = (kLastRpm - kFirstRpm) / 100 + 1;

// What a change of rpm between two altitudes of the defaults costs, in
// percent of power: the rpm stays unless a change brings the power nearer 70 %.
constexpr double kRpmChangeCost = 3.0;

struct DefaultChoice {
    bool found = false;
    int mp = 0;
    double cost = 0;
};

// Whether any setting at the altitude is flyable in the band.
bool any_flyable(const Aircraft& ac, Band band, int alt) {
    for (int rpm = kFirstRpm; rpm <= kLastRpm; rpm += 100) {
        for (int mp = ac.uses_mp ? kFirstMp : 0; mp <= (ac.uses_mp ? kLastMp : 0); ++mp) {
            if (flyable(ac, band, alt, rpm, mp)) return true;
        }
    }
    return false;
}

// The setting at an rpm nearest 70 % among the standard-day ones that are
// also flyable on hot and on cold days, where asked.
DefaultChoice default_at(const Aircraft& ac, int alt, int rpm, bool hot, bool cold) {
    DefaultChoice best;
    const int mp_lo = ac.uses_mp ? kFirstMp : 0;
    const int mp_hi = ac.uses_mp ? kLastMp : 0;
    for (int mp = mp_lo; mp <= mp_hi; ++mp) {
        const Evaluation e = evaluate(ac, alt, 0.0, rpm, mp);
        if (!e.ok) continue;
        if ((hot && !flyable(ac, Band::above, alt, rpm, mp)) ||
            (cold && !flyable(ac, Band::below, alt, rpm, mp)))
            continue;
        // Near 70 %, and near the type's usual cruise rpm when several are.
        const double cost =
            std::fabs(e.power - kDefaultPower) + 2.0 * std::fabs(rpm - ac.cruise_rpm) / 100.0;
        if (!best.found || cost < best.cost) best = {true, mp, cost};
    }
    return best;
}

// The defaults of all table altitudes at once: at each the settings flyable
// in every band where the aircraft can fly at all (else those of the normal
// band), and an rpm that only rises with altitude, changed only where it pays.
struct DefaultPlan {
    bool ok = false;
    int rpm[kAltitudes] = {};
    int mp[kAltitudes] = {};
};

DefaultPlan plan_defaults(const Aircraft& ac) {
    DefaultChoice choice[kAltitudes][kRpms];
    for (int i = 0; i < kAltitudes; ++i) {
        const int alt = kFirstAlt + 1000 * i;
        const bool hot = any_flyable(ac, Band::above, alt);
        const bool cold = any_flyable(ac, Band::below, alt);
        bool any = false;
        for (int j = 0; j < kRpms; ++j) {
            choice[i][j] = default_at(ac, alt, kFirstRpm + 100 * j, hot, cold);
            any = any || choice[i][j].found;
        }
        if (any) continue;
        for (int j = 0; j < kRpms; ++j)
            choice[i][j] = default_at(ac, alt, kFirstRpm + 100 * j, false, false);
    }
    // Least total cost over altitudes, rpm not falling: total[i][j] is the
    // best cost of altitudes 0..i ending at rpm j, from[i][j] the rpm before.
    constexpr double kNone = 1e300;
    double total[kAltitudes][kRpms];
    int from[kAltitudes][kRpms] = {};
    for (int i = 0; i < kAltitudes; ++i) {
        for (int j = 0; j < kRpms; ++j) {
            total[i][j] = kNone;
            if (!choice[i][j].found) continue;
            double before = i == 0 ? 0.0 : kNone;
            for (int k = 0; i > 0 && k <= j; ++k) {
                if (total[i - 1][k] >= kNone) continue;
                const double t = total[i - 1][k] + (k != j ? kRpmChangeCost : 0.0);
                if (t < before) {
                    before = t;
                    from[i][j] = k;
                }
            }
            if (before < kNone) total[i][j] = before + choice[i][j].cost;
        }
    }
    DefaultPlan plan;
    int j = -1;
    for (int k = 0; k < kRpms; ++k) {
        if (total[kAltitudes - 1][k] < kNone &&
            (j < 0 || total[kAltitudes - 1][k] < total[kAltitudes - 1][j]))
            j = k;
    }
    if (j < 0) return plan;
    for (int i = kAltitudes - 1; i >= 0; --i) {
        plan.rpm[i] = kFirstRpm + 100 * j;
        plan.mp[i] = choice[i][j].mp;
        j = from[i][j];
    }
    plan.ok = true;
    return plan;
}

}  // namespace

bool default_records(const Aircraft& ac, std::vector<fltdata>* out) {
    const DefaultPlan plan = plan_defaults(ac);
    if (!plan.ok) return false;
    out->clear();
    for (int i = 0; i < kAltitudes; ++i)
        out->push_back(
            cruise_record(ac, Band::normal, kFirstAlt + 1000 * i, plan.rpm[i], plan.mp[i]));
    return true;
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
    if (!fit_drag(ac, error) || !fit_fuel(ac, error)) return false;
    // The sea-level climb is the power to spare over the least power of level
    // flight; the same rate per percent sets the floor of level flight aloft.
    const double spare = full_power(ac, 0, 0) - least_level_power(ac, 1.0);
    if (!(spare > 10.0)) return fail(error, ac, "full power hardly above level flight");
    ac.roc_per_power = ac.roc_sl.value / spare;
    return true;
}

}  // namespace acmodel
