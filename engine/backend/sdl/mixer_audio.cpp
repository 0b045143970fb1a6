#include "engine/backend/sdl/mixer_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <dlfcn.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/system/log.h"
#include "engine/system/sound_file.h"

namespace engine {

namespace {
constexpr int kChannels = 32;
constexpr int kRate = 44100;
constexpr int kChunkBytes = 1024;
// An effect whose file took longer than this many frames to load is not started late: its
// moment is gone.
constexpr int kLateStartFrames = 15;

int to_mix_volume(float v) { return std::clamp(int(std::lround(v * MIX_MAX_VOLUME)), 0, MIX_MAX_VOLUME); }

extern "C" void alsa_says_nothing(const char*, int, const char*, int, const char*, ...) {}

// Without a sound card, ALSA prints its every step of giving up (eight lines) before SDL
// reports the one failure we print ourselves. SDL loads ALSA at run time; this loads the same
// library first, when it is there, and gives it an error handler that keeps quiet.
void quiet_alsa() {
    void* alsa = ::dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
    if (!alsa) return;
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    if (auto set = reinterpret_cast<int (*)(Handler)>(::dlsym(alsa, "snd_lib_error_set_handler")))
        set(alsa_says_nothing);
    // Kept loaded: the handler must stay in place for SDL's use of the library.
}
}  // namespace

MixerAudio::MixerAudio() {
    quiet_alsa();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        std::fprintf(stderr, "no audio device (%s): the game runs silent\n", SDL_GetError());
        return;
    }
    subsystem_ = true;
    // Only what the packaged sounds may be; plain WAV needs no decoder library.
    Mix_Init(MIX_INIT_MP3);
    if (Mix_OpenAudio(kRate, MIX_DEFAULT_FORMAT, 2, kChunkBytes) != 0) {
        std::fprintf(stderr, "no audio device (%s): the game runs silent\n", Mix_GetError());
        Mix_Quit();
        return;
    }
    open_ = true;
    channels_.resize(std::size_t(Mix_AllocateChannels(kChannels)));
    loader_ = std::thread([this] { load_effects(); });
}

MixerAudio::~MixerAudio() {
    if (loader_.joinable()) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            quit_ = true;
        }
        wake_.notify_all();
        loader_.join();
        for (auto& l : loaded_)
            if (l.chunk) chunks_.emplace(l.path, l.chunk);
    }
    if (open_) {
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

void MixerAudio::load_effects() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return quit_ || !queue_.empty(); });
        if (quit_) return;
        const std::string path = std::move(queue_.front());
        queue_.pop_front();
        lock.unlock();
        SoundFile file;
        std::string why = read_sound(path, kEffectLimits, file);
        Mix_Chunk* c = nullptr;
        if (why.empty()) {
            c = Mix_LoadWAV_RW(SDL_RWFromConstMem(file.bytes.data(), int(file.bytes.size())), 1);
            if (!c) why = Mix_GetError();
        }
        lock.lock();
        loaded_.push_back({path, c, why});
        --in_flight_;
        idle_.notify_all();
    }
}

void MixerAudio::wait_for_loads() {
    {
        std::unique_lock<std::mutex> lock(mutex_);
        idle_.wait(lock, [this] { return in_flight_ == 0; });
    }
    if (open_) collect();
}

void MixerAudio::apply_volume(int ch) {
    // Gain and effects volume multiply: 0.5 and 0.5 give 32 of 128.
    Mix_Volume(ch, to_mix_volume(channels_[std::size_t(ch)].gain * effects_volume_));
}

void MixerAudio::poll() {
    if (!open_) return;
    for (std::size_t ch = 0; ch < channels_.size(); ++ch)
        if (channels_[ch].id && !Mix_Playing(int(ch))) channels_[ch].id = 0;
    collect();
    for (Pending& p : pending_) ++p.frames;
    pending_.erase(std::remove_if(pending_.begin(), pending_.end(),
                                  [](const Pending& p) { return p.frames > kLateStartFrames; }),
                   pending_.end());
}

void MixerAudio::collect() {
    if (loading_.empty()) return;
    std::vector<Loaded> done;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        done.swap(loaded_);
    }
    if (done.empty()) return;
    for (Loaded& l : done) {
        // A null entry remembers a file that failed, so that it is reported once.
        if (!l.chunk) report("cannot play sound %s: %s", l.path.c_str(), l.why.c_str());
        chunks_[l.path] = l.chunk;
        loading_.erase(l.path);
    }
    std::vector<Pending> waiting;
    for (Pending& p : pending_) {
        auto it = chunks_.find(p.path);
        if (it == chunks_.end()) {
            waiting.push_back(std::move(p));
        } else if (it->second) {
            start_effect(p.id, it->second, p.loop, p.pan, p.gain);
        }
    }
    pending_.swap(waiting);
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
void MixerAudio::play_effect(unsigned id, const std::string& path, bool loop, float, float pan, float gain) {
    if (!open_) return;
    collect();
    auto it = chunks_.find(path);
    if (it != chunks_.end()) {
        if (it->second) start_effect(id, it->second, loop, pan, gain);
        return;
    }
    pending_.push_back({id, path, loop, pan, gain, 0});
    if (!loading_.insert(path).second) return;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        queue_.push_back(path);
        ++in_flight_;
    }
    wake_.notify_one();
}

void MixerAudio::start_effect(unsigned id, Mix_Chunk* c, bool loop, float pan, float gain) {
    const int ch = Mix_PlayChannel(-1, c, loop ? -1 : 0);
    if (ch < 0 || std::size_t(ch) >= channels_.size()) {
        // Every channel busy: this effect is dropped, as a crowded mixer would.
        return;
    }
    channels_[std::size_t(ch)] = {id, std::clamp(std::isfinite(gain) ? gain : 1.0f, 0.0f, 1.0f)};
    apply_volume(ch);
    int left = 255, right = 255;
    pan_gains(pan, left, right);
    // Panning sticks to a channel, so a centred effect must clear what the last one set.
    Mix_SetPanning(ch, Uint8(left), Uint8(right));
}

void MixerAudio::stop_effect(unsigned id) {
    if (!open_ || id == 0) return;
    pending_.erase(std::remove_if(pending_.begin(), pending_.end(), [id](const Pending& p) { return p.id == id; }),
                   pending_.end());
    for (std::size_t ch = 0; ch < channels_.size(); ++ch) {
        if (channels_[ch].id != id) continue;
        // Only our main thread starts channels, so the owner is still this effect (or silent).
        Mix_HaltChannel(int(ch));
        channels_[ch].id = 0;
    }
}

void MixerAudio::stop_all_effects() {
    if (!open_) return;
    pending_.clear();
    Mix_HaltChannel(-1);
    for (auto& c : channels_) c.id = 0;
}

void MixerAudio::play_music(const std::string& path, bool loop) {
    if (!open_) return;
    if (bad_music_.count(path)) return;
    Mix_HaltMusic();
    if (music_ && music_path_ != path) {
        Mix_FreeMusic(music_);
        music_ = nullptr;
    }
    if (!music_) {
        // By content: a file's name may not tell its format (placeholder tones are WAV), and
        // the decoder is named, so that no other one ever reads the file.
        SoundFile file;
        std::string why = read_sound(path, kMusicLimits, file);
        if (why.empty()) {
            music_bytes_ = std::move(file.bytes);
            music_ = Mix_LoadMUSType_RW(SDL_RWFromConstMem(music_bytes_.data(), int(music_bytes_.size())),
                                        file.kind == SoundFile::wav ? MUS_WAV : MUS_MP3, 1);
            if (!music_) why = Mix_GetError();
        }
        if (!music_) {
            report("cannot play music %s: %s", path.c_str(), why.c_str());
            bad_music_[path] = true;
            music_path_.clear();
            return;
        }
        music_path_ = path;
    }
    Mix_VolumeMusic(to_mix_volume(music_volume_));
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
