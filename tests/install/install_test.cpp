// The installed program as a user meets it: bin/corvalo of a `cmake --install` tree and of the
// unpacked Debian package, started from elsewhere with a scratch HOME, sets up the per-user
// working directory and runs the planner there. bin/corvalo is a link to the planner, which
// makes the links itself, or goes straight on when the stamp says they are as the last check
// left them; here also with the working directory as an attacker, a full disk or a read-only
// mount leaves it. The trees are staged by the ctest fixtures stage_install_tree and
// stage_install_deb.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "expect.h"
#include "forms_e2e.h"
#include "harness.h"
#include "support/files.h"
#include "support/run_program.h"
#include "support/scratch_dir.h"

namespace e2e::forms {
namespace {

namespace fs = std::filesystem;

const std::string kTree = INSTALLED_TREE;
const std::string kDebRoot = std::string(INSTALLED_DEB_DIR) + "/root/usr";
const std::string kDebFile = std::string(INSTALLED_DEB_DIR) + "/" + DEB_FILE_NAME;

struct Output {
    int status = -1;
    std::string text;  // standard output and standard error
};

// Every command of these tests runs with a HOME of its own, never the caller's.
const std::string& scratch_home() {
    static const ScratchDir home{ScratchDir::Cwd::stay};
    return home.path();
}

Output run(const std::vector<std::string>& argv) {
    std::vector<std::string> with_home = {"env", "-u",           "XDG_DATA_HOME",
                                          "-u",  "CORVALO_HOME", "HOME=" + scratch_home()};
    with_home.insert(with_home.end(), argv.begin(), argv.end());
    const ProgramRun r = run_program(with_home, "", true);
    return Output{r.status, r.out};
}

// The data files and morvik of `dir` that are links, with what they point at.
std::vector<std::pair<std::string, std::string>> links_in(const fs::path& dir) {
    std::vector<std::pair<std::string, std::string>> out;
    for (const auto& e : fs::directory_iterator(dir))
        if (e.is_symlink()) out.emplace_back(e.path().filename(), fs::read_symlink(e.path()));
    std::sort(out.begin(), out.end());
    return out;
}

// A planner started through an installed bin/corvalo, in a scratch HOME and from a scratch
// directory of its own, with none of the variables that choose the working directory set.
class InstalledSession : public FormSession {
   protected:
    void SetUp() override {
        ASSERT_EQ(home_.error(), "");
        ASSERT_EQ(elsewhere_.error(), "");
    }

    void start(const std::string& prefix,
               std::vector<std::pair<std::string, std::string>> env = {}) {
        ASSERT_TRUE(fs::exists(prefix + "/bin/corvalo"))
            << prefix << " is not staged: run the tests through ctest";
        Options options;
        options.cwd = elsewhere_.path();
        options.env = {{"HOME", home_.path()}, {"CORVALO_ALARM_MS", "0"}};
        options.env.insert(options.env.end(), env.begin(), env.end());
        options.unset_env = {"XDG_DATA_HOME", "CORVALO_HOME"};
        for (const auto& [name, value] : env) std::erase(options.unset_env, name);
        t_ = std::make_unique<Terminal>(std::vector<std::string>{prefix + "/bin/corvalo"},
                                        std::move(options));
        ASSERT_EQ(t_->error(), "");
        ASSERT_TRUE(EventuallyFocused(*t_, performance_objects()[kAircraft], kStartTimeout));
        t_->settle();
    }

    void quit() {
        t().key(Key::Esc);
        const auto st = t().wait_exit(kExitTimeout);
        ASSERT_TRUE(st.has_value());
        EXPECT_TRUE(st->exited && st->code == 0) << st->describe();
    }

    std::string default_home() const { return home_.path() + "/.local/share/corvalo"; }

    // The working directory holds a link to each installed data file (and morvik, when it is
    // built), and the directory the planner was started from is left empty.
    void expect_linked(const std::string& work, const std::string& prefix) {
        std::vector<std::pair<std::string, std::string>> want;
        // Plain files only: the magnetic model's folder stays where it is installed.
        for (const auto& e : fs::directory_iterator(fs::canonical(prefix + "/share/corvalo")))
            if (e.is_regular_file()) want.emplace_back(e.path().filename(), e.path());
        if (fs::exists(prefix + "/libexec/corvalo/morvik"))
            want.emplace_back("morvik", fs::canonical(prefix + "/libexec/corvalo/morvik"));
        std::sort(want.begin(), want.end());
        EXPECT_EQ(static_cast<int>(want.size()) - fs::exists(prefix + "/libexec/corvalo/morvik"),
                  DATA_FILE_COUNT);
        EXPECT_EQ(links_in(work), want);
        EXPECT_TRUE(fs::is_empty(elsewhere_.path()));
    }

    // The Performance Data form filled with data that the aircraft computes without a dialog,
    // the trip name typed, and Continue to the worksheet.
    void fill_performance_form(const char* trip) {
        auto choose = [this](int entry) {
            t().key(Key::Home);
            keys(Key::Down, entry);
            t().key(Key::Tab);
        };
        choose(1);  // CESSNA 172
        choose(4);  // 2400 rpm
        choose(0);  // no manifold pressure
        choose(3);  // 5000 ft
        choose(8);  // 60 °F
        choose(6);  // 40 °F
        t().type("1000");
        t().key(Key::Tab);
        t().type("1000");
        keys(Key::Tab, kTripName - kArrivElev);
        ASSERT_TRUE(EventuallyFocused(t(), performance_objects()[kTripName]));
        t().type(trip);
        keys(Key::Tab, kContinue - kTripName);
        ASSERT_TRUE(EventuallyFocused(t(), performance_objects()[kContinue]));
        t().key(Key::Enter);
        ASSERT_TRUE(EventuallyFocused(t(), worksheet_objects()[kGetTrip]));
    }

    // From DONE on the worksheet to the Flight Log, calculated.
    void done_and_calc() {
        ASSERT_TRUE(EventuallyFocused(t(), worksheet_objects()[kDone]));
        t().key(Key::Enter);
        ASSERT_TRUE(EventuallyFocused(t(), flight_log_objects()[kLogNew]));
        constexpr int kCalc = 3;
        keys(Key::Tab, kCalc);
        ASSERT_TRUE(EventuallyFocused(t(), flight_log_objects()[kCalc]));
        t().key(Key::Enter);
        const At heading = log_at(3, 1);
        ASSERT_TRUE(t().wait_for_text(heading.row, heading.col, "SEGMENT", kStepTimeout))
            << t().screen_text();
    }

    // Through the three forms to a calculated one-segment log.
    void calculate(const char* trip = "") {
        ASSERT_NO_FATAL_FAILURE(fill_performance_form(trip));
        t().key(Key::Tab);
        t().type("KJOT TO KTOK");
        for (const char* v : {"90", "100", "0", "0"}) {
            t().key(Key::Tab);
            t().type(v);
        }
        keys(Key::Tab, kDone - nav_field(0, 4));
        ASSERT_NO_FATAL_FAILURE(done_and_calc());
        const At totals = log_at(7, 0);
        ASSERT_TRUE(t().wait_for_text(totals.row, totals.col + 27, "100", kStepTimeout))
            << t().screen_text();
        t().settle();
        const At leg = log_at(5, 0);
        EXPECT_EQ(t().text(leg.row, leg.col, 12), "KJOT TO KTOK") << t().screen_text();
        EXPECT_EQ(t().text(totals.row, totals.col + 16, 10), "TOTALS ->>");
    }

    ScratchDir home_{ScratchDir::Cwd::stay};
    ScratchDir elsewhere_{ScratchDir::Cwd::stay};
};

// ---- a `cmake --install` tree

TEST(InstalledTree, LaysOutProgramsDataLauncherAndManualPages) {
    struct Want {
        const char* path;
        bool executable;
    } const files[] = {
        {"libexec/corvalo/talvern", true},
        {"libexec/corvalo/morvik", true},
        {"libexec/corvalo/corvalo-import", true},
        {"libexec/corvalo/corvalo-plan", true},
        {"share/corvalo/n152pf.dat", false},
        {"share/corvalo/magnetic/wmm2025.wmm", false},
        {"share/corvalo/magnetic/wmm2025.wmm.cof", false},
        {"share/man/man1/corvalo-import.1.gz", false},
        {"share/man/man1/corvalo-plan.1.gz", false},
        {"share/man/man1/corvalo.1.gz", false},
        {"share/man/man1/talvern.1.gz", false},
        {"share/man/man1/morvik.1.gz", false},
        {"share/doc/corvalo/copyright", false},
        {"share/doc/corvalo/changelog.gz", false},
        {"share/doc/corvalo/docs/flight-log.svg", false},
    };
    for (const auto& f : files) {
        SCOPED_TRACE(f.path);
        const std::string p = kTree + "/" + f.path;
        EXPECT_TRUE(fs::is_regular_file(p));
        EXPECT_EQ(access(p.c_str(), X_OK) == 0, f.executable);
    }
    int data = 0;
    for (const auto& e : fs::directory_iterator(kTree + "/share/corvalo"))
        data += e.is_regular_file() && e.path().extension() == ".dat";
    EXPECT_EQ(data, DATA_FILE_COUNT);
    EXPECT_FALSE(fs::exists(kTree + "/bin/talvern")) << "the planner is not meant for the PATH";
}

// The launcher is the planner under another name, by a relative link, so that the tree and the
// package work wherever they are unpacked; the package carries the link itself.
TEST(InstalledTree, LauncherIsARelativeLinkToThePlanner) {
    for (const std::string& prefix : {kTree, kDebRoot}) {
        SCOPED_TRACE(prefix);
        const fs::path launcher = prefix + "/bin/corvalo";
        ASSERT_TRUE(fs::is_symlink(launcher));
        EXPECT_EQ(fs::read_symlink(launcher), "../libexec/corvalo/talvern");
        EXPECT_EQ(fs::canonical(launcher), fs::canonical(prefix + "/libexec/corvalo/talvern"));
    }
}

// --help and --version, the importer's through the launcher too, make nothing on disk.
TEST(InstalledTree, CommandLines) {
    const std::string version = std::string("talvern (Corvalo) ") + CORVALO_VERSION + "\n";
    struct Case {
        std::vector<std::string> argv;
        int status;
        std::string output;  // the start of it
    } const cases[] = {
        {{kTree + "/libexec/corvalo/talvern", "--version"}, 0, version},
        {{kTree + "/bin/corvalo", "--version"},
         0,
         std::string("corvalo (Corvalo) ") + CORVALO_VERSION + "\n"},
        {{kTree + "/libexec/corvalo/morvik", "--version"},
         0,
         std::string("morvik (Corvalo) ") + CORVALO_VERSION + "\n"},
        {{kTree + "/libexec/corvalo/corvalo-import", "--version"},
         0,
         std::string("corvalo-import (Corvalo) ") + CORVALO_VERSION + "\n"},
        {{kTree + "/libexec/corvalo/corvalo-plan", "--version"},
         0,
         std::string("corvalo-plan (Corvalo) ") + CORVALO_VERSION + "\n"},
        {{kTree + "/bin/corvalo", "import", "--help"}, 0, "Usage: corvalo-import"},
        {{kTree + "/bin/corvalo", "plan", "--help"}, 0, "Usage: corvalo-plan"},
        {{kTree + "/bin/corvalo", "import", "--date", "2026-06-01", "--version"},
         0,
         std::string("corvalo-import (Corvalo) ") + CORVALO_VERSION + "\n"},
        {{kTree + "/libexec/corvalo/talvern", "--help"}, 0, "Usage: talvern"},
        {{kTree + "/bin/corvalo", "--help"}, 0, "Usage: corvalo"},
        {{kTree + "/bin/corvalo", "--bogus"}, 2, "corvalo: unrecognised argument '--bogus'"},
        {{kTree + "/bin/corvalo", "--version", "x"},
         2,
         "corvalo: unrecognised argument '--version'"},
        {{kTree + "/libexec/corvalo/talvern", "-x"}, 2, "talvern: unrecognised argument '-x'"},
        {{kTree + "/libexec/corvalo/talvern", "--version", "x"}, 2, "talvern: unrecognised"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.argv.back());
        const Output out = run(c.argv);
        EXPECT_EQ(out.status, c.status);
        EXPECT_EQ(out.text.substr(0, c.output.size()), c.output) << out.text;
    }
    // The way to the importer's own help is the command a user has.
    const Output help = run({kTree + "/bin/corvalo", "--help"});
    EXPECT_NE(help.text.find("see corvalo import --help"), std::string::npos) << help.text;
    EXPECT_TRUE(fs::is_empty(scratch_home())) << "made something in HOME";
}

// A working directory that cannot be made or entered, or found at all, ends the launcher with
// status 1 and says which one, before anything is linked or started.
TEST(InstalledTree, UnusableWorkingDirectoryIsReported) {
    ScratchDir home{ScratchDir::Cwd::stay};
    ASSERT_EQ(home.error(), "");
    using fs::perms;
    fs::permissions(home.path(), perms::owner_all | perms::group_read | perms::group_exec |
                                     perms::others_read | perms::others_exec);
    const std::string file = home.path() + "/a file", locked = home.path() + "/locked";
    spit(file, "");
    fs::create_directory(locked);
    fs::permissions(locked, perms::none);

    struct Case {
        const char* name;
        std::vector<std::string> as_user;
        std::vector<std::string> env;  // for env(1)
        std::string message;
    };
    const std::string cannot = "corvalo: cannot set up ";
    std::vector<Case> cases = {
        {"a regular file", {}, {"CORVALO_HOME=" + file}, cannot + file + ": Not a directory\n"},
        {"under a regular file",
         {},
         {"CORVALO_HOME=" + file + "/corvalo"},
         cannot + file + "/corvalo: Not a directory\n"},
        {"no HOME to find it by",
         {},
         {"-u", "HOME", "-u", "CORVALO_HOME", "XDG_DATA_HOME=relative"},
         "corvalo: HOME is not set; set CORVALO_HOME to the directory to work in\n"},
    };
    // Root enters any directory, so the locked one is tried as nobody, where nobody can reach
    // the installed tree.
    std::vector<std::string> as_user;
    if (geteuid() == 0) as_user = {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"};
    std::vector<std::string> probe = as_user;
    probe.insert(probe.end(), {"test", "-x", kTree + "/bin/corvalo"});
    if (run(probe).status == 0)
        cases.push_back({"a directory that may not be entered",
                         as_user,
                         {"CORVALO_HOME=" + locked},
                         cannot + locked + ": Permission denied\n"});
    else
        RecordProperty("skipped", "nobody cannot reach " + kTree);

    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> argv = c.as_user;
        argv.push_back("env");
        argv.insert(argv.end(), c.env.begin(), c.env.end());
        argv.push_back(kTree + "/bin/corvalo");
        const Output out = run(argv);
        EXPECT_EQ(out.status, 1) << out.text;
        EXPECT_EQ(out.text, c.message);
    }
    fs::permissions(locked, perms::owner_all);
}

class WorkingDirectory : public InstalledSession {};

TEST_F(WorkingDirectory, ChosenByTheEnvironmentAndMadeOnFirstUse) {
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::string>> env;
        std::string work;  // under the scratch HOME
    } const cases[] = {
        {"default", {}, "/.local/share/corvalo"},
        {"XDG_DATA_HOME", {{"XDG_DATA_HOME", home_.path() + "/xdg"}}, "/xdg/corvalo"},
        {"relative XDG_DATA_HOME is ignored", {{"XDG_DATA_HOME", "xdg"}}, "/.local/share/corvalo"},
        {"CORVALO_HOME wins",
         {{"XDG_DATA_HOME", home_.path() + "/xdg"}, {"CORVALO_HOME", home_.path() + "/my trips"}},
         "/my trips"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string work = home_.path() + c.work;
        ASSERT_FALSE(fs::exists(work));
        ASSERT_NO_FATAL_FAILURE(start(kTree, c.env));
        expect_linked(work, kTree);
        ASSERT_NO_FATAL_FAILURE(quit());
        fs::remove_all(work);
    }
}

// Started from another directory: the data is found, Save Trip writes into the working
// directory, and a second start lists the trip with Files and loads it with Get Trip.
TEST_F(WorkingDirectory, TripSavedInOneRunIsFoundByTheNext) {
    const fs::path work = default_home();
    ASSERT_NO_FATAL_FAILURE(start(kTree));
    ASSERT_NO_FATAL_FAILURE(calculate("kjot"));
    constexpr int kSaveTrip = 4;
    t().key(Key::Tab);
    ASSERT_TRUE(EventuallyFocused(t(), flight_log_objects()[kSaveTrip]));
    t().key(Key::Enter);
    ASSERT_TRUE(t().wait_until([&] {
        return t().screen_text().find("Trip KJOT   Saved...press any key") != std::string::npos;
    })) << t().screen_text();
    t().type(" ");
    ASSERT_TRUE(EventuallyFocused(t(), flight_log_objects()[kSaveTrip]));
    ASSERT_NO_FATAL_FAILURE(quit());
    EXPECT_EQ(fs::file_size(work / "KJOT"), 312u);
    EXPECT_TRUE(fs::is_empty(elsewhere_.path()));

    ASSERT_NO_FATAL_FAILURE(start(kTree));
    constexpr int kFiles = 10;
    keys(Key::Tab, kFiles);
    ASSERT_TRUE(EventuallyFocused(t(), performance_objects()[kFiles]));
    t().key(Key::Enter);
    ASSERT_TRUE(t().wait_for_text(0, 0, "Directory listing Trips flown:", kStepTimeout))
        << t().screen_text();
    ASSERT_TRUE(t().wait_for_text(4, 0, "Press a key to return to Corvalo", kStepTimeout))
        << t().screen_text();
    EXPECT_EQ(t().row_text(2).substr(0, 7), "  KJOT ");
    t().type("x");
    ASSERT_TRUE(EventuallyFocused(t(), performance_objects()[kFiles], kStartTimeout));
    keys(Key::Tab, static_cast<int>(performance_objects().size()) - kFiles);
    ASSERT_TRUE(EventuallyFocused(t(), performance_objects()[kAircraft]));

    // Get Trip, then UPpdate Form shows the saved segment.
    ASSERT_NO_FATAL_FAILURE(fill_performance_form("kjot"));
    t().key(Key::Enter);
    ASSERT_TRUE(t().wait_until([&] {
        return t().screen_text().find("Trip KJOT   Loaded...press any key") != std::string::npos;
    })) << t().screen_text();
    t().type(" ");
    ASSERT_TRUE(EventuallyFocused(t(), worksheet_objects()[kGetTrip]));
    t().key(Key::Tab, kShift);
    ASSERT_TRUE(EventuallyFocused(t(), worksheet_objects()[kUpdate]));
    t().key(Key::Enter);
    const At name = nav_at(3, 1), numbers = nav_at(3, 33);
    EXPECT_TRUE(t().wait_until([&] {
        return t().text(name.row, name.col, 12) == "KJOT TO KTOK" &&
               t().text(numbers.row, numbers.col, 17) == " 90  100    0   0";
    })) << t().screen_text();
    ASSERT_NO_FATAL_FAILURE(quit());
}

// A route drawn elsewhere: `corvalo import` from the directory holding the GPX sets up a new
// working directory and writes the trip into it, where Get Trip loads and shows it, and DONE and
// CALC work out the log from its segments.
TEST_F(WorkingDirectory, ImportedRouteIsLoadedAndCalculated) {
    spit(fs::path(elsewhere_.path()) / "route.gpx", R"(<?xml version="1.0"?>
<gpx version="1.1" creator="test"><rte>
<rtept lat="41.517778" lon="-88.175556"><name>KJOT</name></rtept>
<rtept lat="41.869" lon="-88.2515"><name>DPA</name></rtept>
<rtept lat="42.195361" lon="-89.097222"><name>RFD</name></rtept>
<rtept lat="41.071389" lon="-87.846111"><name>KIKK</name></rtept>
</rte></gpx>
)");
    const Output imported =
        run({"env", "-u", "XDG_DATA_HOME", "-u", "CORVALO_HOME", "-C", elsewhere_.path(),
             "HOME=" + home_.path(), kTree + "/bin/corvalo", "import", "--date", "2026-06-01",
             "--wind", "270@15", "route.gpx", "kjot"});
    ASSERT_EQ(imported.status, 0) << imported.text;
    EXPECT_NE(imported.text.find("trip KJOT written: legs 1 to 3"), std::string::npos)
        << imported.text;
    EXPECT_EQ(fs::file_size(default_home() + "/KJOT"), 312u);
    // The new working directory is made as every start makes it: links and stamp.
    EXPECT_EQ(links_in(default_home()).size(), DATA_FILE_COUNT + 1u);
    EXPECT_TRUE(fs::is_regular_file(default_home() + "/.corvalo-links"));

    ASSERT_NO_FATAL_FAILURE(start(kTree));
    ASSERT_NO_FATAL_FAILURE(fill_performance_form("kjot"));
    t().key(Key::Enter);  // Get Trip
    ASSERT_TRUE(t().wait_until([&] {
        return t().screen_text().find("Trip KJOT   Loaded...press any key") != std::string::npos;
    })) << t().screen_text();
    t().type(" ");
    ASSERT_TRUE(EventuallyFocused(t(), worksheet_objects()[kGetTrip]));
    // Get Trip shows the loaded rows at once, so DONE binds the imported route.
    const At name = nav_at(3, 1);
    ASSERT_TRUE(t().wait_until([&] { return t().text(name.row, name.col, 11) == "KJOT TO DPA"; }))
        << t().screen_text();
    keys(Key::Tab, kDone - kGetTrip);
    ASSERT_NO_FATAL_FAILURE(done_and_calc());
    // Name, NM, the remaining distance, magnetic course, wind direction and speed of each leg,
    // as the import's table gave them.
    const char* const rows[] = {
        "KJOT TO DPA                 21 131 355 274  15",
        "DPA TO RFD                  43  88 301 273  15",
        "RFD TO KIKK                 88     144 274  15",
    };
    for (int i = 0; i < 3; ++i) {
        const At leg = log_at(5 + i, 0);
        EXPECT_TRUE(t().wait_for_text(leg.row, leg.col, rows[i], kStepTimeout))
            << t().screen_text();
    }
    const At totals = log_at(9, 0);
    EXPECT_TRUE(t().wait_for_text(totals.row, totals.col + 16, "TOTALS ->> 152", kStepTimeout))
        << t().screen_text();
    ASSERT_NO_FATAL_FAILURE(quit());
}

// `corvalo plan` from the directory holding the route: the flight log of the route file read
// there, worked out with the working directory's data, and its output file written there too.
TEST_F(WorkingDirectory, RoutePlannedFromWhereTheCommandIsGiven) {
    spit(fs::path(elsewhere_.path()) / "route.txt",
         "KJOT 41.517778 -88.175556\nDPA 41.907778 -88.248611\nKIKK 41.071389 -87.846111\n");
    const Output planned = run({"env",
                                "-u",
                                "XDG_DATA_HOME",
                                "-u",
                                "CORVALO_HOME",
                                "-C",
                                elsewhere_.path(),
                                "HOME=" + home_.path(),
                                kTree + "/bin/corvalo",
                                "plan",
                                "--date",
                                "2026-06-01",
                                "--aircraft",
                                "cessna 172",
                                "--elev-departure",
                                "582",
                                "--elev-arrival",
                                "625",
                                "--format",
                                "csv",
                                "-o",
                                "route.csv",
                                "route.txt"});
    ASSERT_EQ(planned.status, 0) << planned.text;
    const std::string csv = slurp(fs::path(elsewhere_.path()) / "route.csv");
    EXPECT_NE(csv.find("\r\n1,KJOT TO DPA,"), std::string::npos) << csv;
    EXPECT_FALSE(fs::exists(default_home() + "/route.csv"));
    EXPECT_EQ(links_in(default_home()).size(), DATA_FILE_COUNT + 1u);
}

TEST_F(WorkingDirectory, LinksAreRefreshedAndTheUsersFilesLeftAlone) {
    const fs::path work = default_home();
    fs::create_directories(work);
    // Left by an older install elsewhere: a link to a moved data file, one to a dropped one.
    fs::create_symlink("/nonexistent/corvalo/n152pf.dat", work / "n152pf.dat");
    fs::create_symlink("/nonexistent/corvalo/x999pf.dat", work / "x999pf.dat");
    fs::create_symlink(kTree + "/share/corvalo/c152d.dat", work / "a152pf.dat");
    const std::string trip(8 * 39, 'T');
    spit(work / "KJOT", trip);
    spit(work / "KJOT.LOG", "log\r\n\f");
    spit(work / "b152pf.dat", "the user's own");

    ASSERT_NO_FATAL_FAILURE(start(kTree));
    const std::string data = kTree + "/share/corvalo/";
    EXPECT_EQ(fs::read_symlink(work / "n152pf.dat"), data + "n152pf.dat");
    EXPECT_EQ(fs::read_symlink(work / "a152pf.dat"), data + "a152pf.dat");
    EXPECT_FALSE(fs::is_symlink(work / "x999pf.dat"));
    EXPECT_EQ(slurp(work / "KJOT"), trip);
    EXPECT_EQ(slurp(work / "KJOT.LOG"), "log\r\n\f");
    EXPECT_FALSE(fs::is_symlink(work / "b152pf.dat"));
    EXPECT_EQ(slurp(work / "b152pf.dat"), "the user's own");
    quit();
}

// The stamp the launcher keeps of its last full check.
constexpr const char* kStamp = ".corvalo-links";

// Which file the stamp is: a full check writes a new one, a start that trusts it does not.
ino_t stamp_inode(const fs::path& work) {
    struct stat st {};
    return lstat((work / kStamp).c_str(), &st) == 0 ? st.st_ino : 0;
}

// What changed in the working directory since the last start is put right at the next: a link
// removed, one left dangling, one pointing at another file, and the program's link removed; a
// file of the user's own where a link was stays.
TEST_F(WorkingDirectory, ChangesSinceTheLastStartArePutRight) {
    const fs::path work = default_home();
    ASSERT_NO_FATAL_FAILURE(start(kTree));
    ASSERT_NO_FATAL_FAILURE(quit());

    const std::string data = fs::canonical(kTree + "/share/corvalo").string() + "/";
    fs::remove(work / "n152pf.dat");
    fs::remove(work / "c152d.dat");
    fs::create_symlink("/nonexistent/corvalo/c152d.dat", work / "c152d.dat");
    fs::remove(work / "a152pf.dat");
    fs::create_symlink(data + "n152pf.dat", work / "a152pf.dat");
    fs::remove(work / "morvik");
    fs::remove(work / "b152pf.dat");
    spit(work / "b152pf.dat", "the user's own");

    ASSERT_NO_FATAL_FAILURE(start(kTree));
    ASSERT_NO_FATAL_FAILURE(quit());
    for (const char* name : {"n152pf.dat", "c152d.dat", "a152pf.dat"})
        EXPECT_EQ(fs::read_symlink(work / name), data + name) << name;
    EXPECT_EQ(fs::read_symlink(work / "morvik"), fs::canonical(kTree + "/libexec/corvalo/morvik"));
    EXPECT_FALSE(fs::is_symlink(work / "b152pf.dat"));
    EXPECT_EQ(slurp(work / "b152pf.dat"), "the user's own");
}

// The stamp vouches for the links, not for the pilot's files: a start after a Save Trip and a
// printed log trusts it at once, in the same second or later; one after a link went does not.
TEST_F(WorkingDirectory, SavedFilesKeepTheStampLinksChangedDoNot) {
    const fs::path work = default_home();
    ASSERT_NO_FATAL_FAILURE(start(kTree));
    ASSERT_NO_FATAL_FAILURE(quit());
    const ino_t checked = stamp_inode(work);
    ASSERT_NE(checked, 0u);
    spit(work / "KJOT", std::string(312, 'T'));
    spit(work / "KJOT.LOG", "log\r\n\f");
    ASSERT_NO_FATAL_FAILURE(start(kTree));
    ASSERT_NO_FATAL_FAILURE(quit());
    EXPECT_EQ(stamp_inode(work), checked) << "a full check after a saved trip";

    fs::remove(work / "c152d.dat");
    ASSERT_NO_FATAL_FAILURE(start(kTree));
    ASSERT_NO_FATAL_FAILURE(quit());
    EXPECT_NE(stamp_inode(work), checked);
    expect_linked(work, kTree);
}

// The working directory as someone with write access to it may leave it. A stamp dated in the
// future over a planted lister and a removed data link: the start checks every link, and Files
// runs the installed lister. A stamp that is a link to a file elsewhere, or a FIFO: the next
// full check replaces it and writes nothing through it, and the start does not wait on it.
TEST_F(WorkingDirectory, PlantedStampAndListerAreNotTrusted) {
    const fs::path work = default_home();
    ASSERT_NO_FATAL_FAILURE(start(kTree));
    ASSERT_NO_FATAL_FAILURE(quit());

    const fs::path marker = fs::path(home_.path()) / "planted-ran";
    const fs::path planted = fs::path(home_.path()) / "planted";
    spit(planted, "#!/bin/sh\ntouch '" + marker.string() + "'\n");
    fs::permissions(planted, fs::perms::owner_all);
    fs::remove(work / "morvik");
    fs::create_symlink(planted, work / "morvik");
    fs::remove(work / "c152d.dat");
    fs::last_write_time(work / kStamp, fs::file_time_type::clock::now() + std::chrono::hours(24));

    ASSERT_NO_FATAL_FAILURE(start(kTree));
    expect_linked(work, kTree);
    constexpr int kFiles = 10;
    keys(Key::Tab, kFiles);
    ASSERT_TRUE(EventuallyFocused(t(), performance_objects()[kFiles]));
    t().key(Key::Enter);
    // The installed lister's listing, of no trip.
    ASSERT_TRUE(t().wait_for_text(3, 0, "Press a key to return to Corvalo", kStepTimeout))
        << t().screen_text();
    t().type("x");
    ASSERT_TRUE(EventuallyFocused(t(), performance_objects()[kFiles], kStartTimeout));
    keys(Key::Tab, static_cast<int>(performance_objects().size()) - kFiles);
    ASSERT_TRUE(EventuallyFocused(t(), performance_objects()[kAircraft]));
    ASSERT_NO_FATAL_FAILURE(quit());
    EXPECT_FALSE(fs::exists(marker)) << "Files ran the planted program";

    const fs::path outside = fs::path(home_.path()) / "outside";
    for (const bool fifo : {false, true}) {
        SCOPED_TRACE(fifo ? "a FIFO" : "a link to a file elsewhere");
        fs::remove(work / kStamp);
        if (fifo) {
            ASSERT_EQ(mkfifo((work / kStamp).c_str(), 0600), 0);
        } else {
            spit(outside, "not the launcher's");
            fs::create_symlink(outside, work / kStamp);
        }
        fs::remove(work / "c152d.dat");
        ASSERT_NO_FATAL_FAILURE(start(kTree));
        ASSERT_NO_FATAL_FAILURE(quit());
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(work / kStamp)));
        EXPECT_EQ(slurp(outside), "not the launcher's");
        expect_linked(work, kTree);
    }
}

// Launchers started at the same time on a new working directory each make or find the same
// links: none warns of a link another made, and the set is whole.
TEST_F(WorkingDirectory, StartsAtTheSameTimeAgree) {
    constexpr int kRounds = 10, kStarts = 4;
    // Without a terminal the planner ends at once after the set-up, which is what is raced.
    std::string cmd;
    for (int i = 0; i < kStarts; ++i) cmd += "'" + kTree + "/bin/corvalo' </dev/null & ";
    cmd += "wait";
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE(round);
        fs::remove_all(default_home());
        const Output out = run({"env", "HOME=" + home_.path(), "sh", "-c", cmd});
        for (const char* wrong : {"is not a link", "cannot"})
            EXPECT_EQ(out.text.find(wrong), std::string::npos) << out.text;
        expect_linked(default_home(), kTree);
    }
}

// A working directory that is full or read-only: one line says so, the status is 1, and what
// was made is not taken for a whole set by the start after the disk has room again. On
// small tmpfs mounts, made for the test (root only).
class MountedWorkingDirectory : public InstalledSession {
   protected:
    void SetUp() override {
        InstalledSession::SetUp();
        ASSERT_EQ(mount_point_.error(), "");
        if (geteuid() != 0) GTEST_SKIP() << "mounting a tmpfs needs root";
    }
    void TearDown() override {
        if (mounted_) run({"umount", "-l", mount_point_.path()});
    }

    // True when the mount was made; else the test is skipped with the reason.
    bool mount(const std::string& options) {
        const Output out =
            run({"mount", "-t", "tmpfs", "-o", options, "corvalo-test", mount_point_.path()});
        mounted_ = out.status == 0;
        if (!mounted_) RecordProperty("skipped", "mount -t tmpfs: " + out.text);
        return mounted_;
    }

    Output launch(const std::string& work) {
        return run({"env", "CORVALO_HOME=" + work, kTree + "/bin/corvalo"});
    }

    ScratchDir mount_point_{ScratchDir::Cwd::stay};
    bool mounted_ = false;
};

TEST_F(MountedWorkingDirectory, FullDiskIsReportedOnceAndNothingIsVouchedFor) {
    // Room for the directory and a few links, not for all of them.
    if (!mount("size=1m,nr_inodes=12,mode=0755")) GTEST_SKIP() << "no tmpfs mount here";
    const std::string work = mount_point_.path();
    const Output out = launch(work);
    EXPECT_EQ(out.status, 1);
    EXPECT_EQ(out.text, "corvalo: cannot set up " + work + ": No space left on device\n");
    EXPECT_FALSE(fs::exists(fs::path(work) / kStamp));

    ASSERT_EQ(run({"mount", "-o", "remount,nr_inodes=1000", work}).status, 0);
    ASSERT_NO_FATAL_FAILURE(start(kTree, {{"CORVALO_HOME", work}}));
    ASSERT_NO_FATAL_FAILURE(quit());
    expect_linked(work, kTree);
    EXPECT_TRUE(fs::is_regular_file(fs::path(work) / kStamp));
}

TEST_F(MountedWorkingDirectory, ReadOnlyDirectoryIsReportedOnce) {
    if (!mount("ro,size=1m")) GTEST_SKIP() << "no tmpfs mount here";
    for (const std::string& work : {mount_point_.path(), mount_point_.path() + "/corvalo"}) {
        SCOPED_TRACE(work);
        const Output out = launch(work);
        EXPECT_EQ(out.status, 1);
        EXPECT_EQ(out.text, "corvalo: cannot set up " + work + ": Read-only file system\n");
    }
}

// An installed tree of its own, so that an upgrade can change its data: the launcher's link and
// the programs and data copied.
class OwnTree : public InstalledSession {
   protected:
    void SetUp() override {
        InstalledSession::SetUp();
        ASSERT_EQ(tree_.error(), "");
        const fs::path to = tree_.path();
        fs::create_directories(to / "bin");
        fs::create_directories(to / "libexec/corvalo");
        fs::create_directories(to / "share");
        fs::copy_symlink(kTree + "/bin/corvalo", to / "bin/corvalo");
        for (const char* program : {"talvern", "morvik"})
            fs::copy_file(kTree + "/libexec/corvalo/" + program, to / "libexec/corvalo" / program);
        fs::copy(kTree + "/share/corvalo", to / "share/corvalo");
    }

    ScratchDir tree_{ScratchDir::Cwd::stay};
};

// The launcher is the planner itself and makes the links with its own system calls: with no
// command on the search path, the first start and the next both come up, linked, and the stamp
// begins with the key the planner compares (its version, its own canonical directory, the
// programs linked).
TEST_F(OwnTree, StartsRunNoOtherProgram) {
    ScratchDir bin{ScratchDir::Cwd::stay};
    ASSERT_EQ(bin.error(), "");
    const std::vector<std::pair<std::string, std::string>> env = {{"PATH", bin.path()}};
    const fs::path work = default_home();
    const fs::path libexec = fs::canonical(tree_.path() + "/libexec/corvalo");
    for (int i = 0; i < 2; ++i) {
        ASSERT_NO_FATAL_FAILURE(start(tree_.path(), env));
        ASSERT_NO_FATAL_FAILURE(quit());
        expect_linked(work, tree_.path());
    }
    const std::string stamp = slurp(work / kStamp);
    const std::string key = std::string(CORVALO_VERSION) + " " + libexec.string() + " morvik\n";
    EXPECT_EQ(stamp.substr(0, key.size()), key);
}

// An upgrade that drops one data file and adds another, with the working directory untouched
// since the last start: the dropped file's link goes and the new one is linked.
TEST_F(OwnTree, UpgradeOfTheDataIsFoundAtTheNextStart) {
    const fs::path work = default_home();
    const fs::path data = fs::canonical(tree_.path() + "/share/corvalo");
    ASSERT_NO_FATAL_FAILURE(start(tree_.path()));
    ASSERT_NO_FATAL_FAILURE(quit());
    fs::rename(data / "n152pf.dat", data / "z152pf.dat");

    ASSERT_NO_FATAL_FAILURE(start(tree_.path()));
    ASSERT_NO_FATAL_FAILURE(quit());
    EXPECT_FALSE(fs::is_symlink(work / "n152pf.dat"));
    EXPECT_EQ(fs::read_symlink(work / "z152pf.dat"), data / "z152pf.dat");
    expect_linked(work, tree_.path());
}

// ---- the Debian package

TEST(DebianPackage, ControlFieldsNameTheVersionAndOnlyRunTimeLibraries) {
    ASSERT_TRUE(fs::is_regular_file(kDebFile)) << kDebFile << " was not built";
    const Output version = run({"dpkg-deb", "-f", kDebFile, "Version"});
    EXPECT_EQ(version.text, std::string(CORVALO_VERSION) + "\n");
    const Output depends = run({"dpkg-deb", "-f", kDebFile, "Depends"});
    ASSERT_EQ(depends.status, 0) << depends.text;
    EXPECT_NE(depends.text.find("libncursesw6"), std::string::npos) << depends.text;
    for (const char* wanted : {"libgeographiclib", "libpugixml", "libicu", "libcairo2",
                               "libfontconfig1", "fonts-dejavu-core", "libeccodes0"})
        EXPECT_NE(depends.text.find(wanted), std::string::npos) << depends.text;
    // Only corvalo-plan writes the kneeboard: the planner does not load cairo.
    const Output talvern = run({"readelf", "-d", kDebRoot + "/libexec/corvalo/talvern"});
    ASSERT_EQ(talvern.status, 0) << talvern.text;
    for (const char* unloaded : {"libcairo", "libfontconfig"})
        EXPECT_EQ(talvern.text.find(unloaded), std::string::npos) << talvern.text;
    for (const char* unwanted : {"-dev", "vterm", "gtest", "gmock"})
        EXPECT_EQ(depends.text.find(unwanted), std::string::npos) << depends.text;
    // The C++ runtime is linked into the planner and the lister (but for a sanitizer build's);
    // the importer loads it, as the C++ libraries it uses do.
    if (RUNTIME_LINKED_IN) {
        for (const char* program : {"talvern", "morvik"}) {
            const Output needed = run({"readelf", "-d", kDebRoot + "/libexec/corvalo/" + program});
            ASSERT_EQ(needed.status, 0) << needed.text;
            for (const char* linked_in : {"libstdc++", "libgcc"})
                EXPECT_EQ(needed.text.find(linked_in), std::string::npos) << program << ":\n"
                                                                          << needed.text;
        }
    }
    // The importer's shared runtime is one the package says it needs, as the README does.
    const Output importer = run({"readelf", "-d", kDebRoot + "/libexec/corvalo/corvalo-import"});
    EXPECT_NE(importer.text.find("libstdc++.so"), std::string::npos) << importer.text;
    EXPECT_NE(depends.text.find("libstdc++6"), std::string::npos) << depends.text;
    // dpkg and apt show the description as it stands: no line wider than a terminal.
    std::istringstream description(run({"dpkg-deb", "-f", kDebFile, "Description"}).text);
    for (std::string line; std::getline(description, line);) EXPECT_LE(line.size(), 80u) << line;
}

// What Debian expects of any package's documentation: the manual pages compressed (and the same
// pages the build checks), a copyright file, and a changelog whose first entry is this version.
TEST(DebianPackage, CarriesCompressedManualPagesCopyrightAndChangelog) {
    const std::string doc = kDebRoot + "/share/doc/corvalo/";
    for (const char* page :
         {"corvalo.1", "talvern.1", "morvik.1", "corvalo-import.1", "corvalo-plan.1"}) {
        SCOPED_TRACE(page);
        const std::string installed = kDebRoot + "/share/man/man1/" + page;
        EXPECT_FALSE(fs::exists(installed));
        const Output text = run({"gzip", "-dc", installed + ".gz"});
        EXPECT_EQ(text.status, 0) << text.text;
        EXPECT_TRUE(text.text == slurp(std::string(MAN_DIR) + "/" + page))
            << "not the page in " << MAN_DIR;
    }
    EXPECT_GT(fs::file_size(doc + "copyright"), 0u);
    const Output changelog = run({"gzip", "-dc", doc + "changelog.gz"});
    EXPECT_EQ(changelog.status, 0) << changelog.text;
    const std::string entry = std::string("corvalo (") + CORVALO_VERSION + ") ";
    EXPECT_EQ(changelog.text.substr(0, entry.size()), entry) << changelog.text;
}

class DebianPackageSession : public InstalledSession {};

TEST_F(DebianPackageSession, UnpackedItStartsAndCalculatesALog) {
    ASSERT_NO_FATAL_FAILURE(start(kDebRoot));
    expect_linked(default_home(), kDebRoot);
    ASSERT_NO_FATAL_FAILURE(calculate());
    quit();
}

}  // namespace
}  // namespace e2e::forms
