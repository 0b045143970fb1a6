// The generator's record of what it made: a row is kept only while its file is there and its
// key (row, drawing, scale, generator) is the one it was made from.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/render/manifest.h"
#include "tools/assetgen/output_cache.h"

namespace fs = std::filesystem;

namespace {

// Wipes what an earlier run left, since an old record would break the check that nothing is
// recorded yet.
fs::path fresh_dir(const std::string& name) {
    const fs::path dir = fs::path(SAGA_TEST_OUT_DIR) / "output_cache" / name;
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

void touch(const fs::path& p) { std::ofstream(p) << "x"; }

TEST(OutputCache, KeepsARowOnlyWhileItsFileAndKeyAreUnchanged) {
    const fs::path dir = fresh_dir("rows");
    touch(dir / "A.png");
    touch(dir / "B.png");
    {
        // This first cache ends with its block, so the second one can know only what save() put on
        // disk.
        assetgen::OutputCache c(dir);
        EXPECT_FALSE(c.fresh("A.png", "k1")) << "nothing is recorded yet";
        c.made("A.png", "k1");
        c.made("B.png", "k2");
        // This file is not created. Its key will match later, so the missing file is the one
        // reason for fresh() to refuse it.
        c.made("Gone.png", "k3");
        ASSERT_TRUE(c.save());
    }
    assetgen::OutputCache again(dir);
    EXPECT_TRUE(again.fresh("A.png", "k1"));
    EXPECT_FALSE(again.fresh("A.png", "k9")) << "a changed input";
    EXPECT_TRUE(again.fresh("B.png", "k2"));
    EXPECT_FALSE(again.fresh("Gone.png", "k3")) << "its file is missing";
    EXPECT_FALSE(again.fresh("C.png", "k1")) << "another file";
}

TEST(OutputCache, RowKeysTellEveryInputApart) {
    engine::ManifestEntry e;
    e.name = "X.png";
    e.kind = "image";
    e.width = 10;
    e.height = 20;
    e.shape = "spa/soap";
    const std::string base = assetgen::row_key(e, "<svg/>", 1, false, "gen");
    EXPECT_EQ(base, assetgen::row_key(e, "<svg/>", 1, false, "gen")) << "stable";
    // Each copy changes one field, and each key below differs from the base in a single input,
    // down to the one space in "<svg />". An input left out of the key would let an outdated file
    // pass as fresh.
    engine::ManifestEntry wider = e, tinted = e, extra = e;
    wider.width = 11;
    tinted.colour.g = 7;
    extra.extras["title"] = "Bridal_Spa";
    for (const std::string& other :
         {assetgen::row_key(wider, "<svg/>", 1, false, "gen"), assetgen::row_key(tinted, "<svg/>", 1, false, "gen"),
          assetgen::row_key(extra, "<svg/>", 1, false, "gen"), assetgen::row_key(e, "<svg />", 1, false, "gen"),
          assetgen::row_key(e, "<svg/>", 2, false, "gen"), assetgen::row_key(e, "<svg/>", 1, true, "gen"),
          assetgen::row_key(e, "<svg/>", 1, false, "gen2")})
        EXPECT_NE(other, base);
}

TEST(OutputCache, TheGeneratorIsKnownByItsSources) {
    const fs::path dir = fresh_dir("sources");
    // The unnamed stream closes at the end of the statement, so the text is written out before
    // generator_identity reads it.
    std::ofstream(dir / "a.cpp") << "int a;";
    std::ofstream(dir / "list.txt") << (dir / "a.cpp").string() << "\n";
    const std::string first = assetgen::generator_identity((dir / "list.txt").string());
    EXPECT_FALSE(first.empty());
    EXPECT_EQ(first, assetgen::generator_identity((dir / "list.txt").string()));
    // The new text is as long as the old one, so comparing sizes alone would not notice the
    // change.
    std::ofstream(dir / "a.cpp") << "int b;";
    EXPECT_NE(first, assetgen::generator_identity((dir / "list.txt").string())) << "a changed source";
    std::ofstream(dir / "list.txt") << (dir / "missing.cpp").string() << "\n";
    EXPECT_EQ(assetgen::generator_identity((dir / "list.txt").string()), "") << "an unreadable source: unknown";
}

}  // namespace
