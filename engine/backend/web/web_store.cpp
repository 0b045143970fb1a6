#include "engine/backend/web/web_store.h"

#include <emscripten.h>

#include <fstream>
#include <sstream>

#include "engine/system/log.h"
#include "engine/system/store.h"

namespace engine {

namespace {
// 0 when saved, 1 when the page kept all but a value it reported, 2 when the browser kept
// nothing (storage full or switched off).
// clang-format off
EM_JS(int, js_save_store, (const char* text), { return Module.saga.store.save(UTF8ToString(text)); });
// clang-format on
}  // namespace

void WebStore::sync() {
    const std::uint64_t writes = store().file_writes();
    if (writes == synced_writes_) return;
    std::ifstream in(store().path(), std::ios::binary);
    if (!in) return;
    std::stringstream text;
    text << in.rdbuf();
    if (js_save_store(text.str().c_str()) == 2) {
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
