/*
 * Plays effects on SDL_mixer channels beside one music stream, and makes no mixer calls for them
 * when the device did not open. play_effect finds or loads the chunk, lets poll() clear finished
 * ids, then records the caller's id and gain under the channel number SDL_mixer picked; later
 * calls search channels_ for that id. Chunks stay cached until the destructor, while music_ is
 * replaced when another path is played.
 */
#include "engine/backend/sdl/mixer_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/system/log.h"

namespace engine {

namespace {
constexpr int kChannels = 32;
constexpr int kRate = 44100;
constexpr int kChunkBytes = 1024;

// Rounds to SDL_mixer's 0..128 scale, so 0.5 becomes 64.
int to_mix_volume(float v) { return std::clamp(int(std::lround(v * MIX_MAX_VOLUME)), 0, MIX_MAX_VOLUME); }
}  // namespace

MixerAudio::MixerAudio() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        std::fprintf(stderr, "no audio device (%s): the game runs silent\n", SDL_GetError());
        return;
    }
    // Kept apart from open_: if Mix_OpenAudio fails below, the destructor must still quit the
    // audio subsystem but make no mixer calls.
    subsystem_ = true;
    // Only what the packaged sounds may be; plain WAV needs no decoder library.
    Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);
    if (Mix_OpenAudio(kRate, MIX_DEFAULT_FORMAT, 2, kChunkBytes) != 0) {
        std::fprintf(stderr, "no audio device (%s): the game runs silent\n", Mix_GetError());
        Mix_Quit();
        return;
    }
    open_ = true;
    // Sized by what the mixer really allocated, so an index here is a channel number.
    channels_.resize(std::size_t(Mix_AllocateChannels(kChannels)));
}

MixerAudio::~MixerAudio() {
    if (open_) {
        // Playback stops before the music and chunks are freed, and they are freed before the
        // device closes.
        Mix_HaltChannel(-1);
        Mix_HaltMusic();
        if (music_) Mix_FreeMusic(music_);
        for (auto& [path, c] : chunks_)
            if (c) Mix_FreeChunk(c);
        Mix_CloseAudio();
        Mix_Quit();
    }
    if (subsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void MixerAudio::pan_gains(float pan, int& left, int& right) {
    pan = std::clamp(std::isfinite(pan) ? pan : 0.0f, -1.0f, 1.0f);
    // A pan of 0.5 gives left 128 and right 255: the far side is lowered, the near one is never
    // raised.
    left = int(std::lround(255 * std::min(1.0f, 1.0f - pan)));
    right = int(std::lround(255 * std::min(1.0f, 1.0f + pan)));
}

Mix_Chunk* MixerAudio::chunk(const std::string& path) {
    auto it = chunks_.find(path);
    if (it != chunks_.end()) return it->second;
    Mix_Chunk* c = Mix_LoadWAV(path.c_str());
    if (!c) report("cannot play sound %s: %s", path.c_str(), Mix_GetError());
    chunks_.emplace(path, c);
    return c;
}

void MixerAudio::apply_volume(int ch) {
    // Gain and effects volume multiply: 0.5 and 0.5 give 32 of 128.
    Mix_Volume(ch, to_mix_volume(channels_[std::size_t(ch)].gain * effects_volume_));
}

void MixerAudio::poll() {
    if (!open_) return;
    for (std::size_t ch = 0; ch < channels_.size(); ++ch)
        if (channels_[ch].id && !Mix_Playing(int(ch))) channels_[ch].id = 0;
}

int MixerAudio::channel_of(unsigned id) const {
    // Zero marks a free slot, so searching for it would match an idle channel.
    if (id == 0) return -1;
    for (std::size_t ch = 0; ch < channels_.size(); ++ch)
        if (channels_[ch].id == id) return int(ch);
    return -1;
}

bool MixerAudio::effect_sounding(unsigned id) const {
    const int ch = open_ ? channel_of(id) : -1;
    // The effect may have ended since the last poll, so the mixer is asked as well.
    return ch >= 0 && Mix_Playing(ch) != 0;
}

// SDL_mixer has no pitch control; the game plays every effect at pitch 1 anyway.
void MixerAudio::play_effect(unsigned id, const std::string& path, bool loop, float pitch, float pan, float gain) {
    if (!open_) return;
    Mix_Chunk* c = chunk(path);
    if (!c) return;
    poll();
    const int ch = Mix_PlayChannel(-1, c, loop ? -1 : 0);
    if (ch < 0 || std::size_t(ch) >= channels_.size()) {
        // Every channel busy: this effect is dropped, as a crowded mixer would.
        return;
    }
    // The whole record is replaced, so an id left from the channel's earlier effect no longer
    // finds it. A non-finite gain counts as 1.
    channels_[std::size_t(ch)] = {id, std::clamp(std::isfinite(gain) ? gain : 1.0f, 0.0f, 1.0f)};
    apply_volume(ch);
    int left = 255, right = 255;
    pan_gains(pan, left, right);
    // Panning sticks to a channel, so a centred effect must clear what the last one set.
    Mix_SetPanning(ch, Uint8(left), Uint8(right));
}

void MixerAudio::stop_effect(unsigned id) {
    if (!open_ || id == 0) return;
    // The search goes on after a match, so effects sharing an id all stop.
    for (std::size_t ch = 0; ch < channels_.size(); ++ch) {
        if (channels_[ch].id != id) continue;
        // Only our main thread starts channels, so the owner is still this effect (or silent).
        Mix_HaltChannel(int(ch));
        channels_[ch].id = 0;
    }
}

void MixerAudio::stop_all_effects() {
    if (!open_) return;
    Mix_HaltChannel(-1);
    for (auto& c : channels_) c.id = 0;
}

void MixerAudio::play_music(const std::string& path, bool loop) {
    if (!open_) return;
    // Checked before the halt below, so asking again for a file that failed to load leaves the
    // current music playing.
    if (bad_music_.count(path)) return;
    Mix_HaltMusic();
    // The same path keeps its loaded stream and just starts again.
    if (music_ && music_path_ != path) {
        Mix_FreeMusic(music_);
        music_ = nullptr;
    }
    if (!music_) {
        // By content first: a file's name may not tell its format (placeholder tones are WAV).
        if (SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb")) music_ = Mix_LoadMUS_RW(rw, 1);
        if (!music_) music_ = Mix_LoadMUS(path.c_str());
        if (!music_) {
            report("cannot play music %s: %s", path.c_str(), Mix_GetError());
            bad_music_[path] = true;
            music_path_.clear();
            return;
        }
        music_path_ = path;
    }
    Mix_VolumeMusic(to_mix_volume(music_volume_));
    // Music counts plays while effects count repeats: once is 1 here but 0 in Mix_PlayChannel.
    if (Mix_PlayMusic(music_, loop ? -1 : 1) != 0) report("cannot play music %s: %s", path.c_str(), Mix_GetError());
}

void MixerAudio::stop_music() {
    if (open_) Mix_HaltMusic();
}

bool MixerAudio::music_playing() const { return open_ && Mix_PlayingMusic() != 0; }

void MixerAudio::set_music_volume(float v) {
    music_volume_ = std::clamp(v, 0.0f, 1.0f);
    if (open_) Mix_VolumeMusic(to_mix_volume(music_volume_));
}

void MixerAudio::set_effects_volume(float v) {
    effects_volume_ = std::clamp(v, 0.0f, 1.0f);
    if (!open_) return;
    // Stored gains are multiplied afresh, so effects already sounding follow the change.
    for (std::size_t ch = 0; ch < channels_.size(); ++ch) apply_volume(int(ch));
}

}  // namespace engine
