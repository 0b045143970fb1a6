// Opening a web address in the platform's browser.
#pragma once

#include <functional>
#include <string>

namespace engine {

// Records a "url" trace line and hands the address to the platform opener, if any.
void open_url(const std::string& url);
// The desktop backend installs an opener that starts xdg-open directly (no shell).
void set_url_opener(std::function<void(const std::string&)> opener);
// Starts `xdg-open url` as a child process without a shell; returns false if it cannot start.
bool spawn_url_opener(const std::string& url);

}  // namespace engine
