#pragma once
// Where PRINT sends the flight log form: the printer status read the way
// PRINT reads it, and the log file named after the trip. Each answers an
// outcome; the PRINT screen says what it means to the user.
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/flight_state.h"
#include "platform/printer.h"

// What a printer's status byte allows, tested in this order: I/O error,
// out of paper, not busy; a busy printer gets nothing.
enum class PrinterVerdict { not_ready, no_power, attached, busy };
PrinterVerdict printer_verdict(uint8_t status);

// Starts the form of the calculated `log` on its way to `printer`, stamped
// with the local time of now; false when the printer cannot be opened.
bool start_log_page(platform::PrinterPort& printer, const FlightState& log);

// The trip's name as typed into its field (`Tfilename`), without its
// trailing blanks, and ".LOG".
std::string log_file_name(const char* trip_field, std::size_t size);

enum class LogFileState {
    absent,       // a new file is made
    exists,       // a file that can be replaced: ask first
    cannot_open,  // not a bare name of the current directory, or nothing to replace
                  // (a link to nothing) or something that is never replaced
};
LogFileState log_file_state(const std::string& savefile);

enum class LogWrite { ok, cannot_open, write_error };
// Writes the form of `log` into `savefile`. The old file goes only when the new one
// is wholly written; one that could not be opened for writing is never
// replaced.
LogWrite write_log_file(const std::string& savefile, const FlightState& log);
