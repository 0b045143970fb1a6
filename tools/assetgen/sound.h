// Sounds made at build time: synthesised effects, a spoken praise, a looping tune; written
// as MP3 (LAME) when the file is named .mp3 and as WAV otherwise.
#pragma once

#include <string>
#include <vector>

#include "engine/render/manifest.h"

namespace assetgen {

struct Pcm {
    int rate = 22050;
    std::vector<float> samples;  // mono, -1..1
    double seconds() const { return double(samples.size()) / rate; }
};

// The recipe a sound row asks for: sfx= when given, else one that fits its name.
std::string sound_recipe(const engine::ManifestEntry& e);
// Every recipe sound_recipe can answer.
const std::vector<std::string>& sound_recipes();

Pcm synthesise(const std::string& recipe, const engine::ManifestEntry& e);
Pcm background_music();
// Spoken words (Festival's HTS voice); throws std::runtime_error when the voice cannot be run.
Pcm speak(const std::string& words);

std::string encode_wav(const Pcm& pcm);
// Throws std::runtime_error when the encoder fails.
std::string encode_mp3(const Pcm& pcm, int kbps);

// The file bytes of a sound row (format by its extension).
std::string make_sound(const engine::ManifestEntry& e);

}  // namespace assetgen
