#include "route/legs.h"

#include <GeographicLib/Geodesic.hpp>
#include <GeographicLib/GeodesicLine.hpp>
#include <algorithm>
#include <charconv>
#include <cmath>

#include "core/trunc.h"

namespace route {

namespace {

const GeographicLib::Geodesic& wgs84() {
    return GeographicLib::Geodesic::WGS84();
}

}  // namespace

LegGeometry leg_geometry(const Waypoint& from, const Waypoint& to) {
    // Only what the leg uses: the length, and the position and azimuth a
    // distance along. The line then skips the series of the reduced length
    // and the area, which change none of these numbers.
    using G = GeographicLib::Geodesic;
    constexpr unsigned kCaps =
        G::DISTANCE | G::DISTANCE_IN | G::LATITUDE | G::LONGITUDE | G::AZIMUTH;
    const GeographicLib::GeodesicLine line =
        wgs84().InverseLine(from.lat, from.lon, to.lat, to.lon, kCaps);
    LegGeometry g;
    g.distance_nm = line.Distance() / kMetresPerNm;
    double azi = 0;
    line.Position(line.Distance() / 2, g.mid_lat, g.mid_lon, azi);
    // Azimuths come as -180 to 180; a course is 0 to 360.
    if (azi < 0) azi += 360.0;
    if (azi >= 360.0) azi -= 360.0;
    g.true_course = azi;
    return g;
}

Thinned thin_route(std::size_t count,
                   const std::function<double(std::size_t, std::size_t)>& distance_nm) {
    Thinned t;
    if (count == 0) return t;
    t.kept.reserve(count);
    t.kept.push_back(0);
    const std::size_t last = count - 1;
    for (std::size_t i = 1; i < count; ++i) {
        double d = distance_nm(t.kept.back(), i);
        if (d >= kMergeNm) {
            t.kept.push_back(i);
            continue;
        }
        if (i != last) {
            t.left_out.push_back({i, t.kept.back()});
            continue;
        }
        // The destination stays; the kept points it is too close to give way,
        // but never the first one (a route that short is refused later).
        while (t.kept.size() > 1 && d < kMergeNm) {
            t.left_out.push_back({t.kept.back(), i});
            t.kept.pop_back();
            d = distance_nm(t.kept.back(), i);
        }
        if (d >= kMergeNm) {
            t.kept.push_back(i);
        } else {
            t.left_out.push_back({i, t.kept.back()});
        }
    }
    // In route order, as the table names them.
    std::sort(t.left_out.begin(), t.left_out.end(),
              [](const LeftOut& a, const LeftOut& b) { return a.index < b.index; });
    return t;
}

int32_t round_half_away(double v) {
    return corvalo::trunc32(std::round(v));
}

int16_t direction_1_360(double degrees) {
    int32_t d = round_half_away(std::fmod(degrees, 360.0)) % 360;
    if (d <= 0) d += 360;
    return static_cast<int16_t>(d);
}

int16_t magnetic_course(double true_course, double variation) {
    return direction_1_360(true_course - variation);
}

NavWind magnetic_wind(double direction_true, double speed_kt, double variation) {
    NavWind w;
    w.speed = corvalo::trunc16(std::round(speed_kt));
    if (w.speed <= 0) return NavWind{};  // calm: 0 at 0
    w.direction = direction_1_360(direction_true - variation);
    return w;
}

std::string waypoint_label(const Waypoint& w, std::size_t index) {
    if (w.name.empty()) return "WP" + std::to_string(index + 1);
    return w.name;
}

SegmentName::SegmentName(std::string_view s) {
    size_ = static_cast<unsigned char>(std::min(s.size(), kSegmentNameMax));
    std::copy_n(s.data(), size_, text_);
}

SegmentName make_segment_name(const std::vector<Waypoint>& points, std::size_t from,
                              std::size_t to) {
    // Built in place: the pieces are cut where the name is full.
    char buf[kSegmentNameMax];
    std::size_t n = 0;
    const auto put = [&](std::string_view piece) {
        const std::size_t k = std::min(piece.size(), kSegmentNameMax - n);
        std::copy_n(piece.data(), k, buf + n);
        n += k;
    };
    const auto label = [&](std::size_t i) {
        const Waypoint& w = points[i];
        if (!w.name.empty()) return put(w.name);
        char wp[32] = {'W', 'P'};  // "WP" and up to 20 digits
        const auto res = std::to_chars(wp + 2, wp + sizeof wp, i + 1);
        put(std::string_view(wp, static_cast<std::size_t>(res.ptr - wp)));
    };
    label(from);
    put(" TO ");
    label(to);
    for (std::size_t i = 0; i < n; ++i) {
        const auto b = static_cast<unsigned char>(buf[i]);
        if (b < 0x20 || b > 0x7E)
            buf[i] = '?';
        else if (buf[i] >= 'a' && buf[i] <= 'z')
            buf[i] = static_cast<char>(buf[i] - 'a' + 'A');
    }
    return SegmentName(std::string_view(buf, n));
}

std::string segment_name(const std::vector<Waypoint>& points, std::size_t from, std::size_t to) {
    return std::string(make_segment_name(points, from, to).view());
}

}  // namespace route
