#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "engine/backend/headless/harness.h"
#include "engine/system/store.h"
#include "engine/system/trace.h"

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

TEST(Store, DamagedFilesLoadAsEmptyWithOneLogLine) {
    Harness h;
    store().set_bool("a", true);
    store().set_bool("b", false);
    store().flush();
    const std::string good = slurp(h.store_path());
    struct Case {
        const char* what;
        std::string text;
    } cases[] = {
        {"truncated", good.substr(0, good.size() - 8)},
        {"garbage", "\x01\x02 not a store at all \xff"},
        {"a line changed", [&] {
             std::string s = good;
             s[s.find("b b=false")] = 'i';
             return s;
         }()},
        {"empty", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        trace().clear();
        write_file(h.store_path(), c.text);
        store().open(h.store_path());
        EXPECT_TRUE(store().values().empty());
        EXPECT_EQ(log_lines_containing("damaged"), 1u);
        // The game goes on and the next flush writes a sound file again.
        store().set_bool("c", true);
        EXPECT_TRUE(store().flush());
        store().open(h.store_path());
        EXPECT_TRUE(store().get_bool("c"));
    }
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

TEST(Store, AnInterruptedFlushFallsBackToThePreviousStore) {
    Harness h;
    store().set_int("v", 1);
    store().flush();
    store().set_int("v", 2);
    store().flush();  // the first version is now the previous store
    // As if the program stopped between moving the store aside and putting the new one in place.
    std::rename(h.store_path().c_str(), (h.store_path() + ".tmp").c_str());
    store().open(h.store_path());
    EXPECT_EQ(store().get_int("v"), 1);
    ::unlink((h.store_path() + ".tmp").c_str());
    ::unlink((h.store_path() + ".old").c_str());
}

// A store that cannot be written is reported once, not at every flush; later flushes retry
// quietly, and the store says what is unsaved until a write goes through again.
TEST(Store, AnUnwritableStoreIsReportedOnceAndRetried) {
    Harness h;
    const std::string dir = ::testing::TempDir() + "saga-store-blocked";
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
