// A particle emitter node: born from a description file, stepped by its per-frame update,
// drawn as textured quads with the description's blend function. Randomness comes from the
// engine's shared generator, so a seeded run repeats exactly.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/node.h"
#include "engine/fx/particle_config.h"
#include "engine/render/texture.h"

namespace engine {

class ParticleSystem : public Node {
public:
    // Never null: a missing or malformed file is logged and gives an empty system that
    // emits nothing.
    static ParticleSystem* create(const std::string& file);
    static ParticleSystem* create(const ParticleConfig& config);
    bool init() override;

    // (Re)starts emission from nothing: clears live particles and the elapsed time.
    void reset_system();
    // Starts emitting again, keeping live particles.
    void start();
    // Stops emitting; live particles finish their lives.
    void stop_system();
    bool is_active() const { return active_; }
    std::size_t particle_count() const { return particles_.size(); }
    // Particles emitted since the system was made.
    std::uint64_t particles_born() const { return born_; }
    // More than any description the game ships asks for in a frame by far.
    static constexpr int kMaxBirthsPerUpdate = 500;
    // Description files are a few kilobytes; a larger one is not read.
    static constexpr std::size_t kMaxParticleFileBytes = 1u << 20;
    // True when the description could not be read.
    bool is_empty_system() const { return config_.max_particles == 0; }
    const ParticleConfig& config() const { return config_; }
    const std::string& file() const { return file_; }

    BlendFunc blend_func() const { return blend_; }
    void set_blend_func(BlendFunc b) { set_drawn(blend_, b); }
    const TexturePtr& texture() const { return texture_; }
    void set_texture(TexturePtr t) {
        if (t != texture_) note_redraw();
        texture_ = std::move(t);
    }
    // Removes the node from its parent once emission has ended and every particle is gone.
    void set_auto_remove_on_finish(bool on) { auto_remove_ = on; }

    void update(float dt) override;
    void draw(Renderer& r, const Affine& world, std::uint8_t opacity) override;

private:
    struct Particle {
        Vec2 pos;        // relative to the emitter origin, in the emitter's space
        Vec2 born_at;    // the emitter origin in world space at birth (free positioning)
        Vec2 dir;        // gravity mode: velocity
        float radial = 0, tangential = 0;
        float angle = 0, degrees_per_second = 0, radius = 0, delta_radius = 0;  // radius mode
        Color4F colour, delta_colour;
        float size = 0, delta_size = 0;
        float rotation = 0, delta_rotation = 0;
        float life = 0;
    };
    void configure(const ParticleConfig& c);
    void emit(const Vec2& origin_world);
    void step(Particle& p, float dt);

    ParticleConfig config_;
    std::string file_;
    std::vector<Particle> particles_;
    TexturePtr texture_;
    BlendFunc blend_ = BlendFunc::normal();
    bool active_ = false;
    bool auto_remove_ = false;
    float elapsed_ = 0;
    float emit_counter_ = 0;
    std::uint64_t born_ = 0;
};

}  // namespace engine
