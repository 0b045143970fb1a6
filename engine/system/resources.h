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
    std::optional<std::string> read(const std::string& name, std::size_t max_bytes = kMaxReadBytes,
                                    std::string* why = nullptr) const;
    static constexpr std::size_t kMaxReadBytes = std::size_t(64) << 20;
    // The placeholder pack directory the build generated.
    static std::string default_pack_dir();

private:
    std::vector<std::string> dirs_;
};

inline Resources& resources() { return Resources::instance(); }

}  // namespace engine
