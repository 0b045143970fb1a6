// A particle emitter's description, as read from an XML property-list file (the common
// particle-designer keys). Angles in degrees, sizes in points, colours 0..1.
#pragma once

#include <string>

#include "engine/core/math.h"
#include "engine/render/blend.h"

namespace engine {

enum class EmitterMode { gravity = 0, radius = 1 };
// free: particles stay where they were born when the emitter moves; relative: they follow
// the emitter's parent; grouped: they move with the emitter itself.
enum class ParticlePositioning { free = 0, relative = 1, grouped = 2 };

struct ParticleConfig {
    int max_particles = 0;
    float duration = -1;  // seconds of emission; -1 for endless
    EmitterMode mode = EmitterMode::gravity;
    ParticlePositioning positioning = ParticlePositioning::free;

    float angle = 90, angle_var = 0;
    float life = 1, life_var = 0;
    float start_size = 16, start_size_var = 0;
    float end_size = -1, end_size_var = 0;  // -1: keeps the start size
    float rotation_start = 0, rotation_start_var = 0, rotation_end = 0, rotation_end_var = 0;
    Color4F start_colour{1, 1, 1, 1}, start_colour_var{0, 0, 0, 0};
    Color4F end_colour{1, 1, 1, 0}, end_colour_var{0, 0, 0, 0};
    Vec2 source_position, position_var;

    // Gravity mode.
    Vec2 gravity;
    float speed = 0, speed_var = 0;
    float radial_accel = 0, radial_accel_var = 0;
    float tangential_accel = 0, tangential_accel_var = 0;
    // Radius mode.
    float max_radius = 0, max_radius_var = 0, min_radius = 0, min_radius_var = 0;
    float rotate_per_second = 0, rotate_per_second_var = 0;

    BlendFunc blend = BlendFunc::normal();
    std::string texture;

    // Particles born per second, so that a full set lives at once.
    float emission_rate() const { return life > 0 ? float(max_particles) / life : 0; }
};

// Parses property-list XML; on failure returns false with a reason in `error`.
bool parse_particle_plist(const std::string& xml, ParticleConfig& out, std::string& error);

}  // namespace engine
