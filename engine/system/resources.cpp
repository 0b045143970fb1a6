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

std::optional<std::string> Resources::find(const std::string& name) const {
    if (name.empty() || name.front() == '/' || name.find("..") != std::string::npos) return std::nullopt;
    for (const auto& d : dirs_) {
        std::string p = d.empty() ? name : d + "/" + name;
        struct stat st {};
        if (::stat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode)) return p;
    }
    return std::nullopt;
}

std::optional<std::string> Resources::read(const std::string& name) const {
    auto p = find(name);
    if (!p) return std::nullopt;
    std::ifstream in(*p, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

}  // namespace engine
