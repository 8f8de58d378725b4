#include "calc_recorder.h"

#include "core/calc_services.h"

namespace calc_recorder {

std::vector<std::string> calls;
int readaorb_answer = 1;

namespace {

int record(const char* name) {
    calls.emplace_back(name);
    return 0;
}

template <const char* Name>
int dialog() {
    return record(Name);
}

constexpr char kNoMp[] = "no_mp", kNoAirp[] = "no_airp", kCourseErr[] = "course_err",
               kAltitudeError[] = "AltitudeError", kElevationError[] = "ElevationError",
               kNoData[] = "no_data", kBadMilage[] = "BadMilage", kFileError[] = "file_error";

int ready(int* floppy) {
    record("ReadAorB");
    *floppy = readaorb_answer;
    return 0;
}

void status_error(const char* msg) {
    calls.push_back(std::string("status:") + msg);
}

void draw() {
    record("draw_flight_log");
}

constexpr CalcServices kRecorder{
    .no_mp = dialog<kNoMp>,
    .no_airp = dialog<kNoAirp>,
    .course_err = dialog<kCourseErr>,
    .AltitudeError = dialog<kAltitudeError>,
    .ElevationError = dialog<kElevationError>,
    .no_data = dialog<kNoData>,
    .BadMilage = dialog<kBadMilage>,
    .file_error = dialog<kFileError>,
    .ReadAorB = ready,
    .calc_status_error = status_error,
    .draw_flight_log = draw,
};

}  // namespace

void reset() {
    calls.clear();
    readaorb_answer = 1;
    set_calc_services(&kRecorder);
}

std::vector<std::string> reports() {
    std::vector<std::string> out;
    for (const std::string& c : calls)
        if (c != "ReadAorB") out.push_back(c);
    return out;
}

}  // namespace calc_recorder
