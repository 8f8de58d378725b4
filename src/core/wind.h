#pragma once
// The wind triangle of one route segment, its heading, leg time and fuel.
#include <cstdint>

#include "core/nav.h"

constexpr int kMinutesPerHour = 60;

// Ground speed (kt), crosswind (whole kt) and ground speed × distance.
void windmath(const nav& segment, int16_t tas, int16_t* groundspeed, float* crosswind,
              int32_t* speedmoment);

// Checks the segment's course and wind; on success writes the wind
// correction angle and the magnetic heading and answers true. A bad course
// or wind (or a ground speed that is not positive) writes nothing and
// answers false: the segment's course error.
bool wind_correction(const nav& segment, float crosswind, int16_t* course, int16_t groundspeed,
                     int16_t* correction);

// Leg time and fuel of the segment, added to the running totals. Does
// nothing for a ground speed that is not positive.
void fuel_time(const nav& segment, int16_t groundspeed, double cruise_fc, float* legtime,
               float* legfuel, float* totalfuel, float* totaltime, int16_t* totaldistance,
               float* leghours, float* legminutes, float* totalhours, float* totalminutes);
