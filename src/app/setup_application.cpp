/*
 * Makes the database ready on a thread of its own and signals when that is done. The steps depend
 * on their order: schema, templates table, built-in templates, and last the registration of
 * DbState, so the state is not visible half prepared.
 */
#include <future>
#include <memory>

#include "app/fatal_stop.hpp"
#include "app/large_stack.hpp"
#include "app/lib.hpp"
#include "app/setup_done.hpp"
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

void start_setup_application(platform::App& app) {
  auto finished = std::make_shared<std::promise<void>>();
  // Registered before the thread starts: a command task that found no SetupDone would skip the
  // wait and could run without a DbState.
  app.manage(std::make_shared<SetupDone>(SetupDone{finished->get_future().share()}));
  start_on_large_stack([&app, finished] {
    setup_application(app);
    // Set only after DbState is registered, so a task released by the future finds it.
    finished->set_value();
  });
}

}  // namespace korvane::app
