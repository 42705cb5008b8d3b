#pragma once

#include <span>
#include <string>
#include <string_view>

namespace korvane::platform {

// Allows the page of the window with this label to call one platform operation.
struct PermissionGrant {
  std::string operation;
  std::string window_label;
};

// The page-side platform operations, named as the page calls them through `invoke`.
inline constexpr std::string_view kListenOperation = "plugin:event|listen";
inline constexpr std::string_view kUnlistenOperation = "plugin:event|unlisten";

bool is_granted(std::span<const PermissionGrant> grants, std::string_view window_label,
                std::string_view operation);

std::string operation_refused_text(std::string_view operation, std::string_view window_label);

}  // namespace korvane::platform
