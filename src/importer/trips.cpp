#include "importer/trips.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "trip/trip_store.h"

namespace importer {

nav trip_row(const route::Leg& leg) {
    nav row{};
    clear_route_row(row);
    std::memcpy(row.name, leg.name.data(), std::min(leg.name.size(), sizeof row.name - 1));
    row.distc = leg.distc;
    row.magnetic_crs = leg.magnetic_crs;
    row.wind_dir = leg.nav_wind.direction;
    row.wind_spd = leg.nav_wind.speed;
    return row;
}

std::vector<TripPlan> plan_trips(const std::string& name, std::size_t legs, bool split,
                                 std::string* error) {
    const std::size_t per = kRouteRows;
    if (legs <= per) return {{name, 0, legs}};
    if (!split) {
        *error = "the route has " + std::to_string(legs) + " legs and a trip holds " +
                 std::to_string(per) + "; --split writes it as several trips";
        return {};
    }
    if (legs > 9 * per) {
        *error = "the route has " + std::to_string(legs) + " legs; nine trips hold at most " +
                 std::to_string(9 * per);
        return {};
    }
    if (name.size() >= kTripNameMax) {
        *error = "a route split into trips " + name + "1 and on needs a TRIPNAME of at most " +
                 std::to_string(kTripNameMax - 1) + " characters";
        return {};
    }
    std::vector<TripPlan> trips;
    for (std::size_t first = 0, n = 1; first < legs; first += per, ++n)
        trips.push_back({name + std::to_string(n), first, std::min(per, legs - first)});
    return trips;
}

std::string write_trips(const std::vector<TripPlan>& trips, std::span<const route::Leg> legs,
                        bool force) {
    if (!force) {
        for (const TripPlan& t : trips) {
            struct stat st {};
            if (::lstat(t.name.c_str(), &st) == 0)
                return "trip " + t.name + " exists; --force replaces it";
        }
    }
    std::string written;
    for (const TripPlan& t : trips) {
        nav rows[kRouteRows];
        for (nav& row : rows) clear_route_row(row);
        for (std::size_t i = 0; i < t.legs; ++i) rows[i] = trip_row(legs[t.first_leg + i]);
        const TripResult r = write_trip(t.name, rows);
        if (r != TripResult::ok) {
            const std::string why = r == TripResult::cannot_open
                                        ? "cannot be made here"
                                        : "could not be written (the old file, if any, is kept)";
            return "trip " + t.name + " " + why +
                   (written.empty() ? std::string() : "; written before it: " + written);
        }
        written += (written.empty() ? "" : " ") + t.name;
    }
    return {};
}

}  // namespace importer
