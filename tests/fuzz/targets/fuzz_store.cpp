// The settings store's reader on an arbitrary file: whatever it loads, it writes back a file
// that loads to the same values.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/system/log.h"
#include "engine/system/store.h"
#include "engine/system/trace.h"

namespace {
const std::filesystem::path& folder() {
    static const std::filesystem::path dir = [] {
        auto d = std::filesystem::temp_directory_path() / ("saga-fuzz-store-" + std::to_string(getpid()));
        std::filesystem::create_directories(d);
        return d;
    }();
    return dir;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Quiet, and no trace kept in memory: a long run would otherwise grow with every input.
    static const bool quiet = (engine::set_log_quiet(true), engine::trace().set_keep_in_memory(false), true);
    (void)quiet;
    const std::filesystem::path dir = folder();
    for (const auto& e : std::filesystem::directory_iterator(dir)) std::filesystem::remove_all(e.path());
    const std::string path = (dir / "store.txt").string();
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(data), std::streamsize(size));

    engine::SettingsStore& store = engine::store();
    store.reset();
    store.open(path);
    // The reader is under test, not the disk: syncing every save would cap the run at a few
    // hundred executions a second.
    store.set_syncing(false);
    (void)store.dump();
    store.set_int("fuzzWritten", 1);
    if (!store.flush()) return 0;  // the path was judged unusable: nothing to read back
    const auto written = store.values();
    store.reset();
    store.open(path);
    store.set_syncing(false);
    if (store.values() != written) std::abort();
    store.reset();
    return 0;
}
