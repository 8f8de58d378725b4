// The two trip-file buttons: Save Trip (Flight Log window) writes route rows
// 0 to 7 to the file named in the Performance Data form's trip-name field,
// Get Trip (Navigation worksheet) reads them back and shows them in the
// worksheet. Each shows its result in the one message window below and waits
// for a key.
#include <string>
#include <utility>

#include "core/flight_state.h"
#include "kit/kit.h"
#include "screens/operations.h"
#include "screens/ready_notice.h"
#include "screens/screen_state.h"
#include "screens/theme.h"
#include "trip/trip_file.h"
#include "trip/trip_store.h"

namespace {

// The message window: screen rows 16 to 20, columns 3 to 76, no border,
// black on cyan with a shadow.
VcWindow* open_message_window() {
    return vcWinOpenX(16, 3, 20, 76, vcBorderFromID(kBorderNone), "", VC_WF_SHADOW,
                      vcColorFromID(kSchemeNotice));
}

// The line of a result with the trip name standing in its gap of blanks.
void say_result(VcWindow* w, const char* text, const std::string& name) {
    vcAtSay(w, 1, 1, text);
    vcAtSay(w, 1, 6, name.c_str());
}

void say_cannot_open(VcWindow* w, const std::string& name) {
    vcAtSay(w, 2, 1, "Can't Open File:");
    vcAtSay(w, 2, 18, name.c_str());
    vcAtSay(w, 2, 25, "...Press any key-Then Start again from New");
}

// The message window, once the diskette check lets the operation go on.
VcWindow* ready_message_window() {
    int floppy = 0;
    ReadAorB(&floppy);
    return floppy == 0 ? nullptr : open_message_window();
}

// The trip name as typed, and as the one trip-name rule (shared with the
// route importer) makes it: empty when the typed name breaks the rule,
// which then takes the open-failure path under the name as typed.
struct TripName {
    std::string typed, name;
};
TripName typed_trip_name() {
    std::string typed = trip_name(fs.Tfilename, sizeof fs.Tfilename);
    std::string name = normal_trip_name(typed);
    return {std::move(typed), std::move(name)};
}

void wait_and_close(VcWindow* w) {
    vcUpdateVIO();
    get_a_key();
    vcWinClose(w);
}

}  // namespace

int SaveTrip(VcObject*) {
    VcWindow* w = ready_message_window();
    if (!w) return 0;
    const auto [typed, name] = typed_trip_name();
    switch (name.empty() ? TripResult::cannot_open : write_trip(name, fs.segment)) {
        case TripResult::ok:
            say_result(w, "Trip        Saved...press any key", name);
            break;
        case TripResult::write_failed:
            say_result(w, "Trip        NOT saved - write error...press any key", name);
            break;
        case TripResult::cannot_open:
            say_cannot_open(w, typed);
            break;
    }
    wait_and_close(w);
    return 0;
}

int GetTrip(VcObject*) {
    ClearTripArray(fs.segment);
    VcWindow* w = ready_message_window();
    if (!w) return 0;
    const auto [typed, name] = typed_trip_name();
    const bool loaded = !name.empty() && read_trip(name, fs.segment) == TripResult::ok;
    if (loaded) {
        say_result(w, "Trip        Loaded...press any key", name);
        vcAtSay(w, 2, 1, "To Display Current Data-Select Update");
    } else {
        say_cannot_open(w, typed);
    }
    wait_and_close(w);
    // The worksheet shows the loaded route at once: DONE binds what it shows,
    // and would otherwise put the route typed before back over the loaded one.
    if (loaded) show_route_rows();
    return 0;
}
