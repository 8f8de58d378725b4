#include "output/log_destination.h"

#include <sys/stat.h>

#include "core/flight_state.h"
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

std::string log_file_name() {
    return trip_name(fs.Tfilename, sizeof fs.Tfilename) + ".LOG";
}

LogFileState log_file_state(const std::string& savefile) {
    // A blank trip name, or one that would reach outside the current
    // directory or make a hidden file, cannot be opened.
    if (!platform::is_bare_name(savefile)) return LogFileState::cannot_open;
    struct stat st {};
    return ::lstat(savefile.c_str(), &st) == 0 ? LogFileState::exists : LogFileState::absent;
}

LogWrite write_log_file(const std::string& savefile) {
    platform::ReplacingFile media;
    if (platform::replace_refused(savefile.c_str()) ||
        !platform::replace_begin(media, savefile.c_str()))
        return LogWrite::cannot_open;
    WriteLogForm(media.stream);
    return platform::replace_commit(media) ? LogWrite::ok : LogWrite::write_error;
}
