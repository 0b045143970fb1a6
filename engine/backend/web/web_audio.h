// Sound in the browser: the engine's audio calls handed to the page's Web Audio graph
// (saga_web.js). Browsers start audio only after a user gesture, so the page opens its
// audio context on the first touch; the music asked for before that starts then.
#pragma once

#include "engine/system/audio.h"

namespace engine {

class WebAudio : public AudioBackend {
public:
    void play_effect(unsigned id, const std::string& path, bool loop, float pitch, float pan, float gain) override;
    void stop_effect(unsigned id) override;
    void stop_all_effects() override;
    void play_music(const std::string& path, bool loop) override;
    void stop_music() override;
    void set_music_volume(float v) override;
    void set_effects_volume(float v) override;
    // The tab was hidden or shown again.
    static void suspend(bool hidden);
};

}  // namespace engine
