// The settings store in the browser's local storage. The engine's store keeps writing its file
// (in the page's in-memory file system); after a frame that wrote it, the file's lines are copied
// to local storage, one item a value, and before the game starts the page puts the saved lines
// back together as the file, so a reload starts as a second launch on the desktop does.
#pragma once

#include <cstdint>
#include <string>

namespace engine {

class WebStore {
public:
    // Where the store file lives inside the page's file system.
    static constexpr const char* kPath = "/save/store.txt";
    // Copies the file to local storage when the store wrote it since the last call.
    void sync();
    std::uint64_t copies() const { return copies_; }

private:
    std::uint64_t synced_writes_ = 0;
    std::uint64_t copies_ = 0;
    bool reported_ = false;
};

}  // namespace engine
