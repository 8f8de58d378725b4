#pragma once
// The legs of a route as the planner's worksheet wants them: geodesic distance
// on WGS84 in nautical miles, the true course held at the leg's midpoint, and
// the rounding rules of a trip's whole-number fields.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "route/route.h"

namespace route {

constexpr double kMetresPerNm = 1852.0;
// Closer waypoints count as one: a leg that rounds to 0 NM would end the
// route in the planner.
constexpr double kMergeNm = 0.5;

struct LegGeometry {
    double distance_nm = 0;
    double true_course = 0;  // degrees, 0 <= c < 360, at the midpoint
    double mid_lat = 0, mid_lon = 0;
};

LegGeometry leg_geometry(const Waypoint& from, const Waypoint& to);

struct LeftOut {
    std::size_t index;  // the waypoint left out
    std::size_t near;   // the kept waypoint within kMergeNm of it
};
struct Thinned {
    std::vector<std::size_t> kept;  // indices into the route, in order
    std::vector<LeftOut> left_out;  // in route order
};
// Consecutive waypoints less than kMergeNm apart count as one point: the first
// of them is kept, except that the route's last waypoint always stays, in
// place of those before it. `distance_nm(from, to)` measures between two of
// the `count` points, from < to; the thinning asks mostly for neighbours, and
// for points further apart only across a point it leaves out.
Thinned thin_route(std::size_t count,
                   const std::function<double(std::size_t, std::size_t)>& distance_nm);

// Half away from zero, saturating at the limits of int32_t.
int32_t round_half_away(double v);
// A rounded direction in the planner's range 1 to 360: north is 360.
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

// A segment name held in place rather than on the heap: a long route has
// one per leg.
class SegmentName {
   public:
    SegmentName() = default;
    // Cut to kSegmentNameMax; from any text, as a string member would take it.
    SegmentName(std::string_view s);
    SegmentName(const char* s) : SegmentName(std::string_view(s)) {}
    SegmentName(const std::string& s) : SegmentName(std::string_view(s)) {}
    const char* data() const { return text_; }
    std::size_t size() const { return size_; }
    const char* begin() const { return text_; }
    const char* end() const { return text_ + size_; }
    std::string_view view() const { return {text_, size_}; }
    operator std::string_view() const { return view(); }
    friend bool operator==(const SegmentName& a, const SegmentName& b) {
        return a.view() == b.view();
    }

   private:
    char text_[kSegmentNameMax] = {};
    unsigned char size_ = 0;
};

// "FROM TO TO" in capitals, at most 30 characters, every byte outside
// printable ASCII shown as '?'. A waypoint without a name is WPn, n its
// 1-based place in the file's route.
std::string waypoint_label(const Waypoint& w, std::size_t index);
SegmentName make_segment_name(const std::vector<Waypoint>& points, std::size_t from,
                              std::size_t to);
std::string segment_name(const std::vector<Waypoint>& points, std::size_t from, std::size_t to);

}  // namespace route
