// assetgen MANIFEST OUTDIR: writes the placeholder pack (every row of the manifest) and a
// copy of the manifest itself, which the engine reads for stand-in sizes.
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include "engine/render/image_io.h"
#include "tools/assetgen/assetgen.h"

namespace fs = std::filesystem;

namespace {

bool write_file(const fs::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    return bool(out);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: assetgen MANIFEST OUTDIR\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "assetgen: cannot read %s\n", argv[1]);
        return 1;
    }
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    engine::ManifestParse m = engine::parse_manifest(text);
    for (auto& err : m.errors) std::fprintf(stderr, "%s:%s\n", argv[1], err.c_str());
    if (!m.errors.empty()) return 1;

    // Scene groups list the files they share (a tap sound, a tool pop) each in their own
    // manifest: the same row twice is one file; two different rows for one name are a mistake.
    std::map<std::string, const engine::ManifestEntry*> seen;
    std::vector<engine::ManifestEntry> unique;
    for (auto& e : m.entries) {
        auto [it, fresh] = seen.emplace(e.name, &e);
        if (!fresh) {
            const engine::ManifestEntry& a = *it->second;
            const bool same = a.kind == e.kind && a.width == e.width && a.height == e.height &&
                              a.colour == e.colour && a.shape == e.shape && a.extras == e.extras;
            if (!same) {
                std::fprintf(stderr, "%s:%d: %s is listed again differently (first at line %d)\n", argv[1], e.line,
                             e.name.c_str(), a.line);
                return 1;
            }
            continue;
        }
        unique.push_back(e);
        if (e.kind == "image" && (e.width == 0 || e.height == 0)) {
            std::fprintf(stderr, "%s:%d: image %s needs a size\n", argv[1], e.line, e.name.c_str());
            return 1;
        }
        if (e.kind == "image" && !assetgen::known_shape(e.shape))
            std::fprintf(stderr, "%s:%d: unknown shape '%s', drawing a rectangle\n", argv[1], e.line, e.shape.c_str());
    }

    const fs::path out_dir = argv[2];
    std::error_code ec;
    fs::create_directories(out_dir, ec);
    engine::set_png_write_fast(true);

    std::atomic<std::size_t> next{0};
    std::atomic<bool> failed{false};
    std::mutex err_mutex;
    auto work = [&] {
        for (std::size_t i; (i = next++) < unique.size();) {
            const engine::ManifestEntry& e = unique[i];
            const fs::path p = out_dir / e.name;
            fs::create_directories(p.parent_path(), ec);
            bool ok = true;
            if (e.kind == "image") ok = engine::write_png(assetgen::paint_image(e), p.string());
            else if (e.kind == "particle") ok = write_file(p, assetgen::particle_plist(e));
            else ok = write_file(p, assetgen::tone_wav(e));
            if (!ok) {
                std::lock_guard<std::mutex> lock(err_mutex);
                std::fprintf(stderr, "assetgen: cannot write %s\n", p.string().c_str());
                failed = true;
            }
        }
    };
    const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
    std::vector<std::thread> pool;
    for (unsigned t = 0; t < threads; ++t) pool.emplace_back(work);
    for (auto& t : pool) t.join();
    if (!write_file(out_dir / "manifest", text)) failed = true;
    return failed ? 1 : 0;
}
