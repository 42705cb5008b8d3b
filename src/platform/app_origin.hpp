#pragma once

#include <string>
#include <string_view>

namespace korvane::platform {

// The app's own origin: a custom scheme that the web view registers as secure and CORS-enabled.
inline constexpr std::string_view kAppScheme = "korvane";
inline constexpr std::string_view kAppHost = "localhost";

// The address of `path` (relative, without a leading "/") on the app's origin.
std::string app_url(std::string_view path);

// Whether `uri` is on the app's origin: its scheme and host, no port and no user part.
bool is_app_origin(std::string_view uri);

}  // namespace korvane::platform
