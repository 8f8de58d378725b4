#pragma once
// The legs of a route as the planner's worksheet wants them: geodesic distance
// on WGS84 in nautical miles, the true course held at the leg's midpoint, and
// the rounding rules of a trip's whole-number fields.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "route/route.h"

namespace route {

constexpr double kMetresPerNm = 1852.0;
// Closer waypoints count as one: a leg that rounds to 0 NM would end the
// route in the planner.
constexpr double kMergeNm = 0.5;

// The geodesic between two points as the thinning measures it: its length
// and its azimuth where it starts (degrees, -180 to 180).
struct Span {
    double distance_nm = 0;
    double start_azimuth = 0;
};
Span measure(const Waypoint& from, const Waypoint& to);

struct LegGeometry {
    double distance_nm = 0;
    double true_course = 0;  // degrees, 0 <= c < 360, at the midpoint
    double mid_lat = 0, mid_lon = 0;
};
// The leg's midpoint and its course there, from the span measured from `from`.
LegGeometry leg_geometry(const Waypoint& from, const Span& span);

struct LeftOut {
    std::size_t index;  // the waypoint left out
    std::size_t near;   // the kept waypoint within kMergeNm of it
};
struct Thinned {
    std::vector<std::size_t> kept;  // indices into the route, in order
    std::vector<LeftOut> left_out;  // in route order
    std::vector<Span> spans;        // spans[k] runs from kept[k] to kept[k + 1]
    std::size_t legs() const { return spans.size(); }
};
// Consecutive waypoints less than kMergeNm apart count as one point: the first
// of them is kept, except that the route's last waypoint always stays, in
// place of those before it. Measures mostly neighbours, and points further
// apart only across a point it leaves out.
Thinned thin_route(const std::vector<Waypoint>& points);

// Half away from zero, saturating at the limits of int32_t.
int32_t round_half_away(double v);
// A direction wrapped into [0, 360), rounded half up, in the planner's range
// 1 to 360: north is 360.
int16_t direction_1_360(double degrees);

// Variation east positive; a magnetic direction is the true one minus it.
int16_t magnetic_course(double true_course, double variation);

struct NavWind {
    int16_t direction = 0;  // magnetic, 1 to 360; 0 when calm
    int16_t speed = 0;      // knots
};
NavWind magnetic_wind(double direction_true, double speed_kt, double variation);

// The longest segment name: the trip row's field.
constexpr std::size_t kSegmentNameMax = 30;

// A waypoint as the table and the segment names call it: its own name in
// ASCII (ascii_name), or WPn, n its 1-based place in the file's route.
std::string waypoint_label(const Waypoint& w, std::size_t index);
// "FROM TO TO" in capitals, at most 30 characters, the names spelt in ASCII
// (ascii_name) and any character left outside printable ASCII shown as '?':
// what the planner's segment field can hold.
std::string segment_name(const std::vector<Waypoint>& points, std::size_t from, std::size_t to);
// The same name appended to `out`, which a long table reuses line after line.
void append_segment_name(std::string& out, const std::vector<Waypoint>& points, std::size_t from,
                         std::size_t to);

}  // namespace route
