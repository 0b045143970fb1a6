#include "engine/system/resources.h"

#include "engine/system/data_dirs.h"

#include <fstream>
#include <sstream>
#include <sys/stat.h>

namespace engine {

Resources& Resources::instance() {
    static Resources r;
    return r;
}

std::string Resources::default_pack_dir() {
#ifdef SAGA_PACK_DIR
    return SAGA_PACK_DIR;  // the browser build's virtual file system
#else
    return find_data_dir("pack");
#endif
}

void Resources::add_search_dir_front(const std::string& dir) { dirs_.insert(dirs_.begin(), dir); }

namespace {
bool safe_name(const std::string& name) {
    return !name.empty() && name.front() != '/' && name.find("..") == std::string::npos;
}
bool is_file(const std::string& p) {
    struct stat st {};
    return ::stat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}
std::string join(const std::string& dir, const std::string& name) { return dir.empty() ? name : dir + "/" + name; }
}  // namespace

std::string Resources::scaled_dir(int scale) { return "@" + std::to_string(scale) + "x"; }

std::optional<std::string> Resources::find(const std::string& name) const {
    if (!safe_name(name)) return std::nullopt;
    for (const auto& d : dirs_)
        if (std::string p = join(d, name); is_file(p)) return p;
    return std::nullopt;
}

std::optional<Resources::Image> Resources::find_image(const std::string& name, int scale) const {
    if (!safe_name(name)) return std::nullopt;
    for (const auto& d : dirs_) {
        if (scale > 1)
            if (std::string p = join(join(d, scaled_dir(scale)), name); is_file(p)) return Image{p, scale};
        if (std::string p = join(d, name); is_file(p)) return Image{p, 1};
    }
    return std::nullopt;
}

std::optional<std::string> Resources::read(const std::string& name) const {
    auto p = find(name);
    if (!p) return std::nullopt;
    return read_file(*p);
}

std::optional<std::string> Resources::read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

}  // namespace engine
