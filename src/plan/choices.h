#pragma once
// The Performance Data form's choices from the command line: a value is taken
// only where the form's own list holds it, so the log made from it is one the
// planner can make too. Temperatures and altimeter settings in other units
// are mapped to the nearest choice, and the mapping is said.
#include <cstdint>
#include <string>
#include <string_view>

#include "core/lists.h"

namespace plan {

struct Chosen {
    int16_t position = 0;  // 1-based, in the form's list
    std::string note;      // how a value in other units became the choice; empty otherwise
};

// The aircraft as the form lists it, with case and blanks forgiven: the one
// whose name is `typed`, else the only one whose name starts with it.
bool choose_aircraft(std::string_view typed, Chosen* out, std::string* error);

// A whole number the list holds as it is (rpm, manifold pressure, cruise altitude).
bool choose_listed(const ListItem* list, std::string_view typed, Chosen* out, std::string* error);

// °F as listed ("40", "40F"), or °C ("4C") mapped to the nearest °F choice
// (the warmer of two equally near). `what` names the value in the note.
bool choose_temperature(std::string_view typed, const char* what, Chosen* out, std::string* error);

// inHg as listed ("29.92"), or hPa ("1013hPa") mapped to the nearest choice.
bool choose_altimeter(std::string_view typed, Chosen* out, std::string* error);

// The list's entries, separated by blanks (aircraft by ", ").
std::string choices_text(const ListItem* list);

// The value of a list entry's text, for the lists of numbers.
double listed_value(const ListItem& item);

}  // namespace plan
