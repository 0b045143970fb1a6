#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <limits>

#include <cstdio>
#include <filesystem>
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
    std::remove((dir + "/store.txt").c_str());
    ::rmdir(dir.c_str());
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
    std::remove((dir + "/store.txt").c_str());
    std::remove((dir + "/store.txt.old").c_str());
    ::rmdir(dir.c_str());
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
