// The audio engine. Every call is recorded (audio log and trace) and handed to the platform
// backend when there is one (SDL_mixer on desktop; none when headless).
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace engine {

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual void play_effect(unsigned id, const std::string& path, bool loop, float pitch, float pan, float gain) = 0;
    virtual void stop_effect(unsigned id) = 0;
    virtual void stop_all_effects() = 0;
    virtual void play_music(const std::string& path, bool loop) = 0;
    virtual void stop_music() = 0;
    virtual void set_music_volume(float v) = 0;
    virtual void set_effects_volume(float v) = 0;
};

struct AudioCall {
    enum Kind { effect, stop, stop_all, music, stop_music, music_volume, effects_volume } kind;
    std::string file;
    bool loop = false;
    unsigned id = 0;
    float pitch = 1, pan = 0, gain = 1, volume = 0;
    double t = 0;
};

class Audio {
public:
    static Audio& instance();
    // Work of a scene being left starts nothing (engine/system/leaving.h): 0, nothing recorded.
    unsigned play_effect(const std::string& file, bool loop = false, float pitch = 1.0f, float pan = 0.0f,
                         float gain = 1.0f);
    void stop_effect(unsigned id);
    void stop_all_effects();
    void play_background_music(const std::string& file, bool loop = true);
    void stop_background_music();
    void set_background_music_volume(float v);
    void set_effects_volume(float v);
    float background_music_volume() const { return music_volume_; }
    float effects_volume() const { return effects_volume_; }
    // Effects started and not yet stopped (a looping effect stays until stopped).
    bool effect_playing(unsigned id) const;

    void set_backend(std::unique_ptr<AudioBackend> b) { backend_ = std::move(b); }
    AudioBackend* backend() const { return backend_.get(); }
    const std::vector<AudioCall>& calls() const { return calls_; }
    // Effect files played, in order.
    std::vector<std::string> effects_played() const;
    void clear_log() { calls_.clear(); }
    void set_keep_log(bool keep) { keep_ = keep; }
    void reset();

private:
    void record(AudioCall c);
    std::unique_ptr<AudioBackend> backend_;
    std::vector<AudioCall> calls_;
    std::vector<unsigned> looping_;
    unsigned next_id_ = 1;
    float music_volume_ = 1, effects_volume_ = 1;
    bool keep_ = true;
};

inline Audio& audio() { return Audio::instance(); }

}  // namespace engine
