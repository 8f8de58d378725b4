#pragma once
// Decoding of the Performance Data selections into the numbers the
// calculation works with: `aircrft`, `rpm_value`, `m_pressr`, `crz_alt`,
// `dtemps`, `ctemps`, `altimeter`. The number always comes from the chosen
// entry's text, never from its position.
#include <cstdint>

#include "core/flight_state.h"
#include "core/lists.h"

// The text at 1-based `position` of `list`. A position outside the list
// gives its first entry, so a stray selection can never read past a list.
const char* selected_text(const ListItem* list, int16_t position);

// From the selections `num1` .. `num9` of `s` into its decoded fields.
void decode_inputs(FlightState& s);
