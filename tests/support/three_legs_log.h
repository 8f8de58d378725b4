#pragma once
// The three-leg sample flight's log over the shipped data (Cessna 172, 2400
// rpm, 5000 ft, both airports at 1000 ft, the route kThreeLegRoute) as the
// Flight Log window's page shows it: page rows 3 to 30, the 78 columns the
// window shows with its view at the left. The core's test of the one call
// and the end-to-end test of CALC hold their pages to the same rows.
#include <string>
#include <vector>

constexpr int kThreeLegsLogFirstRow = 3;

inline const std::vector<std::string> kThreeLegsLogRows = {
    " SEGMENT                    NM  RD  MC  WD  WS WC  MH  GS  ETE   ETR   EFC    ",
    "------------------------------------------------------------------------------",
    "KJOT TO DPA                 40  50  90  90  10  0  90  99   :24   :24  2.9    ",
    "DPA TO RFD                  30  20 180 360  20  0 180 129   :13   :11  1.6    ",
    "RFD TO KTOK                 20     270 270   0  0 270 109   :11        1.3    ",
    "------------------------------------------------------------------------------",
    "                TOTALS ->>  90                        111   :55        6.6    ",
    " AIRCRAFT SELECTION   TRUE AIRSPEED  CRUISE ALTITUDE   % POWER (BHP)          ",
    " CESSNA 172                109            5000               64               ",
    " ---------------ATMOSPHERIC DATA---------------                               ",
    "    15  is standard temperature (celcius): for takeoff                        ",
    "     0  actual degrees above/below standard: for takeoff                      ",
    "  1000  density altitude: at departure airport                                ",
    "     5  is standard temperature (celcius): for cruise                         ",
    "    -1  actual degrees above/below standard: for cruise                       ",
    "  4879  density altitude: at cruise altitude                                  ",
    " ---------------DEPART DATA---------------                                    ",
    "    71  recommended departure climb speed                                     ",
    "   607  departure rate of climb                                               ",
    " ---------------CRUISE DATA---------------                                    ",
    "   469  at cruise rate of climb                                               ",
    "    69  at cruise climb speed                                                 ",
    "   109  at cruise true airspeed                                               ",
    "   7.2  at cruise fuel consumption                                            ",
    " --------------------CLIMB/DESCENT DATA---------------                        ",
    " Required climb distance ->   6 NM using takeoff rate of climb                ",
    " Required descent distance ->   8 NM using a 500 FPM descent rate             ",
    " Don't forget to add the START TAXI and TAKEOFF fuel to the total fuel        ",
};
