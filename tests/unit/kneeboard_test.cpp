// The kneeboard page read back by the real PDF tools: one page of the chosen
// paper, its fonts embedded, every figure it was given present as text, and
// a file that qpdf finds clean; and the file replaced as every save is.
#include "output/kneeboard.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "platform/replace_file.h"
#include "support/files.h"
#include "support/kneeboard_sample.h"
#include "support/pdf_tools.h"
#include "support/scratch_dir.h"

namespace {

// Every figure of the page outside the leg table.
std::vector<std::string> figures(const Kneeboard& k) {
    std::vector<std::string> out = {k.trip,
                                    k.date,
                                    k.aircraft,
                                    k.altitude,
                                    k.rpm,
                                    k.bhp,
                                    k.tas,
                                    k.fuel_flow,
                                    k.altimeter,
                                    k.departure,
                                    k.climb_distance,
                                    k.climb_time,
                                    k.descent_distance,
                                    k.descent_time,
                                    k.usable,
                                    k.taxi,
                                    k.trip_fuel,
                                    k.reserve,
                                    k.extra,
                                    k.endurance};
    return out;
}

std::string all_text(const std::vector<std::string>& lines) {
    std::string s;
    for (const std::string& l : lines) s += l + '\n';
    return s;
}

std::vector<std::string> row_figures(const KneeboardLeg& l) {
    return {l.course,      l.wind, l.correction, l.heading,   l.distance,
            l.groundspeed, l.time, l.arrival,    l.fuel_used, l.fuel_left};
}

constexpr std::time_t kJune2026 = 1780322705;  // 2026-06-01 14:05:05 UTC

struct PaperCase {
    Paper paper;
    const char* name;
    double width, height;  // points
    friend void PrintTo(const PaperCase& c, std::ostream* os) { *os << c.name; }
};
const PaperCase kPaperCases[] = {
    {Paper::a5, "a5", 419.53, 595.28},
    {Paper::half_letter, "half-letter", 396, 612},
    {Paper::a4, "a4", 595.28, 841.89},
    {Paper::letter, "letter", 612, 792},
};

class KneeboardPaper : public ::testing::TestWithParam<PaperCase> {};
INSTANTIATE_TEST_SUITE_P(Papers, KneeboardPaper, ::testing::ValuesIn(kPaperCases),
                         [](const auto& p) {
                             std::string n = p.param.name;
                             for (char& c : n)
                                 if (c == '-') c = '_';
                             return n;
                         });

TEST_P(KneeboardPaper, OnePageOfThePaperWithEveryFigureAsText) {
    ScratchDir dir;
    const Kneeboard k = eight_legs();
    ASSERT_EQ(write_kneeboard(k, GetParam().paper, "KJOT.pdf", kJune2026), KneeboardWrite::ok);

    const PdfInfo info = pdf_info("KJOT.pdf");
    EXPECT_EQ(info.pages, 1) << info.raw;
    EXPECT_NEAR(info.width, GetParam().width, 0.01) << info.raw;
    EXPECT_NEAR(info.height, GetParam().height, 0.01) << info.raw;
    EXPECT_EQ(info.creation, "2026-06-01T14:05:05Z") << info.raw;

    const std::vector<PdfFont> fonts = pdf_fonts("KJOT.pdf");
    ASSERT_FALSE(fonts.empty());
    bool mono = false;
    for (const PdfFont& f : fonts) {
        EXPECT_TRUE(f.embedded) << f.name;
        EXPECT_NE(f.name.find("DejaVu"), std::string::npos) << f.name;
        mono = mono || f.name.find("DejaVuSansMono") != std::string::npos;
    }
    EXPECT_TRUE(mono) << "the figures' face with digits of one width";

    const ProgramRun check = qpdf_check("KJOT.pdf");
    EXPECT_EQ(check.status, 0) << check.out;
    EXPECT_NE(check.out.find("No syntax or stream encoding errors"), std::string::npos)
        << check.out;

    // Each leg's figures on the line of its checkpoint, in the table's order.
    const std::vector<std::string> lines = pdf_text_lines("KJOT.pdf");
    const std::string text = all_text(lines);
    for (const KneeboardLeg& l : k.legs) {
        std::vector<std::string> row = {l.checkpoint};
        for (const std::string& f : row_figures(l)) row.push_back(f);
        EXPECT_GE(line_with(lines, row), 0) << l.checkpoint << " in\n" << text;
    }
    std::vector<std::string> totals = {k.totals.checkpoint};
    for (const std::string& f : row_figures(k.totals)) totals.push_back(f);
    EXPECT_GE(line_with(lines, totals), 0) << text;
    for (const std::string& f : figures(k)) EXPECT_NE(text.find(f), std::string::npos) << f;
    EXPECT_NE(text.find(k.warning), std::string::npos) << text;
    for (const char* blank : {"ATA", "check", "Frequencies", "ATIS", "Runways", "Clearance",
                              "Squawk", "Notes", "Time off"})
        EXPECT_NE(text.find(blank), std::string::npos) << blank;
}

TEST(Kneeboard, PaperNames) {
    for (const PaperCase& c : kPaperCases) {
        Paper p = Paper::letter == c.paper ? Paper::a5 : Paper::letter;
        EXPECT_TRUE(paper_by_name(c.name, p)) << c.name;
        EXPECT_EQ(p, c.paper) << c.name;
        EXPECT_STREQ(paper_name(c.paper), c.name);
    }
    Paper p = Paper::a5;
    for (const char* bad : {"A5", "half_letter", "legal", ""})
        EXPECT_FALSE(paper_by_name(bad, p)) << bad;
}

// The same page twice is the same file: nothing of the moment it was
// written gets in but the date it is given.
TEST(Kneeboard, TheSamePageGivesTheSameBytes) {
    ScratchDir dir;
    ASSERT_EQ(write_kneeboard(eight_legs(), Paper::a5, "a.pdf", kJune2026), KneeboardWrite::ok);
    ASSERT_EQ(write_kneeboard(eight_legs(), Paper::a5, "b.pdf", kJune2026), KneeboardWrite::ok);
    EXPECT_EQ(slurp("a.pdf"), slurp("b.pdf"));
}

// What the route and the plan may leave in a text: a name of 30 characters
// that needs more than one line, one with bytes that are no UTF-8, one too
// long for the row, no departure time
// (blank cells to write the times of arrival in), no warning.
TEST(Kneeboard, AwkwardTextsStillMakeThePage) {
    ScratchDir dir;
    Kneeboard k = eight_legs();
    k.departure.clear();
    k.warning.clear();
    for (KneeboardLeg& l : k.legs) l.arrival.clear();
    k.totals.arrival.clear();
    k.legs[0].checkpoint = "CHICAGO EXECUTIVE TO ROCKFORD1";
    k.legs[1].checkpoint = "DPA TO \xE9VREUX \xC3\xA9\x01\xFF";
    k.legs[2].checkpoint = std::string(60, 'W');  // more than three lines: cut short
    ASSERT_EQ(write_kneeboard(k, Paper::half_letter, "K.pdf", kJune2026), KneeboardWrite::ok);
    EXPECT_EQ(pdf_info("K.pdf").pages, 1);
    EXPECT_EQ(qpdf_check("K.pdf").status, 0);
    const std::string text = all_text(pdf_text_lines("K.pdf"));
    for (const char* word :
         {"CHICAGO", "EXECUTIVE", "ROCKFORD1", "?VREUX", "\xC3\xA9??", "W\xE2\x80\xA6"})
        EXPECT_NE(text.find(word), std::string::npos) << word << " in\n" << text;
    EXPECT_EQ(text.find("Fuel below"), std::string::npos);
}

// Refused before anything is made, or made and then kept from the old file
// until it is whole.
TEST(Kneeboard, ReplacesOnlyWithACompletePage) {
    ScratchDir dir;
    spit("K.pdf", "old");
    Kneeboard nine = eight_legs();
    nine.legs.push_back(nine.legs.back());
    EXPECT_EQ(write_kneeboard(nine, Paper::a5, "K.pdf", kJune2026), KneeboardWrite::too_many_legs);
    EXPECT_EQ(slurp("K.pdf"), "old");

    platform::set_replace_stream_filter([](std::FILE* real) {
        std::fclose(real);
        cookie_io_functions_t io{};
        io.write = [](void*, const char*, size_t) -> ssize_t { return -1; };
        return fopencookie(nullptr, "w", io);
    });
    EXPECT_EQ(write_kneeboard(eight_legs(), Paper::a5, "K.pdf", kJune2026),
              KneeboardWrite::write_error);
    platform::set_replace_stream_filter(nullptr);
    EXPECT_EQ(slurp("K.pdf"), "old");

    ::chmod("K.pdf", 0444);
    EXPECT_EQ(write_kneeboard(eight_legs(), Paper::a5, "K.pdf", kJune2026),
              KneeboardWrite::cannot_open);
    EXPECT_EQ(write_kneeboard(eight_legs(), Paper::a5, "no/such/dir/K.pdf", kJune2026),
              KneeboardWrite::cannot_open);
    EXPECT_EQ(slurp("K.pdf"), "old");

    std::filesystem::create_directory("out");
    ASSERT_EQ(write_kneeboard(eight_legs(), Paper::a5, "out/K.pdf", kJune2026), KneeboardWrite::ok);
    EXPECT_EQ(pdf_info("out/K.pdf").pages, 1);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator("out"),
                            std::filesystem::directory_iterator()),
              1);
}

}  // namespace
