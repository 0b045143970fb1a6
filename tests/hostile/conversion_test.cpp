// Floating-point values far out of range reaching an int (undefined behaviour, which the dev
// build's float-cast-overflow check turns into a failure): huge quads, particle files with
// huge counts, an infinite finger move, and script or option values that would never end.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "common/Face_Canvas.h"
#include "engine/backend/headless/harness.h"
#include "engine/backend/headless/options.h"
#include "engine/backend/headless/script.h"
#include "engine/core/director.h"
#include "engine/fx/particle_config.h"
#include "engine/render/framebuffer.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"

using namespace engine;

namespace {

// Each test feeds one part of the engine a number that no int can hold, or a time that would run
// on for ages, and judges the outcome from outside: pixels counted in a 32 x 32 target, the text
// of a parse error, or the result of an erase. The cases sit in tables, and a failing row prints
// its own label or input. Limits are tested from both sides, so the largest accepted value stands
// next to one just past it.
constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

struct QuadCase {
    const char* what;
    Affine world;
    int expected_covered;  // pixels of the 32 x 32 target
};

TEST(HostileConversion, HugeOrNonFiniteQuadsClipInsteadOfOverflowing) {
    // An Affine lists its two scale and shear columns first and the translation last. The first
    // row thus spans -5e14 to 5e14 on both axes and fills the target; the one-axis row is 1e20
    // wide but keeps the quad's height of 4, hence 32 * 4 = 128 pixels.
    const QuadCase cases[] = {
        {"scaled by 1e15 around the target", {1e15f, 0, 0, 1e15f, -5e14f, -5e14f}, 32 * 32},
        // Its area does not fit a float: a transform that cannot be inverted draws nothing.
        {"scaled by 1e30", Affine::scaling(1e30f, 1e30f), 0},
        {"moved 1e38 away", Affine::translation(1e38f, 1e38f), 0},
        {"moved 1e38 the other way", Affine::translation(-1e38f, -1e38f), 0},
        {"scaled by 1e20 on one axis", Affine::scaling(1e20f, 1), 32 * 4},
        {"scaled by infinity", Affine::scaling(kInf, kInf), 0},
        {"moved to infinity", Affine::translation(kInf, 0), 0},
        {"NaN", {kNaN, 0, 0, 1, 0, 0}, 0},
    };
    // A solid opaque texture makes counting exact: a covered pixel holds this very colour,
    // whichever texel was sampled, and an untouched one is still 0.
    const auto tex = std::make_shared<Texture>("solid", Framebuffer(4, 4, pack_rgba(255, 0, 0, 255)));
    for (const QuadCase& c : cases) {
        Framebuffer fb(32, 32, 0);
        Renderer r(fb);
        r.draw_textured_quad(*tex, c.world, Size(1, 4), Color3B::white(), 255);
        int covered = 0;
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) covered += fb.at(x, y) == pack_rgba(255, 0, 0, 255);
        EXPECT_EQ(covered, c.expected_covered) << c.what;
        // The quad count matters only when pixels were hit. A case that covers nothing may be
        // dropped early or clipped away, and either is fine.
        EXPECT_TRUE(covered == 0 || r.quads_drawn() == 1) << c.what;
    }
}

TEST(HostileConversion, HugeRectanglesAndClipsStayWithinTheTarget) {
    // Each Rect is x, y, width, height. The first row ends at -1e30 + 2e30 = 1e30 and so surrounds
    // the target; the third has infinite width but 16 rows, which gives 32 * 16 = 512 pixels.
    const std::pair<Rect, int> rects[] = {
        {Rect(-1e30f, -1e30f, 2e30f, 2e30f), 32 * 32},
        {Rect(-kInf, -kInf, kInf, kInf), 0},  // -inf + inf: no width at all
        {Rect(0, 0, kInf, 16), 32 * 16},
        {Rect(kNaN, 0, 8, 8), 0},
        {Rect(1e38f, 0, 8, 8), 0},
    };
    for (const auto& [rect, expected] : rects) {
        Framebuffer fb(32, 32, 0);
        Renderer r(fb);
        // The clip is out of int range too, reaching from -1e35 to 9e35. It holds the whole
        // target, so it must not lower any of the expected counts.
        r.push_clip(Rect(-1e35f, -1e35f, 1e36f, 1e36f));
        r.fill_rect(rect, {0, 0, 255, 255});
        r.pop_clip();
        int covered = 0;
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) covered += fb.at(x, y) != 0;
        EXPECT_EQ(covered, expected) << rect.min_x() << "," << rect.min_y() << " " << rect.size.width;
    }
}

// Wraps the keys under test in a plist that already has a lifespan, so a refusal can only come
// from those keys.
std::string plist(const std::string& keys) {
    return "<plist><dict><key>particleLifespan</key><real>1</real>" + keys + "</dict></plist>";
}

TEST(HostileConversion, ParticleNumbersOutOfRangeAreRefusedOrIgnored) {
    // Two kinds of refusal are kept apart. 1e30 and 3e9 fit a float and fail the count's own range
    // check, although 3e9 is above the int maximum of 2147483647; 1e300 and 1e39 exceed the float
    // maximum of about 3.4e38 and fail as numbers, whichever key holds them.
    struct Case {
        const char* keys;
        const char* error;  // "" when the file is accepted
    } cases[] = {
        {"<key>maxParticles</key><real>1e30</real>", "maxParticles must be 1..100000"},
        {"<key>maxParticles</key><real>-1e30</real>", "maxParticles must be 1..100000"},
        {"<key>maxParticles</key><real>3e9</real>", "maxParticles must be 1..100000"},
        {"<key>maxParticles</key><real>1e300</real>", "out of range"},
        {"<key>maxParticles</key><real>10</real><key>angle</key><real>1e39</real>", "out of range"},
        {"<key>maxParticles</key><real>10</real><key>positionType</key><real>1e30</real>", ""},
        {"<key>maxParticles</key><real>10</real><key>blendFuncSource</key><integer>-1e20</integer>", ""},
    };
    for (const Case& c : cases) {
        ParticleConfig config;
        std::string why;
        const bool ok = parse_particle_plist(plist(c.keys), config, why);
        EXPECT_EQ(ok, !*c.error) << c.keys << ": " << why;
        if (*c.error) {
            EXPECT_NE(why.find(c.error), std::string::npos) << c.keys << ": " << why;
        }
    }
    // The accepted rows once more, this time for the values that end up in the config. The ASSERTs
    // stop the test here, since the fields mean nothing after a failed parse.
    ParticleConfig config;
    std::string why;
    ASSERT_TRUE(parse_particle_plist(
        plist("<key>maxParticles</key><real>10</real><key>positionType</key><real>1e30</real>"
              "<key>blendFuncSource</key><integer>-1e20</integer>"),
        config, why));
    EXPECT_EQ(config.positioning, ParticlePositioning::free) << "an unknown positioning is the default";
    EXPECT_EQ(config.blend.src, BlendFactor::one) << "an unknown factor is the default";
    // A known value shows that positionType is really read, so the free positioning above comes
    // from the fallback and not from a key that is skipped.
    ASSERT_TRUE(parse_particle_plist(plist("<key>maxParticles</key><real>10</real><key>positionType</key>"
                                           "<real>2</real>"),
                                     config, why));
    EXPECT_EQ(config.positioning, ParticlePositioning::grouped);
}

TEST(HostileConversion, AnInfiniteFingerMoveErasesNothing) {
    Harness h;
    Scene* scene = Scene::create();
    Layer* layer = Layer::create();
    scene->add_child(layer);
    // The scene runs and has ticked before the face is made on its layer.
    director().run_with_scene(scene);
    h.tick();
    Face_Canvas face = Face_Canvas::Create(layer, 2, "LMV_Dummy.png", 3.0f);
    EXPECT_FALSE(face.Erase_Line({kInf, 100}, {100, 100}));
    EXPECT_FALSE(face.Erase_Line({kNaN, 100}, {100, 100}));
    // Both ends are infinite with opposite signs, so neither the start, the end nor the difference
    // between them is finite.
    EXPECT_FALSE(face.Erase_Line({-kInf, kInf}, {kInf, -kInf}));
    // 1e18 is far beyond an int, yet even its square, 1e36, still fits a float, so a length can be
    // worked out for this line.
    EXPECT_TRUE(face.Erase_Line({1e18f, 100}, {100, 100})) << "far but finite is still a line";
    // Takes the scene down while the harness is still alive; h is destroyed only at the end of the
    // test.
    director().reset();
}

TEST(HostileConversion, ScriptDurationsThatWouldNeverEndAreRefused) {
    // The limit is 3600 seconds and inclusive, for waits and drags alike: 3600 passes and 3600.5
    // does not. 1e9 is an ordinary finite number and is refused all the same.
    const std::pair<const char*, bool> lines[] = {
        {"wait 1e308", false}, {"wait 3600.5", false}, {"drag 1 2 3 4 1e308", false}, {"drag 1 2 3 4 1e9", false},
        {"wait inf", false},   {"wait 3600", true},    {"drag 1 2 3 4 3600", true},
    };
    for (const auto& [line, ok] : lines) {
        std::vector<ScriptCommand> cmds;
        auto err = parse_script(std::string(line) + "\n", "s.script", cmds);
        EXPECT_EQ(!err, ok) << line;
        if (err) {
            // rfind with start 0 matches only at the beginning, so the message must open with the
            // script's name and the number of its one line.
            EXPECT_EQ(err->rfind("s.script:1: ", 0), 0u) << *err;
        }
    }
}

TEST(HostileConversion, RunLengthsThatWouldNeverEndAreRefused) {
    // A run may last up to 86400 seconds, that number included, and 0 is a valid length. The words
    // for infinity and NaN are covered because number parsers such as strtod accept them.
    const std::pair<const char*, bool> values[] = {
        {"inf", false}, {"-inf", false}, {"nan", false}, {"1e308", false}, {"86401", false},
        {"86400", true}, {"0", true},
    };
    for (const auto& [value, ok] : values) {
        // The count passed below must match these four entries. The cast is needed because
        // parse_options takes the writable char** of main.
        const char* argv[] = {"shaadi-saga", "--headless", "--seconds", value};
        RunOptions o;
        auto err = parse_options(4, const_cast<char**>(argv), o);
        EXPECT_EQ(!err, ok) << value;
        if (err) {
            EXPECT_NE(err->find("--seconds"), std::string::npos) << *err;
        }
    }
}

}  // namespace
