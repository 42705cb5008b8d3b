/*
 * Looks a command up by name in five tables and runs its handler, either at once on the calling
 * thread or as a spawned task. In both cases the handler's result goes out through the request's
 * reply. A task first waits for the database setup, if a SetupDone state is registered.
 */
#include <array>

#include "app/command_tables/command_table.hpp"
#include "app/lib.hpp"
#include "app/setup_done.hpp"
#include "platform/runtime.hpp"

namespace korvane::app {
namespace {

// The tables are searched in the listed order and the first match wins, so a name present in two
// tables runs the earlier entry.
const CommandEntry* find_command(std::string_view name) {
  static const std::array tables = {core_commands(), connection_commands(), scanner_commands(),
                                    logging_commands(), templates_commands()};
  for (const auto& table : tables) {
    for (const auto& entry : table) {
      if (entry.name == name) return &entry;
    }
  }
  return nullptr;
}

}  // namespace

bool dispatch_command(platform::App& app, platform::Request& request) {
  const CommandEntry* entry = find_command(request.command);
  if (entry == nullptr) return false;
  if (entry->runs == Runs::ui_thread) {
    request.reply(entry->handler(entry->name, app, request.args));
    return true;
  }
  // The request is moved into the task because the reply is sent after this function has returned;
  // app is held by reference and must outlive the task.
  platform::spawn([entry, &app, request = std::move(request)] {
    if (auto setup = app.state<SetupDone>()) setup->ready.wait();
    request.reply(entry->handler(entry->name, app, request.args));
  });
  return true;
}

}  // namespace korvane::app
