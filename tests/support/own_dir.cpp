/*
 * Builds the running test's output folder path from its suite and test names and clears the folder
 * when the path changes from the previous call.
 */
#include "tests/support/own_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace test_support {

namespace {
// Without this, the slash in a parameterised name such as "Draws/0" would nest a folder; it
// becomes "Draws_0".
std::string Path_Safe(std::string s) {
    for (char& c : s)
        if (c == '/' || c == ' ') c = '_';
    return s;
}
}  // namespace

std::filesystem::path Own_Dir() {
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string leaf = info ? Path_Safe(info->name()) : "outside_a_test";
    if (const char* set = std::getenv("SAGA_SIMD"); set && *set) leaf += std::string(".") + set;
    const std::filesystem::path dir =
        std::filesystem::path(SAGA_TEST_OUT_DIR) / (info ? Path_Safe(info->test_suite_name()) : "") / leaf;
    // Emptied once per process: a test that shoots several pictures keeps them all.
    static std::filesystem::path made;
    // Only the latest path is remembered, so going back to an earlier one empties it again.
    if (made != dir) {
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        made = dir;
    }
    return dir;
}

}  // namespace test_support
