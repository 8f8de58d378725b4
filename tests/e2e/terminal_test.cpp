// How the planner lives with its terminal: a resize, a terminal too small for
// it, a larger one, and suspending with Ctrl+Z.
#include <signal.h>

#include <chrono>

#include "expect.h"
#include "harness.h"

namespace e2e {
namespace {

using namespace std::chrono_literals;

constexpr const char* kTooSmall = "Corvalo needs a terminal of 80 x 25 or larger";

class TerminalLife : public ::testing::Test {
   protected:
    void SetUp() override {
        t_ = start_talvern();
        ASSERT_TRUE(t_->error().empty()) << t_->error();
        ASSERT_TRUE(t_->wait_for_text(0, 0, "Corvalo V1.2", 5s)) << t_->screen_text();
        ASSERT_TRUE(t_->wait_for_text(24, 0, " select an aircraft for your flight", 5s));
    }
    bool frame_shown() {
        return t_->text(0, 0, 12) == "Corvalo V1.2" && t_->text(3, 7, 18) == "Aircraft Selection" &&
               t_->cell_char(22, 59) == U'\u2518';
    }
    std::unique_ptr<Terminal> t_;
};

TEST_F(TerminalLife, TooSmallShowsAMessageUntilLargeEnough) {
    t_->resize(20, 70);
    ASSERT_TRUE(
        t_->wait_until([&] { return t_->row_text(10).find(kTooSmall) != std::string::npos; }, 3s))
        << t_->screen_text();
    // Typing meanwhile still reaches the form.
    t_->key(Key::Tab);
    t_->resize(25, 80);
    ASSERT_TRUE(t_->wait_until([&] { return frame_shown(); }, 3s)) << t_->screen_text();
    EXPECT_TRUE(t_->wait_for_text(24, 0, " select an RPM used for cruise", 3s));
}

TEST_F(TerminalLife, LargerTerminalShowsTheScreenAtTheTopLeft) {
    t_->resize(30, 100);
    t_->key(Key::Tab);
    ASSERT_TRUE(t_->wait_for_text(24, 0, " select an RPM used for cruise", 3s));
    EXPECT_TRUE(frame_shown()) << t_->screen_text();
    EXPECT_EQ(t_->text(0, 61, 17), "TAB=Select Fields");
    for (int r : {0, 12, 29}) EXPECT_EQ(t_->cell_char(r, 90), U' ') << r;
    EXPECT_EQ(t_->cell_char(27, 10), U' ');
}

TEST_F(TerminalLife, CtrlZSuspendsAndResumingRedrawsEverything) {
    const std::size_t before = t_->mouse_modes().size();
    // Mouse reporting goes off when the terminal is handed back, and on again
    // when the program takes it once more.
    auto off_then_on = [&] {
        const auto& m = t_->mouse_modes();
        std::size_t i = before;
        while (i < m.size() && m[i] != 0) ++i;
        while (i < m.size() && m[i] == 0) ++i;
        return i < m.size();
    };
    t_->type("\x1a");
    // Without a job-control shell the stop is not carried out; with one it
    // is, and this continues the program.
    ASSERT_TRUE(t_->wait_until(
        [&] {
            const auto& m = t_->mouse_modes();
            for (std::size_t i = before; i < m.size(); ++i)
                if (m[i] == 0) return true;
            return false;
        },
        3s));
    t_->send_signal(SIGCONT);
    ASSERT_TRUE(t_->wait_until([&] { return off_then_on() && frame_shown(); }, 3s))
        << t_->screen_text();
    EXPECT_TRUE(t_->altscreen());
    t_->key(Key::Tab);
    ASSERT_TRUE(t_->wait_for_text(24, 0, " select an RPM used for cruise", 3s))
        << t_->screen_text();
    t_->key(Key::Esc);
    auto st = t_->wait_exit(2s);
    ASSERT_TRUE(st);
    EXPECT_TRUE(Restored(*t_));
}

}  // namespace
}  // namespace e2e
