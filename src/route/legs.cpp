#include "route/legs.h"

#include <GeographicLib/Geodesic.hpp>
#include <algorithm>
#include <cmath>

#include "core/trunc.h"
#include "route/ascii_name.h"

namespace route {

namespace {

const GeographicLib::Geodesic& wgs84() {
    return GeographicLib::Geodesic::WGS84();
}

void append_label(std::string& out, const Waypoint& w, std::size_t index) {
    if (!w.name.empty()) {
        out += ascii_name(w.name);
        return;
    }
    out += "WP";
    out += std::to_string(index + 1);
}

}  // namespace

Span measure(const Waypoint& from, const Waypoint& to) {
    double metres = 0, azi1 = 0, azi2 = 0;
    wgs84().Inverse(from.lat, from.lon, to.lat, to.lon, metres, azi1, azi2);
    return {metres / kMetresPerNm, azi1};
}

LegGeometry leg_geometry(const Waypoint& from, const Span& span) {
    LegGeometry g;
    g.distance_nm = span.distance_nm;
    double azi = 0;
    wgs84().Direct(from.lat, from.lon, span.start_azimuth, span.distance_nm * kMetresPerNm / 2,
                   g.mid_lat, g.mid_lon, azi);
    // Azimuths come as -180 to 180; a course is 0 to 360.
    if (azi < 0) azi += 360.0;
    if (azi >= 360.0) azi -= 360.0;
    g.true_course = azi;
    return g;
}

Thinned thin_route(const std::vector<Waypoint>& points) {
    Thinned t;
    const std::size_t count = points.size();
    if (count == 0) return t;
    t.kept.push_back(0);
    const std::size_t last = count - 1;
    for (std::size_t i = 1; i < count; ++i) {
        Span s = measure(points[t.kept.back()], points[i]);
        if (s.distance_nm >= kMergeNm) {
            t.kept.push_back(i);
            t.spans.push_back(s);
            continue;
        }
        if (i != last) {
            t.left_out.push_back({i, t.kept.back()});
            continue;
        }
        // The destination stays; the kept points it is too close to give way,
        // but never the first one (a route that short is refused later).
        while (t.kept.size() > 1 && s.distance_nm < kMergeNm) {
            t.left_out.push_back({t.kept.back(), i});
            t.kept.pop_back();
            t.spans.pop_back();
            s = measure(points[t.kept.back()], points[i]);
        }
        if (s.distance_nm >= kMergeNm) {
            t.kept.push_back(i);
            t.spans.push_back(s);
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
    // Wrapped first, so that an exact half rounds up wherever it falls:
    // -0.5 is 359.5 and shows as 360, as 179.5 shows as 180.
    double w = std::fmod(degrees, 360.0);
    if (w < 0) w += 360.0;
    const int32_t d = corvalo::trunc32(std::floor(w + 0.5)) % 360;
    return static_cast<int16_t>(d <= 0 ? 360 : d);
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
    std::string label;
    append_label(label, w, index);
    return label;
}

void append_segment_name(std::string& out, const std::vector<Waypoint>& points, std::size_t from,
                         std::size_t to) {
    const std::size_t start = out.size();
    append_label(out, points[from], from);
    out += " TO ";
    append_label(out, points[to], to);
    if (out.size() - start > kSegmentNameMax) out.resize(start + kSegmentNameMax);
    for (std::size_t i = start; i < out.size(); ++i) {
        char& c = out[i];
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x20 || b > 0x7E)
            c = '?';
        else if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    }
}

std::string segment_name(const std::vector<Waypoint>& points, std::size_t from, std::size_t to) {
    std::string name;
    append_segment_name(name, points, from, to);
    return name;
}

}  // namespace route
