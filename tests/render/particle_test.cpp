// Particle systems: description files, emission over time, stop/reset, repeatability, bad files.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "engine/fx/particle_system.h"
#include "render_fixture.h"

using namespace engine;

namespace {

// Runs particle systems in a live scene, so that emission, ageing and stopping come from the
// director's own ticks. SetUp puts an empty scene in place, add() hangs a system in it and run()
// moves time on. A system that is not in scene_ gets no ticks from run().
class ParticleTest : public render_test::RenderTest {
protected:
    Scene* scene_ = nullptr;
    void SetUp() override {
        // The base set-up comes first because it resets the director, and a scene started before
        // that would be lost. It also fixes the random seed.
        RenderTest::SetUp();
        scene_ = Scene::create();
        director().run_with_scene(scene_);
    }
    void run(float seconds) {
        // Whole frames, rounded to the nearest: 0.25 s gives int(15.5) = 15 ticks. Without the
        // half, a product just under a whole number would lose a frame.
        for (int i = 0, n = int(seconds * 60 + 0.5f); i < n; ++i) director().tick(1.0f / 60);
    }
    ParticleSystem* add(const std::string& file) {
        ParticleSystem* ps = ParticleSystem::create(file);
        ps->set_position(100, 100);
        scene_->add_child(ps);
        return ps;
    }
};

TEST_F(ParticleTest, DescriptionFileIsReadWithItsBlendAndTexture) {
    ParticleSystem* ps = add("Test_Burst.plist");
    ASSERT_FALSE(ps->is_empty_system());
    const ParticleConfig& c = ps->config();
    EXPECT_EQ(c.max_particles, 30);
    EXPECT_FLOAT_EQ(c.life, 0.6f);
    EXPECT_EQ(c.mode, EmitterMode::gravity);
    EXPECT_EQ(ps->blend_func(), BlendFunc::additive());
    EXPECT_EQ(ps->texture()->name(), "Particle_Dot.png");
    // The rate is derived, not read from the file: 30 particles / 0.6 s of life = 50 a second.
    EXPECT_FLOAT_EQ(c.emission_rate(), 50.0f);
    EXPECT_TRUE(log_lines_with("particle").empty());
}

TEST_F(ParticleTest, EmitsAtItsRateStopsAfterItsDurationAndDrains) {
    ParticleSystem* ps = add("Test_Burst.plist");  // 50 a second for 0.3 s, life 0.6 +- 0.2
    EXPECT_TRUE(ps->is_active());
    run(0.2f);
    // 12 ticks at 50 a second make 10 births; the tolerance of one covers a fraction of a particle
    // carried between frames.
    EXPECT_NEAR(double(ps->particle_count()), 10.0, 1.0);
    // Now at 0.4 s, past the 0.3 s of emission: about 50 * 0.3 = 15 were born, and the shortest
    // life is 0.4 s, so few can have died yet.
    run(0.2f);
    EXPECT_FALSE(ps->is_active());
    const std::size_t peak = ps->particle_count();
    EXPECT_GE(peak, 10u);
    EXPECT_LE(peak, 16u);
    // The last births, near 0.3 s, live 0.8 s at most and are gone by 1.1 s; the clock now stands
    // at 1.4 s.
    run(1.0f);
    EXPECT_EQ(ps->particle_count(), 0u);
}

TEST_F(ParticleTest, StopKeepsLiveParticlesAndResetStartsAfresh) {
    ParticleConfig c;
    c.max_particles = 100;
    c.life = 1;
    c.speed = 10;
    ParticleSystem* ps = ParticleSystem::create(c);
    scene_->add_child(ps);
    // 100 particles over a life of 1 s is 100 a second, so about 50 are alive here.
    run(0.5f);
    const std::size_t before = ps->particle_count();
    EXPECT_GT(before, 40u);
    ps->stop_system();
    EXPECT_FALSE(ps->is_active());
    // At 1.1 s in all, the particles of the first tenth of a second have outlived their one
    // second, while later ones remain.
    run(0.6f);
    EXPECT_LT(ps->particle_count(), before) << "no new births, and the oldest die";
    ps->reset_system();
    EXPECT_TRUE(ps->is_active());
    // Checked before any tick: the reset itself discards the survivors.
    EXPECT_EQ(ps->particle_count(), 0u);
    run(0.1f);
    EXPECT_GT(ps->particle_count(), 0u);
}

TEST_F(ParticleTest, RadiusModeKeepsParticlesWithinTheirRadius) {
    ParticleConfig c;
    c.max_particles = 50;
    c.life = 1;
    c.mode = EmitterMode::radius;
    c.max_radius = 40;
    c.min_radius = 10;
    c.rotate_per_second = 90;
    c.angle_var = 180;
    ParticleSystem* ps = ParticleSystem::create(c);
    ps->set_position(64, 64);
    scene_->add_child(ps);
    // Just short of the one-second life, so particles of nearly every age are on show.
    run(0.9f);
    // With no particles the pixel loop below would pass without testing anything.
    ASSERT_GT(ps->particle_count(), 0u);
    // Drawn, every particle lies within 40 points (plus its size) of the emitter.
    Framebuffer fb(128, 128, 0);
    Renderer r(fb);
    ps->visit(r, Affine::identity(), 255);
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x) {
            // The buffer was cleared to 0, so any other value was drawn by the system.
            if (!fb.at(x, y)) continue;
            // Measures from pixel centres and turns top-down rows into y-up: row 0 is y 127.5, row
            // 127 is y 0.5. The 9 allows for the particle's own size.
            EXPECT_LE(Vec2(x + 0.5f, 127.5f - y).distance({64, 64}), 40 + 9) << x << "," << y;
        }
}

TEST_F(ParticleTest, SameSeedSameFrames) {
    auto frame = [&] {
        director().reset();
        // Seeded anew in each run, before anything is created, so both runs draw the same random
        // sequence.
        engine::random().seed(99);
        scene_ = Scene::create();
        director().run_with_scene(scene_);
        add("Star_Tool_Particle.plist");
        run(0.25f);
        Framebuffer fb(200, 200, pack_rgba(0, 0, 0, 255));
        Renderer r(fb);
        scene_->visit(r, Affine::identity(), 255);
        return fb;
    };
    Framebuffer a = frame(), b = frame();
    // Must hold before memcmp, which reads a's byte count from both buffers.
    ASSERT_EQ(a.size_bytes(), b.size_bytes());
    EXPECT_EQ(std::memcmp(a.data(), b.data(), a.size_bytes()), 0);
    bool any = false;
    // Two blank frames would also compare equal, so at least one pixel must differ from the
    // background.
    for (int i = 0; i < 200 * 200; ++i) any |= a.data()[i] != pack_rgba(0, 0, 0, 255);
    EXPECT_TRUE(any) << "the burst draws something";
}

struct BadFileCase {
    const char* file;
    const char* log_start;
};

TEST_F(ParticleTest, BadFilesLogAndGiveAnEmptySystem) {
    const BadFileCase cases[] = {
        {"Malformed.plist", "particle file unreadable: Malformed.plist ("},
        {"No_Such_Particle.plist", "particle file not found: No_Such_Particle.plist"},
        {"Test_Tile.png", "particle file unreadable: Test_Tile.png ("},
    };
    for (const BadFileCase& c : cases) {
        // Drops the earlier cases' lines, so the count below belongs to this file alone.
        trace().clear();
        ParticleSystem* ps = add(c.file);
        ASSERT_NE(ps, nullptr);
        EXPECT_TRUE(ps->is_empty_system());
        EXPECT_FALSE(ps->is_active());
        // A reset must not bring an empty system to life, even with ticks after it.
        ps->reset_system();
        run(0.1f);
        EXPECT_EQ(ps->particle_count(), 0u);
        Framebuffer fb(8, 8);
        Renderer r(fb);
        ps->visit(r, Affine::identity(), 255);
        auto lines = log_lines_with(c.file);
        // One line for the whole sequence of load, reset, ticks and draw: the failure is not
        // logged again each frame.
        ASSERT_EQ(lines.size(), 1u) << c.file;
        // rfind from position 0 can match only at the start, so this is a prefix test; the reason
        // after the bracket is left open.
        EXPECT_EQ(lines[0].rfind(c.log_start, 0), 0u) << lines[0];
    }
}

TEST(ParticleConfig, ParsesTypesAndRejectsNonsense) {
    const char* good =
        "<plist><dict><key>maxParticles</key><integer>12</integer><key>duration</key><real>-1</real>"
        "<key>emitterType</key><integer>1</integer><key>blendFuncSource</key><integer>1</integer>"
        "<key>blendFuncDestination</key><integer>771</integer><key>textureFileName</key><string>x.png</string>"
        "<key>startColorRed</key><real>0.5</real><key>particleLifespan</key><real>2</real></dict></plist>";
    ParticleConfig c;
    std::string why;
    ASSERT_TRUE(parse_particle_plist(good, c, why)) << why;
    EXPECT_EQ(c.max_particles, 12);
    EXPECT_EQ(c.duration, -1);
    EXPECT_EQ(c.mode, EmitterMode::radius);
    EXPECT_EQ(c.blend, BlendFunc::normal());
    EXPECT_EQ(c.texture, "x.png");
    EXPECT_FLOAT_EQ(c.start_colour.r, 0.5f);
    // 12 particles / 2 s of life.
    EXPECT_FLOAT_EQ(c.emission_rate(), 6.0f);

    // In turn: no text, an unclosed element, a root that is not a dict, no maxParticles, a
    // negative maximum, and a zero life, which would give no finite rate.
    const char* bad[] = {"", "<plist>", "<plist><array/></plist>", "<plist><dict><key>speed</key><real>1</real></dict></plist>",
                         "<plist><dict><key>maxParticles</key><real>-3</real></dict></plist>",
                         "<plist><dict><key>maxParticles</key><real>5</real><key>particleLifespan</key><real>0</real></dict></plist>"};
    for (const char* xml : bad) {
        why.clear();
        EXPECT_FALSE(parse_particle_plist(xml, c, why)) << xml;
        EXPECT_FALSE(why.empty()) << xml;
    }
}

}  // namespace

// Values that pass every check of the description yet would refill a huge system every frame
// (lives far shorter than a frame): a frame's births stay bounded.
TEST_F(ParticleTest, AFrameBirthsABoundedNumberWhateverTheValues) {
    ParticleConfig c;
    c.max_particles = 100000;
    // Asks for 100000 / 1e-30 = 1e35 births a second, still finite as a float.
    c.life = 1e-30f;
    c.duration = -1;
    ParticleSystem* ps = ParticleSystem::create(c);
    scene_->add_child(ps);
    run(0.5f);
    // Half a second is 30 ticks, each allowed one full quota.
    EXPECT_LE(ps->particles_born(), std::uint64_t(30) * ParticleSystem::kMaxBirthsPerUpdate);
    EXPECT_GT(ps->particles_born(), 0u);
}

// A description file far larger than any description is refused by its size, unread.
TEST_F(ParticleTest, AHugeDescriptionFileIsRefusedUnread) {
    const std::string dir = ::testing::TempDir() + "saga-huge-particle";
    std::filesystem::create_directories(dir);
    const std::string path = dir + "/Huge.plist";
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // file is resized.
    std::ofstream(path) << "<plist><dict>";
    // Extends the file to 512 MiB; the added part reads as zeros.
    ASSERT_EQ(::truncate(path.c_str(), off_t(512) << 20), 0);
    resources().add_search_dir_front(dir);
    ParticleSystem* ps = add("Huge.plist");
    EXPECT_TRUE(ps->is_empty_system());
    auto lines = log_lines_with("Huge.plist");
    ASSERT_EQ(lines.size(), 1u);
    // Matches only the wording between the two sizes, so the limit can change without breaking the
    // test.
    EXPECT_NE(lines[0].find("bytes, more than the"), std::string::npos) << lines[0];
    std::filesystem::remove_all(dir);
}
