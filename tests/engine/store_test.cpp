#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <limits>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <fstream>
#include <sstream>
#include <vector>

#include "engine/backend/headless/harness.h"
#include "engine/system/store.h"
#include "engine/system/trace.h"
#include "tests/support/own_dir.h"

using namespace engine;

namespace {

std::string slurp(const std::string& p) {
    std::ifstream in(p);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void write_file(const std::string& p, const std::string& s) { std::ofstream(p) << s; }

std::size_t log_lines_containing(const std::string& what) {
    std::size_t n = 0;
    for (auto& e : trace().of_type("log"))
        if (e.get("text").find(what) != std::string::npos) ++n;
    return n;
}

}  // namespace

TEST(Store, ValuesSurviveAFlushAndReload) {
    Harness h;
    store().set_bool("Level_Open[3]", true);
    store().set_int("count", -42);
    store().set_float("AdScaleRatio", 0.75f);
    store().set_string("odd key=with%signs\n", "line\nbreak=and%");
    ASSERT_TRUE(store().flush());
    store().open(h.store_path());
    EXPECT_TRUE(store().get_bool("Level_Open[3]"));
    EXPECT_EQ(store().get_int("count"), -42);
    EXPECT_FLOAT_EQ(store().get_float("AdScaleRatio"), 0.75f);
    EXPECT_EQ(store().get_string("odd key=with%signs\n"), "line\nbreak=and%");
    EXPECT_FALSE(store().get_bool("never written"));
}

TEST(Store, AnUnchangedFlushWritesNothing) {
    Harness h;
    store().set_bool("a", true);
    store().flush();
    const auto writes = store().file_writes();
    store().set_bool("a", true);  // same value again
    store().flush();
    store().flush();
    EXPECT_EQ(store().file_writes(), writes);
    store().set_bool("a", false);
    store().flush();
    EXPECT_EQ(store().file_writes(), writes + 1);
}

// A damaged current file (a power cut, a bad disk) must not cost the backup: the load takes
// the backup, keeps the damaged file aside, and says so once.
TEST(Store, ADamagedFileFallsBackToTheBackupAndIsKeptAside) {
    Harness h;
    store().set_bool("a", true);
    store().flush();
    store().set_bool("b", true);
    store().flush();  // the backup holds a=true; the file a=true, b=true
    const std::string good = slurp(h.store_path()), backup = slurp(h.store_path() + ".old");
    struct Case {
        const char* what;
        std::string text;
    } cases[] = {
        {"truncated", good.substr(0, good.size() - 8)},
        {"half", good.substr(0, good.size() / 2)},
        {"garbage", "\x01\x02 not a store at all \xff"},
        {"a line changed", [&] {
             std::string s = good;
             s[s.find("b b=true")] = 'i';
             return s;
         }()},
        {"empty", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        trace().clear();
        write_file(h.store_path(), c.text);
        write_file(h.store_path() + ".old", backup);
        store().open(h.store_path());
        EXPECT_TRUE(store().get_bool("a"));
        EXPECT_FALSE(store().has("b"));
        EXPECT_EQ(log_lines_containing("damaged"), 1u);
        EXPECT_EQ(slurp(h.store_path() + ".damaged"), c.text);
        // The game goes on; the first save keeps the backup and writes a sound file again.
        store().set_bool("c", true);
        EXPECT_TRUE(store().flush());
        EXPECT_EQ(slurp(h.store_path() + ".old"), backup);
        store().open(h.store_path());
        EXPECT_TRUE(store().get_bool("a"));
        EXPECT_TRUE(store().get_bool("c"));
    }
}

TEST(Store, WithoutAnyCompleteCopyTheLinesThatStillReadAreKept) {
    Harness h;
    store().set_bool("a", true);
    store().set_int("n", 7);
    store().set_bool("z", true);
    store().flush();
    ::unlink((h.store_path() + ".old").c_str());
    std::string text = slurp(h.store_path());
    text[text.find("i n=7")] = '?';
    write_file(h.store_path(), text);
    trace().clear();
    store().open(h.store_path());
    EXPECT_TRUE(store().get_bool("a"));
    EXPECT_TRUE(store().get_bool("z"));
    EXPECT_FALSE(store().has("n"));
    EXPECT_EQ(log_lines_containing("damaged"), 1u);
}

TEST(Store, AMissingFileIsAFirstLaunchNotDamage) {
    Harness h;
    trace().clear();
    store().open(h.store_path() + ".none");
    EXPECT_TRUE(store().values().empty());
    EXPECT_EQ(log_lines_containing("damaged"), 0u);
}

TEST(Store, DumpIsSortedKeyValueLines) {
    Harness h;
    store().set_bool("b", true);
    store().set_int("a", 3);
    EXPECT_EQ(store().dump(), "a=3\nb=true\n");
}

TEST(Store, ASaveCutShortLoadsTheNewestCompleteCopy) {
    // Stopped after the new copy was written and synced but before it took the store's name:
    // the store and its backup hold the save before, the temporary copy the newest one. Every
    // save of a launch is newer than the one before it, not only the first.
    struct Case {
        const char* what;
        std::vector<int> saves;  // saves made by each launch; the last one is cut short
    } cases[] = {
        {"the first save ever", {1}},
        {"the second save of a launch", {2}},
        {"the fifth save of a launch", {5}},
        {"the first save of a second launch", {2, 1}},
        {"the third save of a second launch", {1, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Harness h;
        const std::string p = h.store_path();
        int v = 0;
        for (int saves : c.saves) {
            store().open(p);
            for (int i = 0; i < saves; ++i) {
                store().set_int("v", ++v);
                ASSERT_TRUE(store().flush());
            }
        }
        ASSERT_EQ(std::rename(p.c_str(), (p + ".tmp").c_str()), 0);
        if (std::filesystem::exists(p + ".old")) std::filesystem::copy_file(p + ".old", p);
        store().open(p);
        EXPECT_EQ(store().get_int("v"), v);
        // The next flush puts the newest copy in place for the launch after.
        store().flush();
        store().open(p);
        EXPECT_EQ(store().get_int("v"), v);
    }
    Harness h;
    store().set_int("v", 2);
    store().flush();
    // Stopped while the new copy was being written: the current file is still the newest whole one.
    store().flush();
    write_file(h.store_path() + ".tmp", "# shaadi-saga store 1\ni v=3\n");
    store().open(h.store_path());
    EXPECT_EQ(store().get_int("v"), 2);
    ::unlink((h.store_path() + ".tmp").c_str());
    ::unlink((h.store_path() + ".old").c_str());
}

// A store that cannot be written is reported once, not at every flush; later flushes retry
// quietly, and the store says what is unsaved until a write goes through again.
TEST(Store, AnUnwritableStoreIsReportedOnceAndRetried) {
    Harness h;
    const std::string dir = (test_support::Own_Dir() / "blocked").string();
    std::filesystem::remove_all(dir);
    write_file(dir, "a plain file where the store's folder should be");
    store().open(dir + "/store.txt");
    for (int i = 0; i < 20; ++i) {
        store().set_int("count", i);
        EXPECT_FALSE(store().flush());
    }
    EXPECT_EQ(log_lines_containing("settings store:"), 1u);
    EXPECT_TRUE(store().unsaved());
    EXPECT_NE(store().last_error().find("Not a directory"), std::string::npos) << store().last_error();
    std::remove(dir.c_str());
    EXPECT_TRUE(store().flush()) << "the retry after the folder can be made";
    EXPECT_FALSE(store().unsaved());
    EXPECT_EQ(log_lines_containing("is written again"), 1u);
    std::filesystem::remove_all(dir);
}

TEST(Store, ValuesTheReaderWouldRefuseAreRefusedWhenSet) {
    Harness h;
    store().set_float("ok", 1.5f);
    store().set_float("nan", std::nanf(""));
    store().set_float("inf", std::numeric_limits<float>::infinity());
    store().set_bool("", true);
    EXPECT_FALSE(store().has("nan"));
    EXPECT_FALSE(store().has("inf"));
    EXPECT_FALSE(store().has(""));
    ASSERT_TRUE(store().flush());
    trace().clear();
    store().open(h.store_path());
    EXPECT_FLOAT_EQ(store().get_float("ok"), 1.5f);
    EXPECT_EQ(log_lines_containing("damaged"), 0u);
}

// Whatever sits at the store's path, the game starts, says once that it cannot save, and
// leaves the thing alone.
TEST(Store, APathThatCannotHoldTheStoreIsReportedOnceAndLeftAlone) {
    Harness h;
    const std::string base = h.store_path() + ".cases";
    ::mkdir(base.c_str(), 0755);
    const std::string dir = base + "/dir", fifo = base + "/fifo", locked = base + "/locked";
    ::mkdir(dir.c_str(), 0755);
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
    write_file(locked, "# shaadi-saga store 1\nb precious=true\n");
    ::chmod(locked.c_str(), 0);
    const bool root_reads_anything = ::geteuid() == 0;
    for (const std::string& path : {dir, fifo, locked}) {
        if (path == locked && root_reads_anything) continue;
        SCOPED_TRACE(path);
        trace().clear();
        store().open(path);  // a FIFO must not block
        store().set_bool("x", true);
        EXPECT_FALSE(store().flush());
        EXPECT_FALSE(store().flush());
        EXPECT_EQ(log_lines_containing("will not be saved"), 1u);
        EXPECT_TRUE(store().unsaved());
    }
    struct stat st {};
    EXPECT_TRUE(::stat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) << "the directory was moved";
    EXPECT_TRUE(::stat(fifo.c_str(), &st) == 0 && S_ISFIFO(st.st_mode));
    ::chmod(locked.c_str(), 0644);
    EXPECT_EQ(slurp(locked), "# shaadi-saga store 1\nb precious=true\n");
    std::filesystem::remove_all(base);
}

// A launch asks for about 170 flushes in one frame: inside a batch they cost one durable
// write, and the trace still shows every flush asked for.
TEST(Store, FlushesInsideABatchWriteOnceAndAreAllTraced) {
    Harness h;
    trace().clear();
    const auto writes = store().file_writes();
    store().begin_batch();
    for (int i = 0; i < 170; ++i) {
        store().set_bool("Level_Open[" + std::to_string(i) + "]", true);
        store().flush();
    }
    EXPECT_EQ(store().file_writes(), writes);
    store().end_batch();
    EXPECT_EQ(store().file_writes(), writes + 1);
    EXPECT_EQ(trace().of_type("flush").size(), 170u);
    store().open(h.store_path());
    EXPECT_TRUE(store().get_bool("Level_Open[169]"));
}

namespace {

// A folder of one test's own, empty.
std::string fresh_dir(const std::string& name) {
    const std::string dir = (test_support::Own_Dir() / name).string();
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

std::string store_text(const std::string& lines, unsigned long long sequence) {
    std::size_t count = 0;
    for (char c : lines) count += c == '\n';
    std::uint32_t h = 2166136261u;
    for (unsigned char c : lines) h = (h ^ c) * 16777619u;
    char end[64];
    std::snprintf(end, sizeof end, "# end %zu %08x %llu\n", count, h, sequence);
    return "# shaadi-saga store 1\n" + lines + end;
}

// Runs the body in a child process and says whether it ended well within a few seconds: a
// body that blocks for good is a failure, not a suite that never ends.
bool ends_well_in_a_child(const std::function<bool()>& body) {
    const pid_t pid = ::fork();
    if (pid == 0) ::_exit(body() ? 0 : 1);
    for (int i = 0; i < 500; ++i) {
        int status = 0;
        if (::waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) && WEXITSTATUS(status) == 0;
        ::usleep(10000);
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    return false;
}

}  // namespace

// A second copy of the game on the same store: it says so once and does not write while the
// first runs, so nothing the first saves later is dropped; once the first has closed, the
// second's changes are saved together with everything the first saved.
TEST(Store, ASecondCopyOnTheSameStoreWaitsForTheFirstAndLosesNothing) {
    Harness h;
    const std::string path = fresh_dir("two-copies") + "/store.txt";
    auto first = std::make_unique<SettingsStore>();
    first->open(path);
    first->set_syncing(false);
    first->set_bool("first_early", true);
    ASSERT_TRUE(first->flush());
    trace().clear();
    SettingsStore second;
    second.open(path);
    second.set_syncing(false);
    EXPECT_TRUE(second.busy());
    EXPECT_EQ(log_lines_containing("in use by another copy of the game"), 1u);
    EXPECT_TRUE(second.get_bool("first_early"));
    first->set_bool("first_late", true);
    ASSERT_TRUE(first->flush());
    second.set_bool("second", true);
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(second.flush());
    EXPECT_TRUE(second.unsaved());
    EXPECT_NE(second.last_error().find("another copy"), std::string::npos) << second.last_error();
    EXPECT_EQ(log_lines_containing("in use by another copy of the game"), 1u) << "said once";
    first->set_bool("first_last", true);
    ASSERT_TRUE(first->flush());
    first.reset();  // the first window closes
    ASSERT_TRUE(second.flush());
    EXPECT_FALSE(second.busy());
    SettingsStore after;
    after.open(path + "");
    for (const char* key : {"first_early", "first_late", "first_last", "second"}) EXPECT_TRUE(after.get_bool(key)) << key;
}

// The backup is older than the current file by construction, whatever its number says:
// a current file that reads wins, and only a finished new copy of a save cut short is newer.
TEST(Store, TheCurrentFileWinsOverABackupWithAHigherNumber) {
    Harness h;
    const std::string path = fresh_dir("current-wins") + "/store.txt";
    write_file(path, store_text("b only_in_current=true\ni n=1\n", 3));
    write_file(path + ".old", store_text("i n=2\n", 9));
    SettingsStore s;
    s.open(path);
    EXPECT_TRUE(s.get_bool("only_in_current"));
    EXPECT_EQ(s.get_int("n"), 1);
}

// Whatever sits at the names a save uses beside the store, a save neither blocks nor follows
// it, and the store is a plain file with the values afterwards.
TEST(Store, ThingsPlantedBesideTheStoreNeitherBlockNorMisleadASave) {
    Harness h;
    struct Case {
        const char* what;
        std::function<void(const std::string& path)> plant;
    } cases[] = {
        {"a FIFO at the old temporary name", [](const std::string& p) { ::mkfifo((p + ".tmp").c_str(), 0644); }},
        {"a FIFO at this writer's temporary name",
         [](const std::string& p) { ::mkfifo((p + ".tmp-" + std::to_string(::getpid())).c_str(), 0644); }},
        {"a FIFO at the backup's temporary name", [](const std::string& p) { ::mkfifo((p + ".old.tmp").c_str(), 0644); }},
        {"a FIFO as the backup", [](const std::string& p) { ::mkfifo((p + ".old").c_str(), 0644); }},
        {"a FIFO as the lock", [](const std::string& p) { ::mkfifo((p + ".lock").c_str(), 0644); }},
        {"a link at this writer's temporary name",
         [](const std::string& p) { ::symlink((p + ".elsewhere").c_str(), (p + ".tmp-" + std::to_string(::getpid())).c_str()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = fresh_dir("planted") + "/store.txt";
        write_file(path, store_text("i n=1\n", 1));
        c.plant(path);
        EXPECT_TRUE(ends_well_in_a_child([&] {
            SettingsStore s;
            s.open(path);
            s.set_syncing(false);
            s.set_int("n", 2);
            return s.flush();
        }));
        struct stat st {};
        ASSERT_EQ(::lstat(path.c_str(), &st), 0);
        EXPECT_TRUE(S_ISREG(st.st_mode));
        EXPECT_FALSE(std::filesystem::exists(path + ".elsewhere"));
        SettingsStore s;
        s.open(path);
        EXPECT_EQ(s.get_int("n"), 2);
    }
}

// A store path that is a link keeps being one: saves replace its target. A very long file
// name still gets its backup (the names beside it are shortened to fit).
TEST(Store, ALinkedStoreIsWrittenThroughAndALongNameKeepsItsBackup) {
    Harness h;
    const std::string dir = fresh_dir("names");
    std::filesystem::create_directories(dir + "/real");
    const std::string target = dir + "/real/store.txt", link = dir + "/store.txt";
    ASSERT_EQ(::symlink("real/store.txt", link.c_str()), 0);
    const std::string long_name = dir + "/" + std::string(250, 's');
    for (const std::string& path : {link, long_name}) {
        SCOPED_TRACE(path.size());
        for (int i = 1; i <= 3; ++i) {
            SettingsStore s;
            s.open(path);
            s.set_syncing(false);
            EXPECT_EQ(s.get_int("n"), i - 1);
            s.set_int("n", i);
            ASSERT_TRUE(s.flush()) << s.last_error();
        }
        if (path == link) {
            struct stat st {};
            ASSERT_EQ(::lstat(link.c_str(), &st), 0);
            EXPECT_TRUE(S_ISLNK(st.st_mode)) << "the link was replaced by a file";
            EXPECT_NE(slurp(target).find("i n=3"), std::string::npos);
        }
        // The current copy and a backup: the damaged current file falls back to it.
        write_file(path == link ? target : path, "damaged");
        SettingsStore s;
        s.open(path);
        EXPECT_EQ(s.get_int("n"), 2) << "no backup was made";
    }
}
