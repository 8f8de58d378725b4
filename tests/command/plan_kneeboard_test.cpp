// corvalo-plan --pdf: the kneeboard of a planned trip, read back with the
// real PDF tools and held against the digits `--format log` prints for the
// same flight.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "support/files.h"
#include "support/pdf_tools.h"
#include "support/run_program.h"
#include "support/scratch_dir.h"
#include "trip/trip_store.h"

namespace {

namespace fs = std::filesystem;

const std::string kProgram = std::string(CORVALO_RUN_DIR) + "/corvalo-plan";

// The program in the current directory, its output and errors together.
ProgramRun plan(const std::vector<std::string>& args) {
    std::vector<std::string> argv = {kProgram};
    argv.insert(argv.end(), args.begin(), args.end());
    return run_program(argv, "", true);
}

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) out.push_back(l);
    return out;
}

std::string trimmed(std::string s) {
    s.erase(0, s.find_first_not_of(' '));
    s.erase(s.find_last_not_of(' ') + 1);
    return s;
}

std::vector<std::string> words_of(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> out;
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

std::string joined(const std::vector<std::string>& words) {
    std::string s;
    for (const std::string& w : words) s += "[" + w + "] ";
    return s;
}

// Four legs of a Cessna 172 with winds from every side, so that the
// corrections take both signs and the times and fuel both need tenths.
class PlanKneeboard : public testing::Test {
   protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.error().empty()) << dir_.error();
        nav rows[kRouteRows];
        for (nav& r : rows) clear_route_row(r);
        const struct {
            const char* name;
            int16_t nm, course, wind_dir, wind_spd;
        } legs[] = {{"KJOT TO DPA VOR", 24, 344, 270, 15},
                    {"DPA TO RFD", 44, 292, 280, 20},
                    {"RFD TO KJVL", 27, 336, 290, 20},
                    {"KJVL TO KJOT", 70, 130, 250, 12}};
        for (std::size_t i = 0; i < std::size(legs); ++i) {
            std::memcpy(rows[i].name, legs[i].name, std::strlen(legs[i].name));
            rows[i].distc = legs[i].nm;
            rows[i].magnetic_crs = legs[i].course;
            rows[i].wind_dir = legs[i].wind_dir;
            rows[i].wind_spd = legs[i].wind_spd;
        }
        ASSERT_EQ(write_trip("LOOP", rows), TripResult::ok);
    }

    static std::vector<std::string> flight(std::vector<std::string> more) {
        std::vector<std::string> args = {
            "--aircraft",       "cessna 172", "--rpm",         "2400", "--altitude",       "5000",
            "--temp-departure", "70",         "--temp-cruise", "50",   "--elev-departure", "582",
            "--elev-arrival",   "582",        "--departure",   "14:05"};
        args.insert(args.end(), more.begin(), more.end());
        args.push_back("LOOP");
        return args;
    }

    ScratchDir dir_{ScratchDir::Cwd::enter, CORVALO_RUN_DIR};
};

// Each leg's row of the kneeboard holds the figures of the log's page row
// and of the plan's leg line, in the table's order; the totals and the fuel
// plan are the plan's own.
TEST_F(PlanKneeboard, EveryFigureIsTheLogsOwn) {
    const ProgramRun r = plan(flight({"--pdf", "LOOP.pdf", "-o", "log.txt"}));
    ASSERT_EQ(r.status, 0) << r.out;
    const std::vector<std::string> log = lines_of(slurp("log.txt"));
    const std::vector<std::string> page = pdf_text_lines("LOOP.pdf");
    std::string page_text;
    for (const std::string& l : page) page_text += l + '\n';

    // The plan's leg lines follow its heading: number, name, fuel, remaining, arrival.
    int legs_at = -1;
    for (std::size_t i = 0; i < log.size(); ++i)
        if (log[i].rfind("LEG SEGMENT", 0) == 0) legs_at = static_cast<int>(i) + 2;
    ASSERT_GE(legs_at, 0) << slurp("log.txt");
    for (int leg = 0; leg < 4; ++leg) {
        const std::string& row = log[static_cast<std::size_t>(5 + leg)];  // the page's table row
        auto col = [&](std::size_t from, std::size_t to) {
            return trimmed(row.substr(from, to - from));
        };
        const std::vector<std::string> fuel =
            words_of(log[static_cast<std::size_t>(legs_at + leg)]);
        ASSERT_GE(fuel.size(), 4u);
        const std::size_t k = fuel.size();
        const std::vector<std::string> want = {
            col(0, 26),                // checkpoint
            col(35, 38),               // MC
            col(39, 42),               // wind direction
            col(44, 46),               // and speed
            col(46, 49),               // WC
            col(50, 53),               // MH
            col(27, 30),               // NM
            col(54, 57),               // GS
            col(58, 63),               // ETE
            fuel[k - 1].substr(0, 5),  // the time of arrival, without its Z
            fuel[k - 3],               // fuel of the leg
            fuel[k - 2],               // remaining
        };
        EXPECT_GE(line_with(page, want), 0) << joined(want) << "\nin\n" << page_text;
    }

    // Totals: the page's NM, average GS and time, the trip fuel and what is left.
    const std::string& totals = log[5 + 4 + 1];
    const std::vector<std::string> t = words_of(totals.substr(26));
    ASSERT_EQ(t.size(), 4u) << totals;
    const std::vector<std::string> last = words_of(log[static_cast<std::size_t>(legs_at + 3)]);
    EXPECT_GE(line_with(page, {"Totals", t[0], t[1], t[2], last.back().substr(0, 5), t[3],
                               last[last.size() - 2]}),
              0)
        << totals << "\nin\n"
        << page_text;

    // The fuel plan's figures, each one the value of its line of the plan.
    for (const char* label : {"usable fuel at engine start", "taxi", "trip, climb included",
                              "extra at the destination", "endurance at cruise"}) {
        std::string value;
        for (const std::string& l : log)
            if (l.rfind(std::string("  ") + label, 0) == 0) value = words_of(l).back();
        ASSERT_FALSE(value.empty()) << label;
        EXPECT_NE(page_text.find(value), std::string::npos) << label << " " << value;
    }
    EXPECT_NE(page_text.find("LOOP"), std::string::npos);
    EXPECT_NE(page_text.find("CESSNA 172"), std::string::npos);
    EXPECT_NE(page_text.find("14:05Z"), std::string::npos);
}

struct PaperCase {
    const char* name;
    double width, height;
};

// Every paper, with every format beside it: one page of that size, fonts
// embedded, a clean file, and the format's own output unchanged by it.
TEST_F(PlanKneeboard, OnePageOnEachPaperWithAnyFormat) {
    const PaperCase papers[] = {{"a5", 419.53, 595.28},
                                {"half-letter", 396, 612},
                                {"a4", 595.28, 841.89},
                                {"letter", 612, 792}};
    const char* formats[] = {"log", "form", "csv", "json"};
    for (std::size_t i = 0; i < std::size(papers); ++i) {
        const PaperCase& p = papers[i];
        const char* format = formats[i];
        SCOPED_TRACE(std::string(p.name) + " with --format " + format);
        const ProgramRun alone = plan(flight({"--format", format, "-o", "alone.txt"}));
        const ProgramRun both = plan(
            flight({"--format", format, "-o", "both.txt", "--pdf", "K.pdf", "--paper", p.name}));
        ASSERT_EQ(both.status, 0) << both.out;
        EXPECT_EQ(alone.status, 0) << alone.out;
        if (std::string(format) != "form") {  // the form is stamped with the time
            EXPECT_EQ(slurp("both.txt"), slurp("alone.txt"));
        }
        const PdfInfo info = pdf_info("K.pdf");
        EXPECT_EQ(info.pages, 1) << info.raw;
        EXPECT_NEAR(info.width, p.width, 0.01) << info.raw;
        EXPECT_NEAR(info.height, p.height, 0.01) << info.raw;
        const std::vector<PdfFont> fonts = pdf_fonts("K.pdf");
        EXPECT_FALSE(fonts.empty());
        for (const PdfFont& f : fonts) EXPECT_TRUE(f.embedded) << f.name;
        EXPECT_EQ(qpdf_check("K.pdf").status, 0);
    }
}

// A reserve the fuel does not cover: the page says so on its own line, as
// the plan does, and the status is still 3.
TEST_F(PlanKneeboard, TheReserveWarningIsOnThePage) {
    const ProgramRun r = plan(flight({"--fuel", "10", "--reserve", "45", "--pdf", "K.pdf"}));
    EXPECT_EQ(r.status, 3) << r.out;
    std::string warning;
    for (const std::string& l : lines_of(r.out))
        if (l.rfind("RESERVE NOT COVERED", 0) == 0) warning = l;
    ASSERT_FALSE(warning.empty()) << r.out;
    // The page breaks the line where its box needs it.
    std::string page;
    for (const std::string& l : pdf_text_lines("K.pdf"))
        for (const std::string& w : words_of(l)) page += w + ' ';
    std::string said;
    for (const std::string& w : words_of(warning)) said += w + ' ';
    EXPECT_NE(page.find(said), std::string::npos) << said << "\nin\n" << page;
}

// What cannot be written is refused before the plan is made, and nothing is
// left behind; a paper without --pdf, or one it does not know, is a usage error.
TEST_F(PlanKneeboard, RefusalsAndUsageErrors) {
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string message;
    };
    spit("OLD.pdf", "old");
    ::chmod("OLD.pdf", 0444);
    const Case cases[] = {
        {{"--paper", "a4"}, 2, "corvalo-plan: --paper goes with --pdf"},
        {{"--pdf", "K.pdf", "--paper", "legal"},
         2,
         "corvalo-plan: --paper legal: the papers are a5, half-letter, a4 and letter"},
        {{"--pdf", ""}, 2, "corvalo-plan: --pdf : an empty file name"},
        {{"--pdf", "no/such/dir/K.pdf"}, 1, "corvalo-plan: no/such/dir/K.pdf: cannot be written"},
        {{"--pdf", "OLD.pdf"}, 1, "corvalo-plan: OLD.pdf: cannot be written"},
    };
    for (const Case& c : cases) {
        const ProgramRun r = plan(flight(c.args));
        EXPECT_EQ(r.status, c.status) << joined(c.args) << "\n" << r.out;
        EXPECT_EQ(lines_of(r.out).empty() ? "" : lines_of(r.out).front(), c.message)
            << joined(c.args);
    }
    EXPECT_FALSE(fs::exists("K.pdf"));
    EXPECT_EQ(slurp("OLD.pdf"), "old");
}

}  // namespace
