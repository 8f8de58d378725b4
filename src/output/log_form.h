#pragma once
// The printed flight log form: one page of plain text with CR LF line ends
// and a closing form feed, the same for a printer and for a log file.
#include <cstdio>
#include <ctime>
#include <string>

#include "core/flight_state.h"

// Writes the form of the calculated `log` to `media`, stamped with the local
// time of now. The caller opens and closes `media` and looks at its errors.
void WriteLogForm(std::FILE* media, const FlightState& log);

// The form's bytes for `s`, stamped with `now`: depends on nothing else, the
// locale and the time zone's names included.
std::string log_form_text(const FlightState& s, std::time_t now);

// "Fri Mar 05 14:07:09 1993": `now` as local time, English names.
std::string date_stamp(std::time_t now);
