/*
 * Takes the game's sound requests, keeps its own account of them and passes them to the backend if
 * one is set. A request is logged with the director's time before the backend hears of it, so the
 * log reads the same with or without sound output. File names become full paths only at the last
 * step, and only when there is a backend to play them.
 */
#include "engine/system/audio.h"

#include <algorithm>

#include "engine/core/director.h"
#include "engine/system/leaving.h"
#include "engine/system/log.h"
#include "engine/system/resources.h"
#include "engine/system/trace.h"

namespace engine {

Audio& Audio::instance() {
    static Audio a;
    return a;
}

void Audio::record(AudioCall c) {
    c.t = director().time();
    // Switching the log off affects only this list; traces and backend calls go on.
    if (keep_) calls_.push_back(std::move(c));
}

namespace {
// The backend gets a full path; a missing file stays silent with one log line.
std::string locate(const std::string& file) {
    auto p = resources().find(file);
    if (!p) {
        report("sound not found: %s", file.c_str());
        return "";
    }
    return *p;
}
}  // namespace

unsigned Audio::play_effect(const std::string& file, bool loop, float pitch, float pan, float gain) {
    // Ids start at 1, which leaves 0 to mean that nothing was started. Stopping has no such check,
    // so a scene being left can still silence its sounds.
    if (leaving_scene_at_work()) return 0;
    const unsigned id = next_id_++;
    trace().emit("sound", {{"file", file}, {"loop", loop}, {"id", id}});
    // The values are matched to AudioCall's members by position, so reordering those members would
    // silently swap pitch, pan and gain.
    AudioCall c{AudioCall::effect, file, loop, id, pitch, pan, gain};
    record(c);
    // Only loops are tracked, since nothing here learns when a one-shot effect ends;
    // effect_playing is therefore false for one-shots. A loop whose file is missing still counts
    // as playing until it is stopped.
    if (loop) looping_.push_back(id);
    if (backend_) {
        std::string path = locate(file);
        if (!path.empty()) backend_->play_effect(id, path, loop, pitch, pan, gain);
    }
    return id;
}

void Audio::stop_effect(unsigned id) {
    trace().emit("sound_stop", {{"id", id}});
    record({AudioCall::stop, "", false, id});
    std::erase(looping_, id);
    if (backend_) backend_->stop_effect(id);
}

void Audio::stop_all_effects() {
    trace().emit("sound_stop_all");
    record({AudioCall::stop_all});
    looping_.clear();
    if (backend_) backend_->stop_all_effects();
}

void Audio::play_background_music(const std::string& file, bool loop) {
    if (leaving_scene_at_work()) return;
    trace().emit("music", {{"file", file}, {"loop", loop}});
    record({AudioCall::music, file, loop});
    if (backend_) {
        std::string path = locate(file);
        if (!path.empty()) backend_->play_music(path, loop);
    }
}

void Audio::stop_background_music() {
    record({AudioCall::stop_music});
    if (backend_) backend_->stop_music();
}

void Audio::set_background_music_volume(float v) {
    // The clamped value is what gets stored, logged and sent: 1.5 becomes 1.
    music_volume_ = std::clamp(v, 0.0f, 1.0f);
    trace().emit("volume", {{"music", music_volume_}});
    AudioCall c{AudioCall::music_volume};
    c.volume = music_volume_;
    record(c);
    if (backend_) backend_->set_music_volume(music_volume_);
}

void Audio::set_effects_volume(float v) {
    effects_volume_ = std::clamp(v, 0.0f, 1.0f);
    trace().emit("volume", {{"effects", effects_volume_}});
    AudioCall c{AudioCall::effects_volume};
    c.volume = effects_volume_;
    record(c);
    if (backend_) backend_->set_effects_volume(effects_volume_);
}

bool Audio::effect_playing(unsigned id) const {
    return std::find(looping_.begin(), looping_.end(), id) != looping_.end();
}

std::vector<std::string> Audio::effects_played() const {
    std::vector<std::string> out;
    for (auto& c : calls_)
        if (c.kind == AudioCall::effect) out.push_back(c.file);
    return out;
}

void Audio::reset() {
    calls_.clear();
    looping_.clear();
    next_id_ = 1;
    music_volume_ = effects_volume_ = 1;
    keep_ = true;
}

}  // namespace engine
