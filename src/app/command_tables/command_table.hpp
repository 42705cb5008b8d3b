#pragma once

#include <span>
#include <string>
#include <string_view>

#include "commands/connection/app_state.hpp"
#include "commands/discovery/scan_state.hpp"
#include "commands/logging/logging_state.hpp"
#include "db/db_state.hpp"
#include "platform/command_args.hpp"

namespace korvane::app {

// Commands marked ui_thread answer inside the dispatcher; the others run as one task per call.
enum class Runs { ui_thread, task };

// Takes the command's arguments and states from the request and runs it.
using Handler = platform::CommandResult (*)(std::string_view command, platform::App& app,
                                            const platform::Json& args);

struct CommandEntry {
  std::string_view name;
  Runs runs;
  Handler handler;
};

// One table per subsystem; together they hold the 37 commands.
std::span<const CommandEntry> core_commands();
std::span<const CommandEntry> connection_commands();
std::span<const CommandEntry> scanner_commands();
std::span<const CommandEntry> logging_commands();
std::span<const CommandEntry> templates_commands();

using platform::AppHandle;
using platform::Arg;
using platform::call_with;
using platform::CommandResult;
using platform::Json;
using platform::State;
using Text = std::string;
using OptionalText = std::optional<std::string>;
using AppStateParam = State<connection::AppState>;
using ScanStateParam = State<discovery::ScanStateLock>;
using LogStateParam = State<logging::LoggingStateLock>;
using DbStateParam = State<db::DbStateLock>;

}  // namespace korvane::app
