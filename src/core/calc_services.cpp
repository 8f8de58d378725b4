#include "core/calc_services.h"

namespace {

int no_dialog() {
    return 0;
}
int go_ahead(int* floppy) {
    *floppy = 1;
    return 0;
}
void no_message(const char*) {}
void no_drawing() {}

constexpr CalcServices kInert{
    .no_mp = no_dialog,
    .no_airp = no_dialog,
    .course_err = no_dialog,
    .AltitudeError = no_dialog,
    .ElevationError = no_dialog,
    .no_data = no_dialog,
    .BadMilage = no_dialog,
    .file_error = no_dialog,
    .ReadAorB = go_ahead,
    .calc_status_error = no_message,
    .draw_flight_log = no_drawing,
};

const CalcServices* installed = &kInert;

}  // namespace

void set_calc_services(const CalcServices* services) {
    installed = services ? services : &kInert;
}

const CalcServices& calc_services() {
    return *installed;
}
