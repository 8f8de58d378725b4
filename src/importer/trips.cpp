#include "importer/trips.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "route/route_file.h"
#include "trip/trip_store.h"

namespace importer {

std::vector<TripPlan> plan_trips(const std::string& name, std::size_t legs, bool split,
                                 std::string* error) {
    const std::size_t per = kRouteRows;
    if (legs <= per) return {{name, 0, legs}};
    const std::string has = "the route has " + std::to_string(legs) + " legs";
    if (legs > 9 * per) {
        *error = has + "; nine trips hold at most " + std::to_string(9 * per);
        return {};
    }
    // Said in the first refusal: a pilot who adds --split should not meet a
    // second one about the name.
    const bool name_fits = name.size() < kTripNameMax;
    const std::string shorter = "a TRIPNAME of at most " + std::to_string(kTripNameMax - 1) +
                                " characters, to leave room for each trip's number";
    if (!split) {
        *error = has + " and a trip holds " + std::to_string(per) +
                 "; --split writes it as several trips" + (name_fits ? "" : ", with " + shorter);
        return {};
    }
    if (!name_fits) {
        *error = "a route split into trips needs " + shorter;
        return {};
    }
    std::vector<TripPlan> trips;
    for (std::size_t first = 0, n = 1; first < legs; first += per, ++n)
        trips.push_back({name + std::to_string(n), first, std::min(per, legs - first)});
    return trips;
}

namespace {

std::string exists(const std::string& name) {
    return "trip " + name + " exists; --force replaces it";
}

// Why a trip could not be made or written, from the errno the failing call
// left (0: its name is held by what is no writable plain file).
std::string reason(int err) {
    if (err == 0) return ": the name is held by what is not a writable plain file";
    return std::string(": ") + std::strerror(err);
}

}  // namespace

std::string write_trips(const std::vector<TripPlan>& trips, const route::Route& route,
                        std::span<const route::Leg> legs, bool force) {
    if (!force) {
        for (const TripPlan& t : trips) {
            struct stat st {};
            if (::lstat(t.name.c_str(), &st) == 0) return exists(t.name);
        }
    }
    std::vector<PendingTrip> pending(trips.size());
    for (std::size_t k = 0; k < trips.size(); ++k) {
        const TripPlan& t = trips[k];
        nav rows[kRouteRows];
        for (nav& row : rows) clear_route_row(row);
        for (std::size_t i = 0; i < t.legs; ++i) {
            const route::Leg& leg = legs[t.first_leg + i];
            rows[i] = route::trip_row(leg, route::segment_name(route.points, leg.from, leg.to));
        }
        errno = 0;
        const TripResult r = prepare_trip(t.name, rows, force, &pending[k]);
        if (r != TripResult::ok) {
            const int err = errno;
            for (std::size_t j = 0; j < k; ++j) drop_trip(pending[j]);
            return "trip " + t.name +
                   (r == TripResult::cannot_open ? " cannot be made here" + reason(err)
                                                 : " could not be written" + reason(err) +
                                                       " (the old file, if any, is kept)");
        }
    }
    std::string written;
    for (std::size_t k = 0; k < trips.size(); ++k) {
        const platform::Named r = name_trip(pending[k], platform::DirectorySync::later);
        if (r == platform::Named::ok) {
            written += (written.empty() ? "" : " ") + trips[k].name;
            continue;
        }
        for (std::size_t j = k + 1; j < trips.size(); ++j) drop_trip(pending[j]);
        if (r == platform::Named::exists) {
            // Another program made it meanwhile: the set is not ours to finish.
            for (std::size_t j = 0; j < k; ++j) ::unlink(trips[j].name.c_str());
            return exists(trips[k].name);
        }
        return "trip " + trips[k].name + " could not be written (the old file, if any, is kept)" +
               (written.empty() ? std::string() : "; written before it: " + written);
    }
    // Their names last a power cut only once their directory is synced.
    if (!platform::sync_directory())
        return "the trips' directory could not be synced: trips " + written +
               " may not survive a power cut";
    return {};
}

}  // namespace importer
