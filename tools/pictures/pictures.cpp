// Draws the README's pictures from the program itself: the real windows on the
// headless backend, driven by the keys a pilot would press, each picture taken
// from the screen as the program waits for the next key.
//
//   pictures write <docs dir> <data dir>   (re)writes the pictures
//   pictures check <docs dir> <data dir>   fails when a picture differs from what the
//                                          program draws now
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>
#include <deque>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "core/flight_state.h"
#include "kit/kit.h"
#include "kit/term/headless.h"
#include "output/log_form.h"
#include "screen_svg.h"
#include "screens/screen_state.h"
#include "screens/screens.h"
#include "screens/theme.h"
#include "trip/trip_store.h"

namespace {

namespace fsys = std::filesystem;

// A key to press, or the name of a picture to take before the next key is read.
struct Step {
    int key = 0;
    const char* picture = nullptr;
};

class ScriptedBackend : public HeadlessBackend {
   public:
    explicit ScriptedBackend(std::deque<Step> script) : script_(std::move(script)) {}

    InputEvent wait_event(int /*timeout_ms*/) override {
        while (!script_.empty() && script_.front().picture) {
            shots[script_.front().picture] = screen;
            script_.pop_front();
        }
        if (script_.empty()) return {InputEvent::quit, 0, 0, 0};
        const int key = script_.front().key;
        script_.pop_front();
        return {InputEvent::key, key, 0, 0};
    }

    std::map<std::string, ScreenBuffer> shots;

   private:
    std::deque<Step> script_;
};

// The keys of a session, with the pictures taken along the way.
struct Script {
    void press(int key, int times = 1) {
        for (int i = 0; i < times; ++i) steps.push_back({key, nullptr});
    }
    void type(const char* text) {
        while (*text) press(static_cast<unsigned char>(*text++));
    }
    void picture(const char* name) { steps.push_back({0, name}); }
    std::deque<Step> steps;
};

struct Leg {
    const char* name;
    const char* course;
    const char* nm;
    const char* wind_dir;
    const char* wind_speed;
};

const Leg kLegs[] = {
    {"KJOT TO DPA VOR", "344", "24", "270", "15"},
    {"DPA TO RFD", "292", "44", "280", "20"},
    {"RFD TO KJVL", "336", "27", "290", "20"},
};

// A Cessna 172 from Joliet to Rockford and on to Janesville, three legs with the winds aloft.
std::deque<Step> flight() {
    Script s;
    auto choose = [&s](int entry) {
        s.press(VK_HOME);
        s.press(VK_DOWN, entry);
        s.press(VK_TAB);
    };
    choose(1);  // CESSNA 172
    choose(4);  // 2400 rpm
    choose(0);  // no manifold pressure
    choose(3);  // 5000 ft
    choose(9);  // 70 °F at departure
    choose(7);  // 50 °F at cruise
    s.type("582");
    s.press(VK_TAB);
    s.type("808");
    s.press(VK_TAB, 2);  // past the altimeter list to the trip name
    s.type("JOTJVL");
    s.press(VK_TAB, 3);  // to Continue
    s.picture("performance-data");
    s.press(VK_ENTER);

    s.press(VK_TAB);  // past Get Trip to the first segment
    for (const Leg& l : kLegs)
        for (const char* field : {l.name, l.course, l.nm, l.wind_dir, l.wind_speed}) {
            s.type(field);
            s.press(VK_TAB);
        }
    s.press(VK_TAB, 5 * (8 - 3));  // past the empty rows to DONE
    s.picture("navigation");
    s.press(VK_ENTER);

    s.press(VK_TAB, 3);  // NEW, NAV, PRINT, to CALC
    s.press(VK_ENTER);
    s.picture("flight-log");
    return s.steps;
}

const std::map<std::string, std::string> kTitles = {
    {"performance-data", "Corvalo: the Performance Data form"},
    {"navigation", "Corvalo: the Navigation worksheet"},
    {"flight-log", "Corvalo: a calculated Flight Log"},
    {"printed-form", "Corvalo: the printed flight log form"},
    {"kneeboard", "Corvalo: the kneeboard PDF"},
};

// The form as PRINT writes it for the calculated flight, one string a line.
std::vector<std::string> printed_form() {
    std::tm when{};
    when.tm_year = 2026 - 1900;
    when.tm_mon = 5;
    when.tm_mday = 14;
    when.tm_hour = 9;
    when.tm_min = 44;
    when.tm_sec = 30;
    const std::string text = log_form_text(fs, timegm(&when));
    std::vector<std::string> lines;
    std::size_t at = 0;
    for (std::size_t end; (end = text.find("\r\n", at)) != std::string::npos; at = end + 2)
        lines.push_back(text.substr(at, end - at));
    return lines;  // the closing form feed is the paper's end
}

std::string slurp(const fsys::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

// The same flight as corvalo-plan's kneeboard, its page drawn by poppler's
// pdftoppm in grey, as a printer shows it; made in `work`, the current
// directory, which holds the data files. Empty when either program fails.
std::string kneeboard_png(const fsys::path& run_dir, const fsys::path& work) {
    nav rows[kRouteRows];
    for (nav& r : rows) clear_route_row(r);
    for (std::size_t i = 0; i < std::size(kLegs); ++i) {
        const Leg& l = kLegs[i];
        std::snprintf(rows[i].name, sizeof rows[i].name, "%s", l.name);
        rows[i].magnetic_crs = static_cast<int16_t>(std::atoi(l.course));
        rows[i].distc = static_cast<int16_t>(std::atoi(l.nm));
        rows[i].wind_dir = static_cast<int16_t>(std::atoi(l.wind_dir));
        rows[i].wind_spd = static_cast<int16_t>(std::atoi(l.wind_speed));
    }
    if (write_trip("JOTJVL", rows) != TripResult::ok) return {};
    const std::string plan = (run_dir / "corvalo-plan").string();
    const std::string command =
        "'" + plan +
        "' --aircraft 'CESSNA 172' --rpm 2400 --altitude 5000 --temp-departure 70"
        " --temp-cruise 50 --elev-departure 582 --elev-arrival 808 --departure 14:05"
        " --date 2026-06-14 -o plan.txt --pdf kneeboard.pdf JOTJVL"
        " && pdftoppm -png -gray -r 100 -singlefile kneeboard.pdf kneeboard";
    if (std::system(command.c_str()) != 0) return {};
    return slurp(work / "kneeboard.png");
}

// The pictures, by file name, drawn in a scratch directory that holds links to the data files.
std::map<std::string, std::string> draw(const fsys::path& data) {
    std::map<std::string, std::string> files;
    char tmpl[] = "/tmp/corvalo-pictures-XXXXXX";
    if (!mkdtemp(tmpl)) return files;
    const fsys::path work = tmpl;
    const fsys::path back = fsys::current_path();
    const fsys::path run_dir = fsys::absolute(data);
    for (const auto& e : fsys::directory_iterator(data))
        if (e.path().extension() == ".dat")
            fsys::create_symlink(fsys::absolute(e.path()), work / e.path().filename());
    fsys::current_path(work);

    ScriptedBackend backend(flight());
    backend.wall_ms = (9 * 3600 + 41 * 60 + 7) * 1000LL;  // 09:41:07 on the title line
    reset_flight_state(fs);
    vcSetBackend(&backend);
    vcSetTheme(&planner_theme());
    vcStart(0);
    open_main_screen();
    vcProcessEvents();
    vcEnd();
    vcSetBackend(nullptr);

    const std::string kneeboard = kneeboard_png(run_dir, work);
    if (!kneeboard.empty()) files["kneeboard.png"] = kneeboard;
    fsys::current_path(back);
    fsys::remove_all(work);
    for (const auto& [name, shot] : backend.shots)
        files[name + ".svg"] = screen_svg(shot, kTitles.at(name));
    files["printed-form.svg"] = paper_svg(printed_form(), kTitles.at("printed-form"));
    return files;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4 || (std::string(argv[1]) != "write" && std::string(argv[1]) != "check")) {
        std::fprintf(stderr, "usage: pictures write|check <docs dir> <data dir>\n");
        return 2;
    }
    const bool write = std::string(argv[1]) == "write";
    const fsys::path docs = fsys::absolute(argv[2]);
    // The clock is shown in UTC so that the pictures do not depend on where they are drawn.
    setenv("TZ", "UTC0", 1);
    tzset();
    const auto files = draw(argv[3]);
    if (files.size() != kTitles.size()) {
        std::fprintf(stderr, "pictures: drew %zu of %zu pictures\n", files.size(), kTitles.size());
        return 1;
    }
    int stale = 0;
    for (const auto& [name, svg] : files) {
        const fsys::path p = docs / name;
        if (slurp(p) == svg) continue;
        if (write) {
            std::ofstream(p, std::ios::binary) << svg;
            std::printf("wrote %s\n", p.c_str());
        } else {
            std::fprintf(stderr, "%s is out of date with the program: run make pictures\n",
                         p.c_str());
            ++stale;
        }
    }
    return stale ? 1 : 0;
}
