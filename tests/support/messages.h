#pragma once
// Texts of the planner that several test files look for.

// The help line under an error dialog.
inline constexpr const char* kAborted =
    "Program Aborted! - Press any key to reset then Exit to try again ! ";
inline constexpr const char* kAbortedShort = "Program Aborted! - Press any key! ";

// Each error dialog by the line (its second, at column 2) that names the fault.
struct DialogMark {
    const char* name;
    const char* line;
};
inline constexpr DialogMark kNoMpMark{"no_mp", "      MANIFOLD PRESSURE"};
inline constexpr DialogMark kNoAirpMark{"no_airp", "      AIRCRAFT SELECTION"};
inline constexpr DialogMark kCourseErrMark{"course_err", "MAGNETIC COURSE / WIND SELECTION"};
inline constexpr DialogMark kAltitudeErrorMark{"AltitudeError", "      CRUISE ALTITUDE ERROR"};
inline constexpr DialogMark kElevationErrorMark{"ElevationError", "      ELEVATION ERROR"};
inline constexpr DialogMark kNoDataMark{"no_data", "AN AIRCRAFT SEGMENT WAS SKIPPED!"};
inline constexpr DialogMark kBadMilageMark{"BadMilage", "INCORRECT VALUE FOR MILAGE IN SEGMENT!"};
inline constexpr DialogMark kFileErrorMark{"file_error", "are CORRUPT \\ MISSING \\ DON'T EXIST!"};
inline constexpr DialogMark kDialogMarks[] = {
    kNoMpMark,           kNoAirpMark, kCourseErrMark, kAltitudeErrorMark,
    kElevationErrorMark, kNoDataMark, kBadMilageMark, kFileErrorMark};
