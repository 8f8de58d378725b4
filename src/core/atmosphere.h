#pragma once
// Pressure altitude, standard temperature, deviation and density altitude,
// and the rounding of an elevation to the altitudes the data files cover.
// The arithmetic (types, constants, truncations) fixes the log's numbers.
#include <cstdint>

// Pressure altitude (ft) of a place at `elev` ft under the altimeter
// setting `local_pressure` inHg.
int16_t pressure_alt(int16_t elev, float local_pressure);

// From an outside temperature in °F, the pressure altitude and the
// elevation: density altitude (ft), standard temperature and deviation (°C).
void density_alt(int16_t temp, int16_t pa, int16_t elev, int16_t* da, int16_t* stand_temp,
                 int16_t* temp_difference);

// `elev` rounded to the nearest table altitude, 2000..12000 ft.
int16_t elevation(int16_t elev);
