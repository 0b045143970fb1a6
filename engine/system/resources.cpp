/*
 * Resolves resource names against an ordered list of directories and reads files whole, up to a
 * size limit. Lookups check the name, then return the first regular file that matches, so earlier
 * directories override later ones. Reading works from a full path, which lets a caller find an
 * image first and load it afterwards.
 */
#include "engine/system/resources.h"

#include "engine/system/data_dirs.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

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
    // The test is for two dots anywhere, so a harmless name such as "a..b.png" is refused too.
    return !name.empty() && name.front() != '/' && name.find("..") == std::string::npos;
}
bool is_file(const std::string& p) {
    struct stat st {};
    return ::stat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}
// An empty directory leaves the name relative to the working directory.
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
    // Directory order outranks scale: for directories A and B at scale 2, the 1x file in A is
    // chosen before the @2x file in B.
    for (const auto& d : dirs_) {
        if (scale > 1)
            if (std::string p = join(join(d, scaled_dir(scale)), name); is_file(p)) return Image{p, scale};
        if (std::string p = join(d, name); is_file(p)) return Image{p, 1};
    }
    return std::nullopt;
}

std::optional<std::string> Resources::read(const std::string& name, std::size_t max_bytes, std::string* why) const {
    auto p = find(name);
    if (!p) {
        if (why) *why = "not found";
        return std::nullopt;
    }
    return read_file(*p, max_bytes, why);
}

std::optional<std::string> Resources::read_file(const std::string& path, std::size_t max_bytes, std::string* why) {
    auto fail = [why](std::string reason) {
        if (why) *why = std::move(reason);
        return std::nullopt;
    };
    // O_NONBLOCK keeps the open from hanging on a FIFO that has no writer; the check below then
    // turns it away.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return fail(std::strerror(errno));
    struct stat st {};
    // fstat looks at the opened descriptor, so the type and size belong to the very file being
    // read even if the path is replaced meanwhile.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return fail("not a regular file");
    }
    if (std::uintmax_t(st.st_size) > max_bytes) {
        ::close(fd);
        return fail(std::to_string(st.st_size) + " bytes, more than the " + std::to_string(max_bytes) + " allowed");
    }
    std::string bytes(std::size_t(st.st_size), '\0');
    std::size_t got = 0;
    // One read may return fewer bytes than asked, hence the loop. It stops at the size measured
    // above, so a file that grows meanwhile cannot exceed max_bytes.
    while (got < bytes.size()) {
        const ssize_t n = ::read(fd, &bytes[got], bytes.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            // close may overwrite errno, so it is saved first.
            const int e = errno;
            ::close(fd);
            return fail(std::strerror(e));
        }
        if (n == 0) break;  // the file shrank under us: what is there
        got += std::size_t(n);
    }
    ::close(fd);
    bytes.resize(got);
    return bytes;
}

}  // namespace engine
