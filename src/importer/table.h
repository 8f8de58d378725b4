#pragma once
// The table corvalo-import prints: one line per leg, the waypoints left out,
// the trips written.
#include <cstdio>
#include <span>
#include <string>
#include <vector>

#include "importer/trips.h"
#include "route/grib_winds.h"
#include "route/plan.h"
#include "route/route_file.h"
#include "route/winds_aloft.h"

namespace importer {

struct Table {
    std::string file;  // the route file as named on the command line
    const route::Route* route = nullptr;
    const route::Thinned* thinned = nullptr;
    std::span<const route::Leg> legs;
    std::string variation_from;      // "WMM2025 on 2025-06-01" or "the chart (4W)"
    std::vector<std::string> notes;  // further lines under the heading (a wind's source)
    // Each leg's temperature in degrees Celsius, when its wind comes from a
    // forecast grid: the table then shows the true wind and the temperature too.
    std::vector<double> temperatures;
    std::vector<TripPlan> trips;  // to be written; empty on a dry run
    bool dry_run = false;
};

void print_table(std::FILE* out, const Table& t);

// The lines under the heading for the departure and arrival elevations the
// file gives (its first and last waypoints'), in whole feet, as they are
// typed into the Performance Data form; none when it gives neither.
std::vector<std::string> elevations_note(const route::Route& r);

// The lines under the heading for a forecast grid's winds, as every program
// that takes a route file words them.
using route::winds_grib_notes;

// A variation as a chart prints it: "15.3E", "4.0W", "0.0".
std::string variation_text(double v);

}  // namespace importer
