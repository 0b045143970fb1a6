// assetgen [--label] [--art DIR] [--sheet PNG] [--scale N] MANIFEST OUTDIR: writes the asset
// pack (every row of the manifest) and a copy of the manifest itself, which the engine reads
// for stand-in sizes. --label prints file names over the images (for debugging), --art names
// the drawings' root (default: the source tree's assets/art), --sheet writes a contact sheet.
// --scale N writes only the images, drawn at N times the rows' sizes: the art set the game
// takes for windows that show the design space N times as large. --sources LIST names the
// file listing the generator's own sources: rows are kept from the last run while those and
// the rows' inputs are unchanged (else while the executable is).
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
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
#include "tools/assetgen/output_cache.h"
#include "tools/assetgen/sound.h"
#include "tools/assetgen/svg_template.h"

namespace fs = std::filesystem;

namespace {

bool write_file(const fs::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    return bool(out);
}

}  // namespace

int main(int argc, char** argv) {
    bool label = false;
    int scale = 1;
    std::string sources;  // the list of files the generator is built from (its identity)
    std::string art_dir = std::string(SAGA_SOURCE_DIR) + "/assets/art", sheet;
    std::vector<std::string> paths;
    for (int a = 1; a < argc; ++a) {
        const std::string arg = argv[a];
        if (arg == "--label") label = true;
        else if ((arg == "--art" || arg == "--sheet") && a + 1 < argc) (arg == "--art" ? art_dir : sheet) = argv[++a];
        else if (arg == "--sources" && a + 1 < argc) sources = argv[++a];
        else if (arg == "--scale" && a + 1 < argc) {
            scale = std::atoi(argv[++a]);
            if (scale < 1 || scale > 4) {
                std::fprintf(stderr, "assetgen: --scale takes 1 to 4\n");
                return 2;
            }
        }
        else if (!arg.empty() && arg[0] == '-') {
            std::fprintf(stderr, "assetgen: unknown option %s\n", arg.c_str());
            return 2;
        } else {
            paths.push_back(arg);
        }
    }
    if (paths.size() != 2) {
        std::fprintf(stderr, "usage: assetgen [--label] [--art DIR] [--sheet PNG] [--scale N] [--sources LIST] MANIFEST OUTDIR\n");
        return 2;
    }
    const char* manifest_path = paths[0].c_str();
    std::ifstream in(manifest_path, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "assetgen: cannot read %s\n", manifest_path);
        return 1;
    }
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    engine::ManifestParse m = engine::parse_manifest(text);
    for (auto& err : m.errors) std::fprintf(stderr, "%s:%s\n", manifest_path, err.c_str());
    if (!m.errors.empty()) return 1;

    // Scene groups list the files they share (a tap sound, a tool pop) each in their own
    // manifest: the same row twice is one file. A row that names its drawing or recipe wins
    // over a bare one for the same file (a group may list a shared file before it is drawn);
    // rows that disagree on kind or size, or name two different drawings, are a mistake.
    std::map<std::string, std::size_t> seen;
    std::vector<engine::ManifestEntry> unique;
    auto drawn = [](const engine::ManifestEntry& x) { return assetgen::is_art(x) || !x.extras.empty(); };
    for (auto& e : m.entries) {
        auto [it, fresh] = seen.emplace(e.name, unique.size());
        if (!fresh) {
            engine::ManifestEntry& a = unique[it->second];
            const bool same_file = a.kind == e.kind && a.width == e.width && a.height == e.height;
            const bool same_look = a.colour == e.colour && a.shape == e.shape && a.extras == e.extras;
            if (same_file && (same_look || drawn(a) != drawn(e))) {
                if (drawn(e) && !drawn(a)) a = e;
                continue;
            }
            std::fprintf(stderr, "%s:%d: %s is listed again differently (first at line %d)\n", manifest_path, e.line,
                         e.name.c_str(), a.line);
            return 1;
        }
        unique.push_back(e);
    }
    for (const auto& e : unique) {
        if (e.kind == "image" && (e.width == 0 || e.height == 0)) {
            std::fprintf(stderr, "%s:%d: image %s needs a size\n", manifest_path, e.line, e.name.c_str());
            return 1;
        }
        if (e.kind == "sound") {
            const std::string r = assetgen::sound_recipe(e);
            const auto& all = assetgen::sound_recipes();
            if (std::find(all.begin(), all.end(), r) == all.end()) {
                std::fprintf(stderr, "%s:%d: %s asks for an unknown sound '%s'\n", manifest_path, e.line, e.name.c_str(), r.c_str());
                return 1;
            }
        }
        if (e.kind == "image" && !assetgen::is_art(e) && !assetgen::known_shape(e.shape))
            std::fprintf(stderr, "%s:%d: unknown shape '%s', drawing a rectangle\n", manifest_path, e.line, e.shape.c_str());
    }

    const fs::path out_dir = paths[1];
    std::error_code ec;
    fs::create_directories(out_dir, ec);
    engine::set_png_write_fast(true);

    // Rows made before from the same inputs by the same generator are kept as they are.
    assetgen::OutputCache cache(out_dir);
    const std::string generator = assetgen::generator_identity(sources);
    std::atomic<std::size_t> next{0}, kept{0};
    std::atomic<bool> failed{false};
    std::mutex err_mutex;
    std::vector<engine::Framebuffer> images(unique.size());
    auto work = [&] {
        for (std::size_t i; (i = next++) < unique.size();) {
            const engine::ManifestEntry& e = unique[i];
            if (scale > 1 && e.kind != "image") continue;
            const fs::path p = out_dir / e.name;
            fs::create_directories(p.parent_path(), ec);
            bool ok = true;
            std::string why;
            try {
                const std::string svg = assetgen::is_art(e) ? assetgen::art_svg(e, art_dir) : "";
                const std::string key = assetgen::row_key(e, svg, scale, label, generator);
                if (!generator.empty() && cache.fresh(e.name, key)) {
                    ++kept;
                    if (!sheet.empty() && e.kind == "image" && !engine::read_png(p.string(), images[i]))
                        throw std::runtime_error("cannot read back " + p.string());
                    continue;
                }
                if (e.kind == "image") {
                    engine::Framebuffer fb =
                        assetgen::is_art(e) ? assetgen::render_art(e, svg, scale) : assetgen::paint_image(e, scale);
                    if (label) assetgen::draw_label(fb, e);
                    ok = assetgen::write_image(fb, p.string(), why);
                    if (!sheet.empty()) images[i] = std::move(fb);
                } else if (e.kind == "particle") {
                    ok = write_file(p, assetgen::particle_plist(e));
                } else {
                    ok = write_file(p, assetgen::make_sound(e));
                }
                if (!ok && why.empty()) why = "cannot write " + p.string();
                if (ok) cache.made(e.name, key);
            } catch (const std::exception& ex) {
                ok = false;
                why = ex.what();
            }
            if (!ok) {
                std::lock_guard<std::mutex> lock(err_mutex);
                std::fprintf(stderr, "%s:%d: %s: %s\n", manifest_path, e.line, e.name.c_str(), why.c_str());
                failed = true;
            }
        }
    };
    const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, 16u);
    std::vector<std::thread> pool;
    for (unsigned t = 0; t < threads; ++t) pool.emplace_back(work);
    for (auto& t : pool) t.join();
    if (!cache.save()) std::fprintf(stderr, "assetgen: cannot write the record of %s\n", out_dir.c_str());
    if (kept > 0) std::printf("assetgen: %zu files unchanged, kept\n", std::size_t(kept));
    if (scale == 1 && !write_file(out_dir / "manifest", text)) failed = true;
    if (!sheet.empty() && !failed) {
        std::vector<std::pair<std::string, engine::Framebuffer>> shown;
        for (std::size_t i = 0; i < unique.size(); ++i)
            if (unique[i].kind == "image") shown.emplace_back(unique[i].name, std::move(images[i]));
        if (!assetgen::write_contact_sheet(shown, sheet)) {
            std::fprintf(stderr, "assetgen: cannot write %s\n", sheet.c_str());
            failed = true;
        }
    }
    return failed ? 1 : 0;
}
