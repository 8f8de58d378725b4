#include "core/lists.h"

namespace {

constexpr ListItem item(const char* s) {
    return ListItem{s, nullptr};
}

}  // namespace

const ListItem aircraftname[] = {
    item("CESSNA 152"),       item("CESSNA 172"),         item("CESSNA 172RG"),
    item("CESSNA CARDINAL"),  item("CESSNA CARDINAL RG"), item("CESSNA 182"),
    item("CESSNA 182RG"),     item("CESSNA 210"),         item("CESSNA T210"),
    item("CESSNA P210"),      item("CESSNA 310"),         item("PIPER TOMAHAWK"),
    item("PIPER WARRIOR II"), item("PIPER ARCHER"),       item("PIPER ARROW"),
    item("PIPER AZTEC"),      item("PIPER SENECA I"),     item("PIPER SENECA II"),
    item("PIPER SENECA III"), item("BONANZA A36"),        item(nullptr)};

const ListItem rpm[] = {item("2000"), item("2100"), item("2200"), item("2300"), item("2400"),
                        item("2500"), item("2600"), item("2700"), item(nullptr)};

const ListItem mp[] = {item("0"),  item("16"),   item("17"), item("18"), item("19"), item("20"),
                       item("21"), item("22"),   item("23"), item("24"), item("25"), item("26"),
                       item("28"), item("29"),   item("30"), item("31"), item("32"), item("33"),
                       item("34"), item("35"),   item("36"), item("37"), item("38"), item("39"),
                       item("40"), item(nullptr)};

const ListItem cruise_alt[] = {item("2000"),  item("3000"),  item("4000"),  item("5000"),
                               item("6000"),  item("7000"),  item("8000"),  item("9000"),
                               item("10000"), item("11000"), item("12000"), item(nullptr)};

const ListItem tmps[] = {item("-20"), item("-10"), item("0"),   item("10"),
                         item("20"),  item("30"),  item("40"),  item("50"),
                         item("60"),  item("70"),  item("80"),  item("90"),
                         item("100"), item("110"), item("120"), item(nullptr)};

// 28.97 to 30.52 in hundredths; 29.29 is not offered.
const ListItem altim[] = {
    item("28.97"), item("28.98"), item("28.99"), item("29.00"), item("29.01"), item("29.02"),
    item("29.03"), item("29.04"), item("29.05"), item("29.06"), item("29.07"), item("29.08"),
    item("29.09"), item("29.10"), item("29.11"), item("29.12"), item("29.13"), item("29.14"),
    item("29.15"), item("29.16"), item("29.17"), item("29.18"), item("29.19"), item("29.20"),
    item("29.21"), item("29.22"), item("29.23"), item("29.24"), item("29.25"), item("29.26"),
    item("29.27"), item("29.28"), item("29.30"), item("29.31"), item("29.32"), item("29.33"),
    item("29.34"), item("29.35"), item("29.36"), item("29.37"), item("29.38"), item("29.39"),
    item("29.40"), item("29.41"), item("29.42"), item("29.43"), item("29.44"), item("29.45"),
    item("29.46"), item("29.47"), item("29.48"), item("29.49"), item("29.50"), item("29.51"),
    item("29.52"), item("29.53"), item("29.54"), item("29.55"), item("29.56"), item("29.57"),
    item("29.58"), item("29.59"), item("29.60"), item("29.61"), item("29.62"), item("29.63"),
    item("29.64"), item("29.65"), item("29.66"), item("29.67"), item("29.68"), item("29.69"),
    item("29.70"), item("29.71"), item("29.72"), item("29.73"), item("29.74"), item("29.75"),
    item("29.76"), item("29.77"), item("29.78"), item("29.79"), item("29.80"), item("29.81"),
    item("29.82"), item("29.83"), item("29.84"), item("29.85"), item("29.86"), item("29.87"),
    item("29.88"), item("29.89"), item("29.90"), item("29.91"), item("29.92"), item("29.93"),
    item("29.94"), item("29.95"), item("29.96"), item("29.97"), item("29.98"), item("29.99"),
    item("30.00"), item("30.01"), item("30.02"), item("30.03"), item("30.04"), item("30.05"),
    item("30.06"), item("30.07"), item("30.08"), item("30.09"), item("30.10"), item("30.11"),
    item("30.12"), item("30.13"), item("30.14"), item("30.15"), item("30.16"), item("30.17"),
    item("30.18"), item("30.19"), item("30.20"), item("30.21"), item("30.22"), item("30.23"),
    item("30.24"), item("30.25"), item("30.26"), item("30.27"), item("30.28"), item("30.29"),
    item("30.30"), item("30.31"), item("30.32"), item("30.33"), item("30.34"), item("30.35"),
    item("30.36"), item("30.37"), item("30.38"), item("30.39"), item("30.40"), item("30.41"),
    item("30.42"), item("30.43"), item("30.44"), item("30.45"), item("30.46"), item("30.47"),
    item("30.48"), item("30.49"), item("30.50"), item("30.51"), item("30.52"), item(nullptr)};

int list_length(const ListItem* list) {
    int n = 0;
    while (list[n].str) ++n;
    return n;
}
