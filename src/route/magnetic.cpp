#include "route/magnetic.h"

#include <GeographicLib/Geocentric.hpp>
#include <GeographicLib/MagneticModel.hpp>
#include <GeographicLib/SphericalEngine.hpp>
#include <GeographicLib/SphericalHarmonic.hpp>
#include <cmath>
#include <exception>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace route {

namespace {

using GeographicLib::SphericalHarmonic;

// The few lines of the model's description that the sum needs; GeographicLib
// reads the same file for its own model and keeps them to itself.
struct Description {
    double radius = 0;
    double epoch = 0;
    unsigned normalization = SphericalHarmonic::FULL;
};

Description read_description(const std::string& path) {
    std::ifstream in(path);
    if (!in) throw std::runtime_error("cannot read " + path);
    Description d;
    int models = 0, constants = 0;
    bool radius = false, epoch = false;
    for (std::string line; std::getline(in, line);) {
        std::istringstream fields(line);
        std::string key, value;
        if (!(fields >> key >> value)) continue;
        if (key == "Radius") radius = static_cast<bool>(std::istringstream(value) >> d.radius);
        if (key == "Epoch") epoch = static_cast<bool>(std::istringstream(value) >> d.epoch);
        if (key == "NumModels") std::istringstream(value) >> models;
        if (key == "NumConstants") std::istringstream(value) >> constants;
        if (key == "Normalization")
            d.normalization =
                value == "schmidt" ? SphericalHarmonic::SCHMIDT : SphericalHarmonic::FULL;
    }
    if (!radius || !epoch || !(d.radius > 0))
        throw std::runtime_error(path + " gives no radius or epoch");
    // One main field and its yearly change, as the World Magnetic Model has.
    if (models != 1 || constants != 0)
        throw std::runtime_error(path + " is not a model of one epoch and its yearly change");
    return d;
}

}  // namespace

struct MagneticVariation::OnDate::Sum {
    std::vector<double> c, s;  // held for `harmonic`, which refers to them
    SphericalHarmonic harmonic;
    double radius = 0;
};

struct MagneticVariation::Impl {
    GeographicLib::MagneticModel model;  // checks the files, and the model's years
    Description description;
    int degree = 0, order = 0;
    std::vector<double> main_c, main_s, rate_c, rate_s;

    Impl(const std::string& name, const std::string& dir) : model(name, dir) {
        description = read_description(dir + "/" + name + ".wmm");
        std::ifstream cof(dir + "/" + name + ".wmm.cof", std::ios::binary);
        char id[8];
        if (!cof.read(id, sizeof id)) throw std::runtime_error("cannot read the coefficients");
        using Coeff = GeographicLib::SphericalEngine::coeff;
        Coeff::readcoeffs(cof, degree, order, main_c, main_s);
        int rate_degree = 0, rate_order = 0;
        Coeff::readcoeffs(cof, rate_degree, rate_order, rate_c, rate_s);
        // Summed term by term, the two sets must lie alike.
        if (rate_degree != degree || rate_order != order)
            throw std::runtime_error("the yearly change is not of the main field's degree");
    }
};

MagneticVariation::OnDate::OnDate(std::unique_ptr<Sum> sum) : sum_(std::move(sum)) {}
MagneticVariation::OnDate::OnDate(OnDate&&) noexcept = default;
MagneticVariation::OnDate& MagneticVariation::OnDate::operator=(OnDate&&) noexcept = default;
MagneticVariation::OnDate::~OnDate() = default;

double MagneticVariation::OnDate::declination(double lat, double lon, double height_m) const {
    // The potential's gradient in the Earth-centred frame, turned into the
    // local east and north; the field is minus the radius times it, and the
    // declination is the angle of its level part from north.
    double x = 0, y = 0, z = 0;
    std::vector<double> m(9);  // the rotation from local east, north, up
    GeographicLib::Geocentric::WGS84().Forward(lat, lon, height_m, x, y, z, m);
    double gx = 0, gy = 0, gz = 0;
    sum_->harmonic(x, y, z, gx, gy, gz);
    const double east = -sum_->radius * (m[0] * gx + m[3] * gy + m[6] * gz);
    const double north = -sum_->radius * (m[1] * gx + m[4] * gy + m[7] * gz);
    return std::atan2(east, north) / GeographicLib::Math::degree();
}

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

MagneticVariation::OnDate MagneticVariation::on(double year) const {
    const Impl& m = *impl_;
    auto sum = std::make_unique<OnDate::Sum>();
    const double t = year - m.description.epoch;
    sum->c = m.main_c;
    sum->s = m.main_s;
    for (std::size_t i = 0; i < sum->c.size(); ++i) sum->c[i] += t * m.rate_c[i];
    for (std::size_t i = 0; i < sum->s.size(); ++i) sum->s[i] += t * m.rate_s[i];
    sum->radius = m.description.radius;
    sum->harmonic = SphericalHarmonic(sum->c, sum->s, m.degree, m.degree, m.order,
                                      m.description.radius, m.description.normalization);
    return OnDate(std::move(sum));
}

double MagneticVariation::declination(double lat, double lon, double height_m, double year) const {
    return on(year).declination(lat, lon, height_m);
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
