#include "output/log_destination.h"

#include <sys/stat.h>

#include <ctime>

#include "output/log_form.h"
#include "platform/bare_name.h"
#include "platform/printer.h"
#include "platform/replace_file.h"
#include "trip/trip_store.h"

PrinterVerdict printer_verdict(uint8_t status) {
    if (status & platform::kPrinterIoError) return PrinterVerdict::not_ready;
    if (status & platform::kPrinterOutOfPaper) return PrinterVerdict::no_power;
    if (status & platform::kPrinterNotBusy) return PrinterVerdict::attached;
    return PrinterVerdict::busy;
}

bool start_log_page(platform::PrinterPort& printer, const FlightState& log) {
    return printer.start(log_form_text(log, std::time(nullptr)));
}

std::string log_file_name(const char* trip_field, std::size_t size) {
    return trip_name(trip_field, size) + ".LOG";
}

LogFileState log_file_state(const std::string& savefile) {
    // A blank trip name, or one that would reach outside the current
    // directory or make a hidden file, cannot be opened.
    if (!platform::is_bare_name(savefile)) return LogFileState::cannot_open;
    struct stat st {};
    if (::lstat(savefile.c_str(), &st) != 0) return LogFileState::absent;
    // The question is asked only where "yes" can be honoured: a link to
    // nothing, a directory, a FIFO or a read-only file would answer it with
    // "Can't open file".
    struct stat target {};
    if (S_ISLNK(st.st_mode) && ::stat(savefile.c_str(), &target) != 0)
        return LogFileState::cannot_open;
    if (platform::replace_refused(savefile.c_str())) return LogFileState::cannot_open;
    return LogFileState::exists;
}

LogWrite write_log_file(const std::string& savefile, const FlightState& log) {
    platform::ReplacingFile media;
    if (platform::replace_refused(savefile.c_str()) ||
        !platform::replace_begin(media, savefile.c_str()))
        return LogWrite::cannot_open;
    WriteLogForm(media.stream, log);
    return platform::replace_commit(media) ? LogWrite::ok : LogWrite::write_error;
}
