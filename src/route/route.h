#pragma once
// A route read from another planner's file: its waypoints in order, with the
// line of the file each came from, so that a refusal can say where.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "route/refusal.h"

namespace route {

struct Waypoint {
    std::string name;  // as the file gives it; empty when it gives none
    double lat = 0;    // degrees, north positive
    double lon = 0;    // degrees, east positive
    int line = 0;      // 1-based line of the file
    // The waypoint's elevation, or the altitude the file gives it, in feet;
    // empty where the file gives none. A route's first and last are its
    // departure and arrival elevations.
    std::optional<double> elevation_ft = std::nullopt;
};

struct Route {
    const char* format = "";  // "GPX", "Garmin FlightPlan", "Little Navmap", ...
    std::vector<Waypoint> points;
};

struct RouteRead {
    Route route;
    std::optional<Refusal> error;  // its file is the caller's to fill in
    bool ok() const { return !error; }
};

// Larger files are refused unread: no route needs them.
constexpr std::size_t kMaxRouteBytes = std::size_t{16} * 1024 * 1024;

// The format is found from the content, never from the file's name. Every
// waypoint of the result has a latitude within +-90 and a longitude within
// +-180, and there are at least two of them. The XML readers parse the bytes
// where they lie, so the readers take them by value: a caller that keeps its
// own copy passes one, and one that read the file only for this moves it in.
RouteRead read_route(std::string bytes);

// One reader per format, for callers that already know it.
RouteRead read_gpx(std::string bytes);
RouteRead read_fpl(std::string bytes);
RouteRead read_pln(std::string bytes);
RouteRead read_lnmpln(std::string bytes);
RouteRead read_fgfp(std::string bytes);
RouteRead read_fms(std::string_view bytes);
RouteRead read_text(std::string_view bytes);

}  // namespace route
