#pragma once
// The performance model behind the aircraft data files: standard atmosphere,
// engine power from rpm and manifold pressure (or from rpm alone behind a
// fixed-pitch propeller), true airspeed from a two-term drag polar, fuel flow
// leaned to 75 % and full rich above, and a rate of climb that falls with
// density altitude to the service ceiling and bounds the power that holds
// level flight. All arithmetic is double and free of
// platform-dependent shortcuts, so the files come out byte for byte the same.
#include <string>
#include <vector>

#include "core/perf_record.h"

namespace acmodel {

// The three temperature bands of the N, A and B files.
enum class Band { normal, above, below };

// Deviation from standard temperature that each band's file is computed for, deg C.
double band_deviation(Band band);

struct Atmosphere {
    double delta;        // pressure ratio
    double theta;        // temperature ratio
    double sigma;        // density ratio
    double density_alt;  // ft
    double pressure;     // inHg
    double std_temp_k;   // standard temperature at the altitude, K
    double temp_k;       // actual temperature, K
};

// Altitude is pressure altitude in ft, deviation in deg C from standard.
Atmosphere atmosphere(double alt_ft, double dev_c);

// One figure from the source file: published (with its source key) or
// estimated (source "est"). Cruise points give power in percent; setting
// points give the rpm (and manifold pressure) and let the model find the power.
struct Point {
    enum class Kind { cruise, setting };
    Kind kind = Kind::cruise;
    double alt = 0;
    double dev = 0;
    double rpm = 0;
    double mp = 0;
    double power = -1;  // percent; -1 when the source gives none
    double ktas = -1;
    double gph = -1;
    std::string source;
    bool published() const { return source != "est"; }
};

// A sourced single figure (rate of climb, ceiling, climb speed).
struct Figure {
    double value = 0;
    std::string source;
    bool published() const { return source != "est"; }
};

struct Aircraft {
    std::string name;
    std::string files[4];  // N, A, B, D
    bool uses_mp = false;  // flown with a manifold-pressure setting
    std::string engine;
    int engines = 1;
    Figure rated_hp;  // per engine
    Figure rated_rpm;
    bool turbo = false;
    double max_mp = 0;        // turbocharged: inHg held up to the critical altitude
    double critical_alt = 0;  // ft
    std::string turbo_source;
    double intake_loss = 1.0;  // inHg lost at full throttle at sea level
    bool fixed_pitch = false;
    double prop_law = 2.8;  // power ~ rpm^prop_law at a fixed density altitude
    bool rpm75_given = false;
    double rpm75_sl = 0;      // rpm for 75 % at sea-level density
    double rpm75_slope = 24;  // rpm added per 1000 ft of density altitude
    std::string rpm75_source;
    bool fit_induced = false;
    double induced_share = 0.15;  // induced part of the power at the first speed anchor
    double fuel_est75 = -1;       // estimated GPH at 75 % when no point gives one
    Figure roc_sl;                // ft/min at sea level, standard day
    Figure ceiling;               // service ceiling, ft (100 ft/min)
    Figure vy;                    // best-rate climb speed at sea level, KIAS
    int cruise_rpm = 2400;        // preferred rpm of the default (D) records
    std::vector<Point> points;

    // Filled by fit().
    double drag_a = 0;  // power % = drag_a * sigma * V^3 + drag_b / (sigma * V)
    double drag_b = 0;
    double fuel_a = 0;  // GPH = fuel_a + fuel_b * power %, leaned (to 75 %)
    double fuel_b = 0;
    double roc_per_power = 0;  // ft/min of climb per percent of power to spare
};

// Derives the fitted coefficients from the aircraft's points. Returns false
// with a message when the points do not determine a sensible model.
bool fit(Aircraft& ac, std::string* error);

// Engine power in percent of rated for a setting; for fixed-pitch aircraft the
// propeller's demand at that rpm (mp ignored).
double power_percent(const Aircraft& ac, double rpm, double mp, double alt, double dev);

// Highest manifold pressure the engine reaches at the altitude, inHg.
double mp_available(const Aircraft& ac, double alt);

// True airspeed for a power at a density ratio; -1 when the power cannot hold level flight.
double tas_for_power(const Aircraft& ac, double power, double sigma);

// Fuel flow for a power, US gal/h for all engines together, to 0.1: leaned
// up to 75 %, full rich above.
double fuel_flow(const Aircraft& ac, double power);

// The most power a cruise setting can give at the altitude: full throttle
// (at the rated rpm, or where a fixed-pitch propeller holds the engine).
double full_power(const Aircraft& ac, double alt, double dev);

// The least power that holds level flight there, from the full-power climb:
// what is left of the climb at full power is the power to spare.
double level_flight_floor(const Aircraft& ac, double alt, double dev);

// Rate of climb at full climb power, ft/min (negative above the absolute ceiling).
double rate_of_climb(const Aircraft& ac, double alt, double dev);

// Best-rate climb speed, KIAS.
double climb_speed(const Aircraft& ac, double alt, double dev);

// Cruise power range in which a setting counts as flyable, percent.
constexpr double kMinCruisePower = 40.0;
constexpr double kMaxCruisePower = 100.0;

// A cruise setting at any altitude and temperature, with the values a record
// of it would hold (speed and climb truncated, fuel flow to 0.1).
struct Cruise {
    bool ok = false;
    double power = 0;
    int tas = 0;
    double gph = 0;
    int roc = 0;
};
Cruise cruise_at(const Aircraft& ac, double alt, double dev, int rpm, int mp);

// Whether the aircraft can fly the setting in cruise at the table altitude in the band.
bool flyable(const Aircraft& ac, Band band, int alt, int rpm, int mp);

// The record of a setting: the model's values when flyable, else all zeros.
fltdata cruise_record(const Aircraft& ac, Band band, int alt, int rpm, int mp);

// The default (D) records, one per table altitude from the lowest: standard-day
// settings near 70 %, flyable in all three bands where any setting is, at an
// rpm that does not fall with altitude. Returns false when an altitude has no
// flyable setting.
bool default_records(const Aircraft& ac, std::vector<fltdata>* out);

// The settings of the files: table altitudes 2000..12000, rpm 2000..2700 and,
// with manifold pressure, 16..40 inHg.
constexpr int kFirstAlt = 2000;
constexpr int kLastAlt = 12000;
constexpr int kFirstRpm = 2000;
constexpr int kLastRpm = 2700;
constexpr int kFirstMp = 16;
constexpr int kLastMp = 40;

}  // namespace acmodel
