#pragma once
// The printed flight log form's golden lines that no flight changes, for the
// tests that hold a whole form against what the program printed.
#include <string>
#include <vector>

// The form's last lines: the blanks the pilot fills in before and during the
// flight, and the closing reminder. They follow the line of the descent
// distance.
inline const std::vector<std::string> kPrintedFormTail = {
    "", "                Instrument Approach In Use ______________      ______________",
    "", "                       Landing Runway(s)   ______________      ______________",
    "", "                       Departing Runway(s) ______________      ______________",
    "", "Notams: Dep.Airp. ___________________________________________________________",
    "", "        Arr.Airp. ___________________________________________________________",
    "", "Departure Instructions: _____________________________________________________",
    "", "Arrival Instructions:   _____________________________________________________",
    "", "Remember to add the START, TAXI, and TAKEOFF fuel to the total fuel!",
};

// `lines` followed by the tail: a whole form.
inline std::vector<std::string> with_form_tail(std::vector<std::string> lines) {
    lines.insert(lines.end(), kPrintedFormTail.begin(), kPrintedFormTail.end());
    return lines;
}
