#include "app/fatal_stop.hpp"
#include "app/lib.hpp"
#include "commands/device_templates/seed.hpp"
#include "db/db_state.hpp"

namespace korvane::app {

void setup_application(platform::App& app) {
  auto db = init_database(app);
  if (!db) fatal_stop("Failed to initialize database", db.error());
  auto table = init_templates_table(*db);
  if (!table) fatal_stop("Failed to initialize templates table", table.error());
  auto seeded = device_templates::seed_builtin_templates(*db);
  if (!seeded) fatal_stop("Failed to seed builtin templates", seeded.error());
  app.manage(std::make_shared<db::DbStateLock>(db::DbState{std::move(*db)}));
}

}  // namespace korvane::app
