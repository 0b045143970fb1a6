// Where the host lives and the store pages the game opens. Build settings with defaults.
#pragma once

// The activity's class path; the native callbacks' exported names are derived from it.
#ifndef SAGA_HOST_CLASS
#define SAGA_HOST_CLASS "org/shaadisaga/HostActivity"
#endif
// The app store's listing of the maker's apps (more-apps button).
#ifndef SAGA_MORE_APPS_PAGE
#define SAGA_MORE_APPS_PAGE "https://play.google.com/store/apps/developer?id=Shaadi+Saga"
#endif
// The game's own store page (rating).
#ifndef SAGA_RATE_PAGE
#define SAGA_RATE_PAGE "https://play.google.com/store/apps/details?id=org.shaadisaga"
#endif

namespace host_config {
inline constexpr const char* kHostClass = SAGA_HOST_CLASS;
inline constexpr const char* kMoreAppsPage = SAGA_MORE_APPS_PAGE;
inline constexpr const char* kRatePage = SAGA_RATE_PAGE;
}  // namespace host_config
