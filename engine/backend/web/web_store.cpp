#include "engine/backend/web/web_store.h"

#include <emscripten.h>

#include <fstream>
#include <sstream>

#include "engine/system/log.h"
#include "engine/system/store.h"

namespace engine {

namespace {
// Returns 0 when saved, else 1 (the browser refused: storage full or switched off).
// clang-format off
EM_JS(int, js_save_store, (const char* text), { return Module.saga.store.save(UTF8ToString(text)) ? 0 : 1; });
// clang-format on
}  // namespace

void WebStore::sync() {
    const std::uint64_t writes = store().file_writes();
    if (writes == synced_writes_) return;
    std::ifstream in(store().path(), std::ios::binary);
    if (!in) return;
    std::stringstream text;
    text << in.rdbuf();
    if (js_save_store(text.str().c_str()) != 0) {
        // Retried after the next write; said once, as the desktop says a full disk once.
        if (!reported_) report("the browser refused to keep the progress (local storage full or disabled)");
        reported_ = true;
        return;
    }
    reported_ = false;
    synced_writes_ = writes;
    ++copies_;
}

}  // namespace engine
