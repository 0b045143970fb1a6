// The desktop audio backend: SDL_mixer chunks for effects, one music stream for the
// background music. Without an audio device everything here is silent. Every file is checked
// (format by content, size, length of sound) before a decoder sees it; effects are decoded on
// a loader thread, and an effect asked for while its file loads starts once it is ready.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine/system/audio.h"

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace engine {

class MixerAudio : public AudioBackend {
public:
    // Opens the audio device; on failure logs one line and stays silent.
    MixerAudio();
    ~MixerAudio() override;
    MixerAudio(const MixerAudio&) = delete;
    MixerAudio& operator=(const MixerAudio&) = delete;

    bool open() const { return open_; }

    void play_effect(unsigned id, const std::string& path, bool loop, float pitch, float pan, float gain) override;
    void stop_effect(unsigned id) override;
    void stop_all_effects() override;
    void play_music(const std::string& path, bool loop) override;
    void stop_music() override;
    void set_music_volume(float v) override;
    void set_effects_volume(float v) override;

    // Forgets effects whose channel has fallen silent and starts those whose file has been
    // decoded since; called once a frame on the main thread.
    void poll();
    // Waits until every file asked for is decoded (or refused), then starts the effects
    // waiting for them.
    void wait_for_loads();
    // Whether the effect with this id still sounds.
    bool effect_sounding(unsigned id) const;
    // The mixer channel an effect plays on, or -1.
    int channel_of(unsigned id) const;
    std::size_t cached_chunks() const { return chunks_.size(); }
    bool music_playing() const;

    // Stereo gains (0..255) for a pan in -1 (left) .. 1 (right): the centre keeps both full.
    static void pan_gains(float pan, int& left, int& right);

private:
    void start_effect(unsigned id, Mix_Chunk* chunk, bool loop, float pan, float gain);
    void load_effects();  // the loader thread
    void collect();       // takes what the loader finished and starts the effects waiting for it
    void apply_volume(int channel);

    bool open_ = false;
    bool subsystem_ = false;
    // nullptr entries remember files that failed, so each is reported once.
    std::map<std::string, Mix_Chunk*> chunks_;
    struct Pending {
        unsigned id;
        std::string path;
        bool loop;
        float pan, gain;
        int frames;  // polled since it was asked for
    };
    std::vector<Pending> pending_;  // effects waiting for their file
    std::set<std::string> loading_;
    struct Loaded {
        std::string path;
        Mix_Chunk* chunk;
        std::string why;  // when chunk is null
    };
    // Shared with the loader thread, under mutex_.
    std::mutex mutex_;
    std::condition_variable wake_, idle_;
    std::deque<std::string> queue_;
    std::vector<Loaded> loaded_;
    int in_flight_ = 0;
    bool quit_ = false;
    std::thread loader_;
    struct Channel {
        unsigned id = 0;  // 0: free
        float gain = 1;
    };
    std::vector<Channel> channels_;
    float effects_volume_ = 1;
    float music_volume_ = 1;
    Mix_Music* music_ = nullptr;
    std::string music_path_;
    std::string music_bytes_;  // the stream reads from them while it plays
    std::map<std::string, bool> bad_music_;
};

}  // namespace engine
