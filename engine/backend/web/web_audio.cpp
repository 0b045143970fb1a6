/*
 * Forwards the engine's audio calls to Module.saga.audio in the page, through one small JavaScript
 * function per call. Nothing is remembered on the C++ side, so a sound is known here only by the
 * id the caller passes.
 */
#include "engine/backend/web/web_audio.h"

#include <emscripten.h>

namespace engine {

namespace {
// clang-format off
EM_JS(void, js_effect, (unsigned id, const char* path, int loop, float pitch, float pan, float gain), {
    Module.saga.audio.effect(id, UTF8ToString(path), !!loop, pitch, pan, gain);
});
EM_JS(void, js_stop_effect, (unsigned id), { Module.saga.audio.stop(id); });
EM_JS(void, js_stop_all, (), { Module.saga.audio.stopAll(); });
EM_JS(void, js_music, (const char* path, int loop), { Module.saga.audio.music(UTF8ToString(path), !!loop); });
EM_JS(void, js_stop_music, (), { Module.saga.audio.stopMusic(); });
EM_JS(void, js_music_volume, (float v), { Module.saga.audio.musicVolume(v); });
EM_JS(void, js_effects_volume, (float v), { Module.saga.audio.effectsVolume(v); });
EM_JS(void, js_suspend, (int hidden), { Module.saga.audio.suspend(!!hidden); });
// clang-format on
}  // namespace

void WebAudio::play_effect(unsigned id, const std::string& path, bool loop, float pitch, float pan, float gain) {
    // The path crosses as an address in the module's memory. UTF8ToString copies it into a
    // JavaScript string during the call, so c_str() need not outlive it. Flags cross as ints, and
    // !! turns them back into booleans.
    js_effect(id, path.c_str(), loop, pitch, pan, gain);
}
void WebAudio::stop_effect(unsigned id) { js_stop_effect(id); }
void WebAudio::stop_all_effects() { js_stop_all(); }
void WebAudio::play_music(const std::string& path, bool loop) { js_music(path.c_str(), loop); }
void WebAudio::stop_music() { js_stop_music(); }
void WebAudio::set_music_volume(float v) { js_music_volume(v); }
void WebAudio::set_effects_volume(float v) { js_effects_volume(v); }
void WebAudio::suspend(bool hidden) { js_suspend(hidden); }

}  // namespace engine
