#pragma once
// Magnetic variation from the World Magnetic Model, evaluated by GeographicLib
// from the model files the build converts from NOAA's coefficients.
#include <memory>
#include <string>

namespace route {

class MagneticVariation {
   public:
    // Opens NAME.wmm in `dir`; null with `error` set when it cannot.
    static std::unique_ptr<MagneticVariation> open(const std::string& dir, const std::string& name,
                                                   std::string* error);
    ~MagneticVariation();
    // Declination in degrees, east positive, at a geodetic position and a
    // height above the ellipsoid in metres, on a date given as a decimal
    // year; outside the model's years it is extrapolated from the yearly
    // change, as the model prescribes.
    double declination(double lat, double lon, double height_m, double year) const;
    double min_year() const;
    double max_year() const;

   private:
    struct Impl;
    explicit MagneticVariation(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

// The model's name and the folder beside the programs that holds it.
constexpr const char* kMagneticModel = "wmm2025";
constexpr const char* kMagneticFolder = "magnetic";

// A calendar date as a decimal year (2025-07-02 is 2025.5); false for a date
// that does not exist.
bool decimal_year(int year, int month, int day, double* out);

}  // namespace route
