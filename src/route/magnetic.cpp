#include "route/magnetic.h"

#include <GeographicLib/MagneticModel.hpp>
#include <exception>

namespace route {

struct MagneticVariation::Impl {
    GeographicLib::MagneticModel model;
    Impl(const std::string& name, const std::string& dir) : model(name, dir) {}
};

MagneticVariation::MagneticVariation(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
MagneticVariation::~MagneticVariation() = default;

std::unique_ptr<MagneticVariation> MagneticVariation::open(const std::string& dir,
                                                           const std::string& name,
                                                           std::string* error) {
    // GeographicLib reports a missing or damaged model by throwing; the
    // program's own code does not, so it stops here.
    try {
        return std::unique_ptr<MagneticVariation>(
            new MagneticVariation(std::make_unique<Impl>(name, dir)));
    } catch (const std::exception& e) {
        if (error) *error = e.what();
    }
    return nullptr;
}

double MagneticVariation::declination(double lat, double lon, double height_m, double year) const {
    double bx = 0, by = 0, bz = 0, h = 0, f = 0, d = 0, i = 0;
    impl_->model(year, lat, lon, height_m, bx, by, bz);
    GeographicLib::MagneticModel::FieldComponents(bx, by, bz, h, f, d, i);
    return d;
}

double MagneticVariation::min_year() const {
    return impl_->model.MinTime();
}
double MagneticVariation::max_year() const {
    return impl_->model.MaxTime();
}

namespace {

bool leap(int y) {
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

}  // namespace

bool decimal_year(int year, int month, int day, double* out) {
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1) return false;
    const int in_month = kDays[month - 1] + (month == 2 && leap(year) ? 1 : 0);
    if (day > in_month) return false;
    int before = day - 1;
    for (int m = 1; m < month; ++m) before += kDays[m - 1] + (m == 2 && leap(year) ? 1 : 0);
    *out = year + before / (leap(year) ? 366.0 : 365.0);
    return true;
}

}  // namespace route
