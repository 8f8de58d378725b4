#pragma once
// The usable fuel of each aircraft's standard tanks, as its published
// figures give it, and the taxi fuel the plan assumes by default. The
// sources are named in data/aircraft/README.md.
#include <cstdint>
#include <optional>

namespace plan {

struct AircraftFuel {
    const char* aircraft;              // as the form lists it
    std::optional<double> usable_gal;  // none where no published figure was found
    bool twin;
};

// The row of the aircraft at 1-based `position` of the form's list; nullptr
// outside it.
const AircraftFuel* aircraft_fuel(int16_t position);

// Default taxi fuel: 1.0 for a single, 2.0 for a twin.
double default_taxi(const AircraftFuel& a);

}  // namespace plan
