/*
 * Simulates and draws a particle emitter from a ParticleConfig. The create() functions make the
 * node and pass it a description through configure(), which resets the particles, clock and birth
 * counter. Each frame update() emits new particles while the emitter is active, then ages, moves
 * or drops the living ones; draw() turns the survivors into one textured quad each. Stopping only
 * ends emission, so particles already born live out their time.
 */
#include "engine/fx/particle_system.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <unordered_map>
#include <cmath>

#include "engine/render/renderer.h"
#include "engine/system/log.h"
#include "engine/system/random.h"
#include "engine/system/resources.h"

namespace engine {
namespace {

// A zero variance draws no random number, so the number of draws per birth depends on the
// description, and adding or removing a call shifts the draws that follow.
float vary(float base, float var) { return var == 0 ? base : base + var * random().minus1_1(); }

Color4F clamp01(Color4F c) {
    return {std::clamp(c.r, 0.0f, 1.0f), std::clamp(c.g, 0.0f, 1.0f), std::clamp(c.b, 0.0f, 1.0f),
            std::clamp(c.a, 0.0f, 1.0f)};
}

// A soft round dot for descriptions that name no texture.
TexturePtr default_particle_texture() {
    // Built on first use and then shared by each emitter that names no texture.
    static TexturePtr t = [] {
        const int n = 16;
        Framebuffer fb(n, n);
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                // Distance is measured from pixel centres in units of the radius. Pixel (7, 7)
                // lies at (-0.0625, -0.0625), which gives alpha 0.91 and a byte of 232; the corner
                // lies beyond 1 and is clamped to 0.
                float dx = (x + 0.5f - n / 2.0f) / (n / 2.0f), dy = (y + 0.5f - n / 2.0f) / (n / 2.0f);
                float a = std::clamp(1.0f - std::sqrt(dx * dx + dy * dy), 0.0f, 1.0f);
                fb.at(x, y) = premultiply(255, 255, 255, std::uint8_t(a * 255));
            }
        return std::make_shared<Texture>("particle:dot", std::move(fb));
    }();
    return t;
}

// Scenes start the same bursts again and again (five star bursts a tap): a description is
// read and parsed once per file, and again only when the file itself changes.
const ParticleConfig* cached_config(const std::string& name, const std::string& path) {
    // Size and write time together are the stamp that tells whether the file has changed.
    struct Entry {
        std::uintmax_t size;
        std::filesystem::file_time_type written;
        bool ok;
        ParticleConfig config;
    };
    static std::unordered_map<std::string, Entry> cache;
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    const auto written = ec ? std::filesystem::file_time_type{} : std::filesystem::last_write_time(path, ec);
    // Catches a failure of either file query, since both report through ec.
    if (ec) return nullptr;
    auto it = cache.find(path);
    if (it == cache.end() || it->second.size != size || it->second.written != written) {
        Entry e{size, written, false, {}};
        std::string why;
        const std::optional<std::string> xml = resources().read(name, ParticleSystem::kMaxParticleFileBytes, &why);
        e.ok = xml && parse_particle_plist(*xml, e.config, why);
        if (!e.ok) {
            report("particle file unreadable: %s (%s)", name.c_str(), why.empty() ? "cannot read" : why.c_str());
            // A failed read is cached too, as a default description, so a bad file is reported
            // once and not tried again until its stamp changes.
            e.config = ParticleConfig{};
        }
        it = cache.insert_or_assign(path, std::move(e)).first;
    }
    // The pointer leads into the cache, and a later reload of the same path overwrites what it
    // points to, so callers should copy the description at once, as create() does.
    return &it->second.config;
}

}  // namespace

ParticleSystem* ParticleSystem::create(const std::string& file) {
    ParticleSystem* ps = make<ParticleSystem>();
    ps->file_ = file;
    const std::optional<std::string> path = resources().find(file);
    const ParticleConfig* c = path ? cached_config(file, *path) : nullptr;
    if (!path) report("particle file not found: %s", file.c_str());
    // A missing or unreadable file still yields a node: the default description has max_particles
    // 0, so it never emits or draws.
    ps->configure(c ? *c : ParticleConfig{});
    return ps;
}


ParticleSystem* ParticleSystem::create(const ParticleConfig& config) {
    ParticleSystem* ps = make<ParticleSystem>();
    ps->configure(config);
    return ps;
}

bool ParticleSystem::init() {
    schedule_update();
    return true;
}

void ParticleSystem::configure(const ParticleConfig& c) {
    config_ = c;
    particles_.clear();
    // Room for the full set is taken now; update() emits only below max_particles, so births do
    // not reallocate. The max() keeps a negative count from becoming a huge size.
    particles_.reserve(std::size_t(std::max(0, c.max_particles)));
    // Our textures are premultiplied: straight-alpha "over" becomes premultiplied over.
    blend_ = c.blend == BlendFunc::alpha() ? BlendFunc::normal() : c.blend;
    if (c.max_particles > 0) texture_ = c.texture.empty() ? default_particle_texture() : textures().get(c.texture);
    active_ = c.max_particles > 0;
    elapsed_ = 0;
    emit_counter_ = 0;
}

void ParticleSystem::reset_system() {
    particles_.clear();
    active_ = !is_empty_system();
    elapsed_ = 0;
    emit_counter_ = 0;
}

void ParticleSystem::start() {
    // Unlike reset_system(), this keeps the living particles and the birth counter.
    active_ = !is_empty_system();
    // stop_system() leaves the clock at the full duration, so without this rewind a timed emitter
    // would stop again in its next update.
    elapsed_ = 0;
}

void ParticleSystem::stop_system() {
    active_ = false;
    elapsed_ = config_.duration;
    emit_counter_ = 0;
}

void ParticleSystem::emit(const Vec2& origin_world) {
    const ParticleConfig& c = config_;
    Particle p;
    p.life = std::max(0.0f, vary(c.life, c.life_var));
    // The rates below divide by life, so a particle with none is dropped here. update() still
    // counts it as a birth.
    if (p.life <= 0) return;
    // The two draws are taken one by one: as arguments of one call their order would be the
    // compiler's choice, and builds by different compilers would scatter particles differently.
    const float jitter_y = random().minus1_1();
    const float jitter_x = random().minus1_1();
    p.pos = c.source_position + Vec2(c.position_var.x * jitter_x, c.position_var.y * jitter_y);
    // The emitter's world origin at birth is kept so that free particles stay put when the node
    // moves on.
    p.born_at = origin_world;
    p.colour = clamp01({vary(c.start_colour.r, c.start_colour_var.r), vary(c.start_colour.g, c.start_colour_var.g),
                        vary(c.start_colour.b, c.start_colour_var.b), vary(c.start_colour.a, c.start_colour_var.a)});
    Color4F end = clamp01({vary(c.end_colour.r, c.end_colour_var.r), vary(c.end_colour.g, c.end_colour_var.g),
                           vary(c.end_colour.b, c.end_colour_var.b), vary(c.end_colour.a, c.end_colour_var.a)});
    // Changes are stored per second: alpha going from 1 to 0 over a life of 2 gives -0.5.
    p.delta_colour = {(end.r - p.colour.r) / p.life, (end.g - p.colour.g) / p.life, (end.b - p.colour.b) / p.life,
                      (end.a - p.colour.a) / p.life};
    p.size = std::max(0.0f, vary(c.start_size, c.start_size_var));
    float end_size = c.end_size < 0 ? p.size : std::max(0.0f, vary(c.end_size, c.end_size_var));
    p.delta_size = (end_size - p.size) / p.life;
    p.rotation = vary(c.rotation_start, c.rotation_start_var);
    p.delta_rotation = (vary(c.rotation_end, c.rotation_end_var) - p.rotation) / p.life;

    const float angle = deg_to_rad(vary(c.angle, c.angle_var));
    if (c.mode == EmitterMode::gravity) {
        const float speed = vary(c.speed, c.speed_var);
        p.dir = Vec2(cos_f(angle), sin_f(angle)) * speed;
        p.radial = vary(c.radial_accel, c.radial_accel_var);
        p.tangential = vary(c.tangential_accel, c.tangential_accel_var);
    } else {
        p.radius = vary(c.max_radius, c.max_radius_var);
        // The radius runs from the maximum to the minimum over the life: 100 to 20 in 2 seconds is
        // -40 a second.
        p.delta_radius = (vary(c.min_radius, c.min_radius_var) - p.radius) / p.life;
        p.angle = angle;
        // The stored rate is in radians per second, to match p.angle, which step() adds it to.
        p.degrees_per_second = deg_to_rad(vary(c.rotate_per_second, c.rotate_per_second_var));
        // Radius mode replaces the jittered position set above with a point on the circle, using
        // the same formula as step() so that the first move does not jump.
        p.pos = Vec2(-cos_f(p.angle) * p.radius, -sin_f(p.angle) * p.radius);
    }
    particles_.push_back(p);
}

void ParticleSystem::step(Particle& p, float dt) {
    if (config_.mode == EmitterMode::gravity) {
        Vec2 radial;
        float len = p.pos.length();
        // At the emitter's origin there is no outward direction and the division would blow up, so
        // radial stays at its default there.
        if (len > 1e-6f) radial = p.pos / len;
        const Vec2 tangential(-radial.y, radial.x);
        const Vec2 accel = radial * p.radial + tangential * p.tangential + config_.gravity;
        // Velocity changes first and the new velocity moves the particle; swapping the two lines
        // would alter every path.
        p.dir += accel * dt;
        p.pos += p.dir * dt;
    } else {
        p.angle += p.degrees_per_second * dt;
        p.radius += p.delta_radius * dt;
        p.pos = Vec2(-cos_f(p.angle) * p.radius, -sin_f(p.angle) * p.radius);
    }
    p.colour.r += p.delta_colour.r * dt;
    p.colour.g += p.delta_colour.g * dt;
    p.colour.b += p.delta_colour.b * dt;
    p.colour.a += p.delta_colour.a * dt;
    // Rounding could carry a shrinking particle slightly below zero.
    p.size = std::max(0.0f, p.size + p.delta_size * dt);
    p.rotation += p.delta_rotation * dt;
}

void ParticleSystem::update(float dt) {
    if (dt <= 0) return;
    // Living particles move every frame; an idle emitter changes nothing on screen.
    if (!particles_.empty() || active_) note_redraw();
    const Vec2 origin = node_to_world().apply(Vec2(0, 0));
    if (active_) {
        const float rate = config_.emission_rate();
        if (rate > 0) {
            // For 50 particles living 2 seconds the rate is 25 and the interval 0.04. A frame of
            // 0.1 then births 2, if the limits allow, and carries 0.02 over.
            const float every = 1.0f / rate;
            emit_counter_ += dt;
            // However short the lives, one frame births a bounded number: particles that die
            // before they are drawn cannot be allowed to cost a frame.
            for (int births = 0; births < kMaxBirthsPerUpdate &&
                                 particles_.size() < std::size_t(config_.max_particles) && emit_counter_ >= every;
                 ++births) {
                emit(origin);
                emit_counter_ -= every;
                ++born_;
            }
            // A full system does not bank births for later.
            emit_counter_ = std::min(emit_counter_, every);
        }
        elapsed_ += dt;
        // Tested after emission, so even a duration of 0 gets one update's births. A negative
        // duration never ends.
        if (config_.duration >= 0 && elapsed_ >= config_.duration) stop_system();
    }
    for (std::size_t i = 0; i < particles_.size();) {
        Particle& p = particles_[i];
        p.life -= dt;
        if (p.life > 0) {
            step(p, dt);
            ++i;
        } else {
            // The last particle fills the gap, which is cheap but changes the drawing order. The
            // index stays put so that the moved particle is aged in this frame too.
            p = particles_.back();
            particles_.pop_back();
        }
    }
    // This has to stay last: the parent may hold the only reference, so the node may be gone once
    // it is removed.
    if (auto_remove_ && !active_ && particles_.empty() && parent()) remove_from_parent();
}

void ParticleSystem::draw(Renderer& r, const Affine& world, std::uint8_t opacity) {
    if (!texture_ || particles_.empty()) return;
    // The node's scale and rotation without its translation. Free particles take their place from
    // born_at, so using the full transform would add the node's position a second time.
    const Affine linear{world.a, world.b, world.c, world.d, 0, 0};
    Quad q;
    q.image = &texture_->image();
    q.blend = blend_;
    for (const Particle& p : particles_) {
        if (p.size <= 0.01f) continue;
        const Vec2 at = config_.positioning == ParticlePositioning::free ? p.born_at + linear.apply_vector(p.pos)
                                                                         : world.apply(p.pos);
        const float rad = deg_to_rad(p.rotation), cs = cos_f(rad), sn = sin_f(rad);
        const Affine spin{cs, -sn, sn, cs, 0, 0};  // clockwise
        // Read from right to left: the quad is centred on the origin, spun, given the node's scale
        // and rotation, then moved into place. Without the half-size shift it would spin about its
        // corner.
        q.world = Affine::translation(at.x, at.y) * linear * spin * Affine::translation(-p.size / 2, -p.size / 2);
        q.size = {p.size, p.size};
        // Accumulated steps can leave a channel just outside 0..1, and the byte conversions below
        // need it inside.
        const Color4F c = clamp01(p.colour);
        q.tint = {std::uint8_t(c.r * 255 + 0.5f), std::uint8_t(c.g * 255 + 0.5f), std::uint8_t(c.b * 255 + 0.5f)};
        // Adding 0.5 rounds to nearest: alpha 0.25 at node opacity 255 is 63.75 and becomes 64.
        q.opacity = std::uint8_t(c.a * opacity + 0.5f);
        r.draw(q);
    }
}

}  // namespace engine
