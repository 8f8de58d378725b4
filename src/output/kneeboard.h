#pragma once
// The kneeboard: the flight log as one PDF page for the pilot's knee, with
// room to write the actual times and the fuel checks in flight. The page
// shows the texts it is given and computes nothing: the caller formats every
// figure as its log does, so both carry the same digits.
#include <cstddef>
#include <ctime>
#include <string>
#include <string_view>
#include <vector>

// One row of the leg table. Empty texts leave their cells blank.
struct KneeboardLeg {
    std::string checkpoint;  // the segment's name
    std::string course, wind, correction, heading;
    std::string distance, groundspeed, time;
    std::string arrival;  // the time of arrival, where a departure time is known
    std::string fuel_used, fuel_left;
};

struct Kneeboard {
    // The heading block; units are the page's (ft, inHg, %, kt, gal/h, F).
    std::string trip, date, aircraft;
    std::string altitude, rpm, manifold, bhp, tas, fuel_flow;
    std::string temp_departure, temp_cruise, altimeter;
    std::string departure;  // UTC; empty when none was given

    std::vector<KneeboardLeg> legs;
    KneeboardLeg totals;  // its checkpoint labels the row

    std::string climb_distance, climb_time, descent_distance, descent_time;

    // The fuel plan, in US gallons but for the endurance (a time).
    std::string usable, taxi, trip_fuel, reserve, extra, endurance;
    std::string warning;  // the reserve is not covered; empty when it is
};

// The most legs one page holds.
constexpr std::size_t kKneeboardLegs = 8;

enum class Paper { a5, half_letter, a4, letter };

// "a5", "half-letter", "a4", "letter": false for any other name.
bool paper_by_name(std::string_view name, Paper& paper);
const char* paper_name(Paper paper);

enum class KneeboardWrite {
    ok,
    too_many_legs,  // more than one page holds; nothing was written
    no_font,        // fontconfig knows no font at all
    cannot_open,    // the file cannot be made, or is not one to replace
    write_error,    // the old file, if any, is left as it was
};

// Writes `k` as a one-page PDF to `path`, replacing an old file only once
// the new one is complete. `created` is the document's creation date, so
// the same page written twice gives the same bytes.
KneeboardWrite write_kneeboard(const Kneeboard& k, Paper paper, const std::string& path,
                               std::time_t created);
