// The particle-description reader on arbitrary bytes: refused with a reason, or accepted with
// a particle count in range and finite numbers only.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/fx/particle_config.h"
#include "engine/system/log.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = (engine::set_log_quiet(true), true);
    (void)quiet;
    const std::string xml(reinterpret_cast<const char*>(data), size);
    engine::ParticleConfig config;
    std::string error;
    if (!engine::parse_particle_plist(xml, config, error)) {
        if (error.empty()) std::abort();
        return 0;
    }
    if (config.max_particles < 1 || config.max_particles > 100000) std::abort();
    for (float v : {config.duration, config.angle, config.angle_var, config.life, config.life_var, config.start_size,
                    config.end_size, config.speed, config.speed_var, config.gravity.x, config.gravity.y,
                    config.start_colour.r, config.end_colour.a, config.max_radius, config.rotate_per_second})
        if (!std::isfinite(v)) std::abort();
    return 0;
}
