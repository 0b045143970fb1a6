// Finds packaged files by name: the --assets directory first, then the placeholder pack.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class Resources {
public:
    static Resources& instance();
    void set_search_path(std::vector<std::string> dirs) { dirs_ = std::move(dirs); }
    void add_search_dir_front(const std::string& dir);
    const std::vector<std::string>& search_path() const { return dirs_; }
    // The full path of a file, or nothing. Names with ".." or an absolute path are refused,
    // so a resource name can never reach outside the search path.
    std::optional<std::string> find(const std::string& name) const;
    // Reads a whole file found by name, or nothing. A file larger than max_bytes is refused
    // by its size before any of it is read; why says so (or that the file is missing).
    static constexpr std::size_t kMaxReadBytes = std::size_t(64) << 20;
    std::optional<std::string> read(const std::string& name, std::size_t max_bytes = kMaxReadBytes,
                                    std::string* why = nullptr) const;
    // An image for art drawn at `scale` pixels per design unit: in each search directory in
    // turn, first its art set of that scale (the subfolder scaled_dir(scale)), then the
    // directory itself at 1x. The path and the scale of the set it came from.
    struct Image {
        std::string path;
        int scale = 1;
    };
    std::optional<Image> find_image(const std::string& name, int scale) const;
    // Where a directory keeps its art at a scale above 1: "@2x" for 2.
    static std::string scaled_dir(int scale);
    // The same for a path found before.
    static std::optional<std::string> read_file(const std::string& path, std::size_t max_bytes = kMaxReadBytes,
                                                std::string* why = nullptr);
    // The asset pack the build generated: beside the executable, or installed with it.
    static std::string default_pack_dir();

private:
    std::vector<std::string> dirs_;
};

inline Resources& resources() { return Resources::instance(); }

}  // namespace engine
