#pragma once

#include <string>

#include "db/database.hpp"
#include "platform/app.hpp"
#include "platform/command.hpp"
#include "platform/embedded_files.hpp"
#include "platform/event_loop.hpp"
#include "util/result.hpp"

namespace korvane::app {

// The program's entry: registers the shared states, builds the context with the front-end files and enters
// the platform's event loop; ends the process when the loop ends.
[[noreturn]] void run(platform::EmbeddedFiles embedded_files, const platform::EventLoop& event_loop);

// Registers the three states that exist before the database: AppState, ScanState and LoggingState.
void register_startup_states(platform::App& app);

// Opens the database, makes sure the schema and the built-in catalogue are there, registers DbState.
// A failing step is a fatal stop.
void setup_application(platform::App& app);

// Runs `setup_application` beside the calling thread and returns at once, so that the window's thread serves
// the page while the database is made ready (its first creation syncs the file dozens of times). Until then
// the commands that run as tasks wait for it; none that answers on the window's thread uses the database.
void start_setup_application(platform::App& app);

Result<db::Database> init_database(const platform::App& app);
Status<> init_templates_table(db::Database& db);

bool dispatch_command(platform::App& app, platform::Request& request);

std::string greet(const std::string& name);

}  // namespace korvane::app
