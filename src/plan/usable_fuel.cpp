#include "plan/usable_fuel.h"

#include <iterator>

namespace plan {

namespace {

// In the order of the form's list. A figure is the manufacturer's usable fuel
// of the standard tanks (US gallons); the README names the page it is from.
constexpr AircraftFuel kFuel[] = {
    {"CESSNA 152", 24.5, false},
    {"CESSNA 172", 40.0, false},
    {"CESSNA 172RG", std::nullopt, false},
    {"CESSNA CARDINAL", std::nullopt, false},
    {"CESSNA CARDINAL RG", std::nullopt, false},
    {"CESSNA 182", std::nullopt, false},
    {"CESSNA 182RG", std::nullopt, false},
    {"CESSNA 210", std::nullopt, false},
    {"CESSNA T210", std::nullopt, false},
    {"CESSNA P210", std::nullopt, false},
    {"CESSNA 310", std::nullopt, true},
    {"PIPER TOMAHAWK", 30.0, false},
    {"PIPER WARRIOR II", std::nullopt, false},
    {"PIPER ARCHER", std::nullopt, false},
    {"PIPER ARROW", std::nullopt, false},
    {"PIPER AZTEC", std::nullopt, true},
    {"PIPER SENECA I", std::nullopt, true},
    {"PIPER SENECA II", std::nullopt, true},
    {"PIPER SENECA III", std::nullopt, true},
    {"BONANZA A36", std::nullopt, false},
};

}  // namespace

const AircraftFuel* aircraft_fuel(int16_t position) {
    if (position < 1 || position > static_cast<int16_t>(std::size(kFuel))) return nullptr;
    return &kFuel[position - 1];
}

double default_taxi(const AircraftFuel& a) {
    return a.twin ? 2.0 : 1.0;
}

}  // namespace plan
