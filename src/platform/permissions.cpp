/*
 * Decides whether a window may run a platform operation, and words the refusal.
 */
#include "platform/permissions.hpp"

#include <algorithm>

namespace korvane::platform {

bool is_granted(std::span<const PermissionGrant> grants, std::string_view window_label,
                std::string_view operation) {
  // One grant must match on both fields, exactly and without wildcards. An empty list grants
  // nothing.
  return std::any_of(grants.begin(), grants.end(), [&](const PermissionGrant& grant) {
    return grant.operation == operation && grant.window_label == window_label;
  });
}

std::string operation_refused_text(std::string_view operation, std::string_view window_label) {
  return "platform operation " + std::string(operation) + " not allowed on window " +
         std::string(window_label);
}

}  // namespace korvane::platform
