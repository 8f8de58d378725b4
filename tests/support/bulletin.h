#pragma once
// A winds-aloft bulletin as it is published: BFF has every group (calm at
// 3000 ft, 100+ and 199+ kt aloft), DEN stands too high for the two lowest
// altitudes and turns through north between 9000 and 12000 ft (350/20 and
// 010/20 make 360/20 at 10500).
inline constexpr char kSampleBulletin[] =
    "FBUS31 KWNO 212000\n"
    "FD1US1\n"
    "DATA BASED ON 211800Z\n"
    "VALID 220000Z   FOR USE 2000-0300Z. TEMPS NEG ABV 24000\n"
    "\n"
    "FT  3000    6000    9000   12000   18000   24000  30000  34000  39000\n"
    "BFF 9900 2714-05 2721-11 2635-22 2551-33 2650-40 265249 731254 779962\n"
    "DEN              3520+01 0120-05 2745-19 2860-31 286045 287154 288059\n";
