/*
 * Creates the shared registry empty: no links and no current id.
 */
#include "commands/connection/app_state.hpp"

namespace korvane::connection {

std::shared_ptr<AppState> create_app_state() {
  return std::make_shared<AppState>();
}

}  // namespace korvane::connection
