#pragma once
// A route file made into legs and trip rows, one way for every program that
// takes one: read (a FIFO or device only when it offers bytes), thinned,
// each leg measured and given its variation, and the wind of the options:
// one for every leg, a winds-aloft bulletin's, or each leg's own from a
// forecast grid. corvalo-import prints the
// legs and writes them as trips; corvalo-plan plans them.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/nav.h"
#include "route/grib_winds.h"
#include "route/legs.h"
#include "route/plan.h"
#include "route/refusal.h"
#include "route/route.h"
#include "route/winds_aloft.h"

namespace route {

// The bytes of an input file, at most kMaxRouteBytes, or why not (its file
// left for the caller to name). A FIFO or device is read only when it has
// something to read within a second: one that nothing writes to is refused
// rather than waited on.
std::optional<Refusal> read_input_file(const std::string& path, std::string* bytes);

struct RouteFile {
    std::string file;  // as the user named it
    Route route;
    Thinned thinned;
};

// The route of the file at `path` (named `file`), its points thinned; a
// refusal names `file`.
std::optional<Refusal> read_route_file(const std::string& path, const std::string& file,
                                       RouteFile* out);

// What the options say of the legs: where the variation comes from and the
// wind of every leg.
struct LegSettings {
    std::string date;                 // YYYY-MM-DD, the magnetic model's date
    double year = 0;                  // the same, as a decimal year
    std::optional<double> variation;  // a chart's for every leg, east positive
    std::optional<TrueWind> wind;     // one for every leg
    // Or the wind of a winds-aloft bulletin: the file as named, where it is
    // read, the station and the altitude.
    std::string winds_aloft, winds_aloft_path, station;
    std::optional<int32_t> altitude;
    // Or each leg's own wind from a forecast grid at the altitude: the file
    // as named, where it is read, and the departure (minutes since 1970, UTC).
    std::string winds_grib, winds_grib_path;
    std::optional<int64_t> time;
};

struct RouteLegs {
    std::vector<Leg> legs;
    // Each leg's temperature in degrees Celsius when its wind comes from a
    // forecast grid (its true wind is the leg's own); empty otherwise.
    std::vector<double> temperatures;
    std::vector<std::string> notes;     // where the wind came from, for the table's heading
    std::vector<std::string> warnings;  // a date outside the model's years
};

// The legs of the route, with the magnetic model of `model_dir` unless a
// chart's variation is given.
std::optional<Refusal> make_route_legs(const RouteFile& r, const LegSettings& s,
                                       const std::string& model_dir, RouteLegs* out);

// A trip row of a leg: its segment name padded with blanks as the
// worksheet's field leaves it, the rounded distance and magnetic course, the
// magnetic wind.
nav trip_row(const Leg& leg, const std::string& name);

// The rows of up to eight legs, each named as the route names it; the rest cleared.
void trip_rows(const Route& route, std::span<const Leg> legs, nav rows[kRouteRows]);

// The lines under the heading for the wind of a winds-aloft bulletin: the
// forecast at the altitude, its validity, and the cruise-temperature choice
// of the Performance Data form nearest to its temperature.
std::vector<std::string> winds_aloft_notes(const std::string& file, const WindAloft& w);

// The lines under the heading for the winds of a forecast grid: the file's
// centre, the model run, the validity times used and the altitude; then the
// route's temperature, the legs' weighted by their distances, as the
// cruise-temperature choice of the Performance Data form nearest to it.
std::vector<std::string> winds_grib_notes(const std::string& file, const GribWinds& w,
                                          int32_t altitude, int64_t departure,
                                          std::span<const Leg> legs);

}  // namespace route
