// Named host callbacks, so scripts and simulated hosts can raise what a phone's host would.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace engine {

using HostCallback = std::function<void(const std::string& value)>;

void register_host_callback(const std::string& name, HostCallback fn);
// False when no callback of that name is registered.
bool raise_host_callback(const std::string& name, const std::string& value);
std::vector<std::string> host_callback_names();
void clear_host_callbacks();

}  // namespace engine
