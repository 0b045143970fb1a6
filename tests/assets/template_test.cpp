// The drawing templates: parameters, defaults, filters and parts, and the mistakes an artist
// can make reported with where they are.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/support/own_dir.h"
#include "tools/assetgen/sound.h"
#include "tools/assetgen/svg_template.h"

namespace {

namespace fs = std::filesystem;
using assetgen::expand_template;
using assetgen::Params;
using assetgen::TemplateError;

class Template : public ::testing::Test {
protected:
    void SetUp() override {
        dir = test_support::Own_Dir();
        // put() opens files without making folders, so parts must exist before the first of them
        // is written.
        fs::create_directories(dir / "parts");
        put("parts/dot", "<circle r=\"{{r=4}}\" fill=\"{{c}}\"/>");
        // A whole document, with an XML declaration and an svg root. Used as a part, it must give
        // just what is inside the root.
        put("parts/doc", "<?xml version=\"1.0\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 9 9\"><rect id=\"{{id}}\"/></svg>\n");
        put("parts/kind_0", "zero");
        put("parts/kind_1", "one");
        // Includes itself, so expansion would not end without a depth limit.
        put("parts/loop", "{{> parts/loop}}");
        // No case passes q, so the error arises inside the part and must name the part's file
        // instead of t.svg.
        put("parts/needs", "<g>{{q}}</g>");
    }
    void put(const std::string& name, const std::string& text) { std::ofstream(dir / (name + ".svg")) << text; }
    std::string run(const std::string& text, const Params& p = {}) { return expand_template(text, p, dir.string(), "t.svg"); }
    fs::path dir;
};

TEST_F(Template, ExpandsParametersDefaultsFiltersAndParts) {
    // The values reach the edges of the filters. With i=7 and three choices, 7 mod 3 = 1 picks b,
    // while -1 wraps round to the last, c. For w=100, mul and then add give 100 * 0.5 - 10 = 40.
    // Shading 0x80 by 0.5 goes halfway to white, 0xc0, and by -0.5 halfway to black, 0x40. A given
    // parameter wins over a default, so w=5 still yields 100.
    const Params p = {{"i", "7"}, {"c", "#808080"}, {"w", "100"}, {"title", "Bridal_Spa"}, {"neg", "-1"}};
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"x={{w}}", "x=100"},
        {"{{missing=12}}", "12"},
        {"{{w=5}}", "100"},
        {"{{i|pick:a,b,c}}", "b"},
        {"{{neg|pick:a,b,c}}", "c"},
        {"{{i|mod:4}}", "3"},
        {"{{w|mul:0.5|add:-10}}", "40"},
        {"{{c|shade:0.5}}", "#c0c0c0"},
        {"{{c|shade:-0.5}}", "#404040"},
        {"{{title|words|upper}}", "BRIDAL SPA"},
        {"{{> parts/dot}}", "<circle r=\"4\" fill=\"#808080\"/>"},
        {"{{> parts/dot r=9 c=#fff}}", "<circle r=\"9\" fill=\"#fff\"/>"},
        {"{{> parts/kind_{{i|mod:2}}}}", "one"},
        {"<g>{{> parts/doc id=a}}</g>", "<g><rect id=\"a\"/></g>"},
        {"{{> parts/dot r={{w|mul:0.1}}}}", "<circle r=\"10\" fill=\"#808080\"/>"},
        {"no tokens { } }}", "no tokens { } }}"},
    };
    for (auto& c : cases) EXPECT_EQ(run(c.in, p), c.out) << c.in;
}

TEST_F(Template, MistakesAreReportedWithTheirPlace) {
    const struct {
        const char* in;
        const char* says;
    } cases[] = {
        {"{{nothing}}", "no value for parameter 'nothing'"},
        {"{{w|sparkle}}", "unknown filter 'sparkle'"},
        {"{{w|mul:x}}", "mul needs a number"},
        {"{{w|mod:0}}", "mod needs a positive number"},
        {"{{c|shade:0.2}}", "shade needs a #rrggbb colour"},
        {"open {{w", "'{{' without its '}}'"},
        {"{{> parts/none}}", "no drawing 'parts/none'"},
        {"{{> ../etc/passwd}}", "bad part path"},
        {"{{> parts/dot r}}", "is not key=value"},
        {"{{> parts/loop}}", "nest too deep"},
        {"{{> parts/needs}}", "parts/needs.svg: no value for parameter 'q'"},
    };
    for (auto& c : cases) {
        try {
            // The colour blue is valid in SVG but is not in #rrggbb form, which makes the shade
            // case fail.
            run(c.in, {{"w", "5"}, {"c", "blue"}});
            ADD_FAILURE() << "no error for " << c.in;
        } catch (const TemplateError& e) {
            const std::string what = e.what();
            EXPECT_NE(what.find(c.says), std::string::npos) << c.in << " -> " << what;
            // rfind from position 0 tests a prefix: the message must start with a file, either the
            // top text's or the part's.
            EXPECT_TRUE(what.rfind("t.svg", 0) == 0 || what.rfind("parts/", 0) == 0) << "names the file: " << what;
        }
    }
}

TEST(SoundRecipes, RowsThatNameNoRecipeGetOneThatFitsTheirName) {
    const struct {
        const char* name;
        const char* extras;
        const char* recipe;
    } cases[] = {
        {"Tap_Sound.mp3", "", "click"},
        {"Haldi_Mix.mp3", "", "cream"},
        {"Camera_Click.mp3", "", "shutter"},
        {"Dryer_Hum.mp3", "", "hum"},
        {"Puja_Bell.mp3", "", "bell"},
        {"Appriciation_Great.mp3", "", "say"},
        {"Mystery.mp3", "", "chime"},
        {"Tap_Sound.mp3", "sfx=pop", "pop"},
    };
    for (auto& c : cases) {
        engine::ManifestEntry e;
        e.name = c.name;
        e.kind = "sound";
        // Skips the four characters of sfx=, so sfx=pop stores pop. That row shows that a named
        // recipe wins, as the same file name alone gives click.
        if (*c.extras) e.extras["sfx"] = std::string(c.extras).substr(4);
        EXPECT_EQ(assetgen::sound_recipe(e), c.recipe) << c.name;
    }
}

}  // namespace
