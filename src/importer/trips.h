#pragma once
// The legs of a route as trip files, written through the planner's own trip
// code: eight rows a trip, a route too long for one split over several.
#include <span>
#include <string>
#include <vector>

#include "core/nav.h"
#include "route/plan.h"

namespace importer {

struct TripPlan {
    std::string name;
    std::size_t first_leg = 0, legs = 0;
};

// Up to 8 legs: one trip `name`. More, with `split`: NAME1 to NAME9 of 8 legs
// each and the rest in the last. Empty with `error` set when it cannot be.
std::vector<TripPlan> plan_trips(const std::string& name, std::size_t legs, bool split,
                                 std::string* error);

// Writes the planned trips in the current directory: every one of them
// whole first, then each put under its name in order, so that a failure
// while writing leaves every old trip as it was. Without `force` no trip of
// any of the names may be there: one that is, or that another program makes
// meanwhile, stops it, and the trips this call made go again. Empty on
// success; else one line saying what failed (and what was written).
std::string write_trips(const std::vector<TripPlan>& trips, const route::Route& route,
                        std::span<const route::Leg> legs, bool force);

}  // namespace importer
