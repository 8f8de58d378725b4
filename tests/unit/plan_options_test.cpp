// corvalo-plan's options: the form's choices taken as the form lists them,
// other units mapped to the nearest choice, and every refusal with its message.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/lists.h"
#include "plan/choices.h"
#include "plan/options.h"

namespace {

struct Outcome {
    plan::Parsed parsed;
    std::string error;
    plan::PlanInputs in;
};

Outcome parse(std::vector<const char*> args) {
    args.insert(args.begin(), "corvalo-plan");
    Outcome o;
    plan::PlanOptions opts;
    o.parsed = plan::parse_options(static_cast<int>(args.size()), args.data(), &opts, &o.error);
    if (o.parsed == plan::Parsed::run && !plan::choose_inputs(opts, &o.in, &o.error))
        o.parsed = plan::Parsed::usage_error;
    return o;
}

TEST(PlanOptions, ErrorsAndTheirMessages) {
    struct Case {
        std::vector<const char*> args;
        const char* error;
    };
    const Case cases[] = {
        {{}, "a trip or a route file is needed"},
        {{"A", "B"}, "one trip or route file, not 2"},
        {{"--speed", "100", "T"}, "unknown option --speed"},
        {{"T", "--rpm"}, "--rpm needs a value"},
        {{"--rpm", "2350", "T"},
         "--rpm: '2350' is not a choice of the form; it offers 2000 2100 2200 2300 2400 2500 "
         "2600 2700"},
        {{"--mp", "27", "T"},
         "--mp: '27' is not a choice of the form; it offers 0 16 17 18 19 20 21 22 23 24 25 26 "
         "28 29 30 31 32 33 34 35 36 37 38 39 40"},
        {{"--altitude=7500", "T"},
         "--altitude: '7500' is not a choice of the form; it offers 2000 3000 4000 5000 6000 "
         "7000 8000 9000 10000 11000 12000"},
        {{"--temp-cruise", "45", "T"},
         "--temp-cruise: '45' is not a choice of the form; it offers -20 -10 0 10 20 30 40 50 "
         "60 70 80 90 100 110 120 (degrees F)"},
        {{"--temp-departure", "55C", "T"},
         "--temp-departure: '55C' is 131.0 F, beyond the form's choices: -20 -10 0 10 20 30 40 "
         "50 60 70 80 90 100 110 120 (degrees F)"},
        {{"--temp-departure", "warm", "T"},
         "--temp-departure: 'warm' is not a temperature (40, 40F or 4C)"},
        {{"--altimeter", "29.29", "T"},
         "--altimeter: '29.29' is not a choice of the form; it offers 28.97 to 30.52 in "
         "hundredths, but not 29.29 (inHg)"},
        {{"--altimeter", "950hPa", "T"},
         "--altimeter: '950hPa' is 28.05 inHg, beyond the form's choices: 28.97 to 30.52 (inHg)"},
        {{"--aircraft", "piper seneca", "T"},
         "--aircraft: 'piper seneca' could be any of PIPER SENECA I, PIPER SENECA II, PIPER "
         "SENECA III"},
        {{"--aircraft", "mooney", "T"},
         "--aircraft: 'mooney' is not a choice of the form; it offers CESSNA 152, CESSNA 172, "
         "CESSNA 172RG, CESSNA CARDINAL, CESSNA CARDINAL RG, CESSNA 182, CESSNA 182RG, CESSNA "
         "210, CESSNA T210, CESSNA P210, CESSNA 310, PIPER TOMAHAWK, PIPER WARRIOR II, PIPER "
         "ARCHER, PIPER ARROW, PIPER AZTEC, PIPER SENECA I, PIPER SENECA II, PIPER SENECA III, "
         "BONANZA A36"},
        {{"--elev-departure", "1e3", "T"},
         "--elev-departure 1e3: not an elevation in feet (-9999 to 32767)"},
        {{"--elev-arrival", "40000", "T"},
         "--elev-arrival 40000: not an elevation in feet (-9999 to 32767)"},
        {{"--wind-triangle", "e6b", "T"},
         "--wind-triangle e6b: the wind triangle is 'planner' "
         "or 'exact'"},
        {{"--fuel", "0", "T"}, "--fuel 0: not a fuel quantity (0.1 to 9999)"},
        {{"--reserve", "-5", "T"}, "--reserve -5: not a number of minutes (0 to 999)"},
        {{"--departure", "7:30", "T"}, "--departure 7:30: not a time HH:MM (UTC)"},
        {{"--format", "pdf", "T"}, "--format pdf: the formats are log, form, csv and json"},
        {{"--station", "CHI", "T"}, "--station goes with --winds-aloft"},
        {{"--winds-aloft", "fd.txt", "--wind", "270@10", "T"},
         "--wind and --winds-aloft cannot be given together"},
        {{"--winds-aloft", "fd.txt", "--station", "CHI", "T"},
         "--winds-aloft needs --station and --altitude"},
        {{"--list", "aircraft", "T"}, "--list takes no trip or route file"},
    };
    for (const Case& c : cases) {
        const Outcome o = parse(c.args);
        std::string line;
        for (const char* a : c.args) line += std::string(a) + " ";
        EXPECT_EQ(o.parsed, plan::Parsed::usage_error) << line;
        EXPECT_EQ(o.error, c.error) << line;
    }
}

// The start values of the form stand for every choice not given.
TEST(PlanOptions, ChoicesNotGivenAreTheFormsStartValues) {
    const Outcome o = parse({"T"});
    ASSERT_EQ(o.parsed, plan::Parsed::run) << o.error;
    const FlightInputs defaults;
    const FlightInputs& f = o.in.flight;
    EXPECT_EQ(std::vector<int>({f.num1, f.num2, f.num3, f.num4, f.num5, f.num6, f.num9}),
              std::vector<int>({defaults.num1, defaults.num2, defaults.num3, defaults.num4,
                                defaults.num5, defaults.num6, defaults.num9}));
    EXPECT_TRUE(o.in.notes.empty());
}

TEST(PlanOptions, ValuesBecomeTheFormsChoices) {
    struct Case {
        std::vector<const char*> args;
        const ListItem* list;
        int16_t FlightInputs::*field;
        const char* chosen;
        const char* note;  // "" when the value was a choice as typed
    };
    const Case cases[] = {
        {{"--aircraft", "cessna 172rg"}, aircraftname, &FlightInputs::num1, "CESSNA 172RG", ""},
        {{"--aircraft", "CESSNA172"}, aircraftname, &FlightInputs::num1, "CESSNA 172", ""},
        {{"--aircraft", "bonanza"}, aircraftname, &FlightInputs::num1, "BONANZA A36", ""},
        {{"--aircraft", "Piper  Seneca I"},
         aircraftname,
         &FlightInputs::num1,
         "PIPER SENECA I",
         ""},
        {{"--aircraft", "cessna cardinal"},
         aircraftname,
         &FlightInputs::num1,
         "CESSNA CARDINAL",
         ""},
        {{"--aircraft", "PIPER W"}, aircraftname, &FlightInputs::num1, "PIPER WARRIOR II", ""},
        {{"--rpm", "2500"}, rpm, &FlightInputs::num2, "2500", ""},
        {{"--mp", "28"}, mp, &FlightInputs::num3, "28", ""},
        {{"--altitude", "12000"}, cruise_alt, &FlightInputs::num4, "12000", ""},
        {{"--temp-departure", "-20"}, tmps, &FlightInputs::num5, "-20", ""},
        {{"--temp-departure", "70F"}, tmps, &FlightInputs::num5, "70", ""},
        {{"--temp-cruise", "4C"},
         tmps,
         &FlightInputs::num6,
         "40",
         "cruise temperature 4C = 39.2 F: choice 40 F used"},
        // 5 C is 41 F, and -1 C 30.2 F; 10 C is 50 F, a choice but in other units.
        {{"--temp-cruise", "5c"},
         tmps,
         &FlightInputs::num6,
         "40",
         "cruise temperature 5c = 41.0 F: choice 40 F used"},
        {{"--temp-cruise", "10C"},
         tmps,
         &FlightInputs::num6,
         "50",
         "cruise temperature 10C = 50.0 F: choice 50 F used"},
        // Halfway, 15 F (-9.44 C = 15.0 F): the warmer.
        {{"--temp-departure", "-9.4444444C"},
         tmps,
         &FlightInputs::num5,
         "20",
         "departure temperature -9.4444444C = 15.0 F: choice 20 F used"},
        {{"--altimeter", "30.1"}, altim, &FlightInputs::num9, "30.10", ""},
        {{"--altimeter", "1013hPa"},
         altim,
         &FlightInputs::num9,
         "29.91",
         "altimeter 1013hPa = 29.914 inHg: choice 29.91 used"},
        {{"--altimeter", "1013.25HPA"},
         altim,
         &FlightInputs::num9,
         "29.92",
         "altimeter 1013.25HPA = 29.921 inHg: choice 29.92 used"},
        // 992 hPa is 29.293 inHg: 29.29 is not offered, 29.30 is the nearest.
        {{"--altimeter", "992hPa"},
         altim,
         &FlightInputs::num9,
         "29.30",
         "altimeter 992hPa = 29.294 inHg: choice 29.30 used"},
    };
    for (const Case& c : cases) {
        std::vector<const char*> args = c.args;
        args.push_back("T");
        const Outcome o = parse(args);
        ASSERT_EQ(o.parsed, plan::Parsed::run) << c.args[1] << ": " << o.error;
        EXPECT_STREQ(c.list[o.in.flight.*c.field - 1].str, c.chosen) << c.args[1];
        EXPECT_EQ(o.in.notes.empty() ? "" : o.in.notes[0], c.note) << c.args[1];
    }
}

TEST(PlanOptions, Lists) {
    auto list = [](std::vector<const char*> args) {
        args.insert(args.begin(), "corvalo-plan");
        plan::PlanOptions o;
        std::string error, text;
        EXPECT_EQ(plan::parse_options(static_cast<int>(args.size()), args.data(), &o, &error),
                  plan::Parsed::list);
        if (!plan::list_text(o, &text, &error)) return "error: " + error;
        return text;
    };
    EXPECT_EQ(list({"--list", "rpm"}), "2000\n2100\n2200\n2300\n2400\n2500\n2600\n2700\n");
    EXPECT_EQ(list({"--list", "aircraft"}).substr(0, 22), "CESSNA 152\nCESSNA 172\n");
    EXPECT_EQ(list({"--list", "mp", "--aircraft", "c152"}),
              "error: --aircraft: 'c152' is not "
              "a choice of the form; it offers " +
                  plan::choices_text(aircraftname));
    EXPECT_EQ(list({"--list", "mp", "--aircraft", "cessna 152"}), "0\n");
    const std::string arrow = list({"--aircraft", "piper arrow", "--list", "mp"});
    EXPECT_EQ(arrow.substr(0, 6), "16\n17\n");
    EXPECT_EQ(arrow.find("27\n"), std::string::npos);
    EXPECT_EQ(list({"--list", "mp"}).substr(0, 5), "0\n16\n");
    EXPECT_EQ(list({"--list", "altimeter"}).substr(0, 12), "28.97\n28.98\n");
    EXPECT_EQ(list({"--list", "winds"}),
              "error: --list winds: the lists are aircraft, rpm, mp, "
              "altitude, temperature and altimeter");
}

}  // namespace
