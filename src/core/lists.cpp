#include "core/lists.h"

#include <cstring>

FlightState fs;

void reset_flight_state(FlightState& s) {
    std::memset(&s, 0, sizeof s);
    s.num1 = 1;   // "CESSNA 152"
    s.num2 = 4;   // "2300"
    s.num3 = 1;   // "0"
    s.num4 = 2;   // "3000"
    s.num5 = 11;  // "80"
    s.num6 = 9;   // "60"
    s.num9 = 95;  // "29.92" (29.29 is not offered)
}

#define ITEM(s) ListItem{s, nullptr}

const ListItem aircraftname[] = {
    ITEM("CESSNA 152"),       ITEM("CESSNA 172"),       ITEM("CESSNA 172RG"),
    ITEM("CESSNA CARDINAL"),  ITEM("CESSNA CARDINAL RG"), ITEM("CESSNA 182"),
    ITEM("CESSNA 182RG"),     ITEM("CESSNA 210"),       ITEM("CESSNA T210"),
    ITEM("CESSNA P210"),      ITEM("CESSNA 310"),       ITEM("PIPER TOMAHAWK"),
    ITEM("PIPER WARRIOR II"), ITEM("PIPER ARCHER"),     ITEM("PIPER ARROW"),
    ITEM("PIPER AZTEC"),      ITEM("PIPER SENECA I"),   ITEM("PIPER SENECA II"),
    ITEM("PIPER SENECA III"), ITEM("BONANZA A36"),      ITEM(nullptr)};

const ListItem rpm[] = {ITEM("2000"), ITEM("2100"), ITEM("2200"), ITEM("2300"), ITEM("2400"),
                        ITEM("2500"), ITEM("2600"), ITEM("2700"), ITEM(nullptr)};

const ListItem mp[] = {ITEM("0"),  ITEM("16"), ITEM("17"), ITEM("18"), ITEM("19"), ITEM("20"),
                       ITEM("21"), ITEM("22"), ITEM("23"), ITEM("24"), ITEM("25"), ITEM("26"),
                       ITEM("28"), ITEM("29"), ITEM("30"), ITEM("31"), ITEM("32"), ITEM("33"),
                       ITEM("34"), ITEM("35"), ITEM("36"), ITEM("37"), ITEM("38"), ITEM("39"),
                       ITEM("40"), ITEM(nullptr)};

const ListItem cruise_alt[] = {ITEM("2000"),  ITEM("3000"),  ITEM("4000"), ITEM("5000"),
                               ITEM("6000"),  ITEM("7000"),  ITEM("8000"), ITEM("9000"),
                               ITEM("10000"), ITEM("11000"), ITEM("12000"), ITEM(nullptr)};

const ListItem tmps[] = {ITEM("-20"), ITEM("-10"), ITEM("0"),   ITEM("10"),  ITEM("20"),
                         ITEM("30"),  ITEM("40"),  ITEM("50"),  ITEM("60"),  ITEM("70"),
                         ITEM("80"),  ITEM("90"),  ITEM("100"), ITEM("110"), ITEM("120"),
                         ITEM(nullptr)};

// 28.97 to 30.52 in hundredths; 29.29 is not offered.
const ListItem altim[] = {
    ITEM("28.97"), ITEM("28.98"), ITEM("28.99"), ITEM("29.00"), ITEM("29.01"), ITEM("29.02"), ITEM("29.03"), ITEM("29.04"),
    ITEM("29.05"), ITEM("29.06"), ITEM("29.07"), ITEM("29.08"), ITEM("29.09"), ITEM("29.10"), ITEM("29.11"), ITEM("29.12"),
    ITEM("29.13"), ITEM("29.14"), ITEM("29.15"), ITEM("29.16"), ITEM("29.17"), ITEM("29.18"), ITEM("29.19"), ITEM("29.20"),
    ITEM("29.21"), ITEM("29.22"), ITEM("29.23"), ITEM("29.24"), ITEM("29.25"), ITEM("29.26"), ITEM("29.27"), ITEM("29.28"),
    ITEM("29.30"), ITEM("29.31"), ITEM("29.32"), ITEM("29.33"), ITEM("29.34"), ITEM("29.35"), ITEM("29.36"), ITEM("29.37"),
    ITEM("29.38"), ITEM("29.39"), ITEM("29.40"), ITEM("29.41"), ITEM("29.42"), ITEM("29.43"), ITEM("29.44"), ITEM("29.45"),
    ITEM("29.46"), ITEM("29.47"), ITEM("29.48"), ITEM("29.49"), ITEM("29.50"), ITEM("29.51"), ITEM("29.52"), ITEM("29.53"),
    ITEM("29.54"), ITEM("29.55"), ITEM("29.56"), ITEM("29.57"), ITEM("29.58"), ITEM("29.59"), ITEM("29.60"), ITEM("29.61"),
    ITEM("29.62"), ITEM("29.63"), ITEM("29.64"), ITEM("29.65"), ITEM("29.66"), ITEM("29.67"), ITEM("29.68"), ITEM("29.69"),
    ITEM("29.70"), ITEM("29.71"), ITEM("29.72"), ITEM("29.73"), ITEM("29.74"), ITEM("29.75"), ITEM("29.76"), ITEM("29.77"),
    ITEM("29.78"), ITEM("29.79"), ITEM("29.80"), ITEM("29.81"), ITEM("29.82"), ITEM("29.83"), ITEM("29.84"), ITEM("29.85"),
    ITEM("29.86"), ITEM("29.87"), ITEM("29.88"), ITEM("29.89"), ITEM("29.90"), ITEM("29.91"), ITEM("29.92"), ITEM("29.93"),
    ITEM("29.94"), ITEM("29.95"), ITEM("29.96"), ITEM("29.97"), ITEM("29.98"), ITEM("29.99"), ITEM("30.00"), ITEM("30.01"),
    ITEM("30.02"), ITEM("30.03"), ITEM("30.04"), ITEM("30.05"), ITEM("30.06"), ITEM("30.07"), ITEM("30.08"), ITEM("30.09"),
    ITEM("30.10"), ITEM("30.11"), ITEM("30.12"), ITEM("30.13"), ITEM("30.14"), ITEM("30.15"), ITEM("30.16"), ITEM("30.17"),
    ITEM("30.18"), ITEM("30.19"), ITEM("30.20"), ITEM("30.21"), ITEM("30.22"), ITEM("30.23"), ITEM("30.24"), ITEM("30.25"),
    ITEM("30.26"), ITEM("30.27"), ITEM("30.28"), ITEM("30.29"), ITEM("30.30"), ITEM("30.31"), ITEM("30.32"), ITEM("30.33"),
    ITEM("30.34"), ITEM("30.35"), ITEM("30.36"), ITEM("30.37"), ITEM("30.38"), ITEM("30.39"), ITEM("30.40"), ITEM("30.41"),
    ITEM("30.42"), ITEM("30.43"), ITEM("30.44"), ITEM("30.45"), ITEM("30.46"), ITEM("30.47"), ITEM("30.48"), ITEM("30.49"),
    ITEM("30.50"), ITEM("30.51"), ITEM("30.52"), ITEM(nullptr)};

#undef ITEM

int list_length(const ListItem* list) {
    int n = 0;
    while (list[n].str) ++n;
    return n;
}
