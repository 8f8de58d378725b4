#include "calc_recorder.h"

#include "core/calc_hooks.h"

namespace calc_recorder {

std::vector<std::string> calls;
int readaorb_answer = 1;

void reset() {
    calls.clear();
    readaorb_answer = 1;
}

std::vector<std::string> reports() {
    std::vector<std::string> out;
    for (const std::string& c : calls)
        if (c != "ReadAorB") out.push_back(c);
    return out;
}

}  // namespace calc_recorder

namespace {

int record(const char* name) {
    calc_recorder::calls.emplace_back(name);
    return 0;
}

}  // namespace

int no_mp() {
    return record("no_mp");
}
int no_airp() {
    return record("no_airp");
}
int course_err() {
    return record("course_err");
}
int AltitudeError() {
    return record("AltitudeError");
}
int ElevationError() {
    return record("ElevationError");
}
int no_data() {
    return record("no_data");
}
int BadMilage() {
    return record("BadMilage");
}
int file_error() {
    return record("file_error");
}

int ReadAorB(int* floppy) {
    record("ReadAorB");
    *floppy = calc_recorder::readaorb_answer;
    return 0;
}

void calc_status_error(const char* msg) {
    calc_recorder::calls.push_back(std::string("status:") + msg);
}

void draw_flight_log() {
    record("draw_flight_log");
}
