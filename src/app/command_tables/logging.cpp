/*
 * Connects the page's logging commands to the session, data and export functions of the logging
 * namespace. Each handler passes call_with a small lambda that receives converted arguments and
 * shared state pointers, then calls the real function with references. Starting a session draws on
 * the app handle, the connections, the database and the logging state; stopping one needs the
 * logging state alone. Listing, reading, deleting and exporting work through the database state
 * only.
 */
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/command_tables/command_table.hpp"
#include "commands/logging/log_export.hpp"
#include "commands/logging/logging_sessions.hpp"
#include "commands/logging/register_config.hpp"
#include "commands/logging/session_history.hpp"

namespace korvane::app {
namespace {

using db::DbStateLock;
using logging::LoggingStateLock;
using DbStatePtr = std::shared_ptr<DbStateLock>;
using LogStatePtr = std::shared_ptr<LoggingStateLock>;
using OptionalI64 = std::optional<std::int64_t>;
using OptionalU32 = std::optional<std::uint32_t>;

// The descriptors follow the parameter order of the lambda, not that of the logging function
// behind it. Change a lambda's signature and its descriptor list together.
const CommandEntry kEntries[] = {
    {"start_logging", Runs::task,
     [](auto command, auto& app, const auto& args) {
       return call_with(
           command, args, app,
           [](const Text& connection_id, std::vector<logging::RegisterConfig> registers,
              std::uint32_t interval_ms, const Text& session_name, platform::App& handle,
              const std::shared_ptr<connection::AppState>& app_state, const DbStatePtr& db_state,
              const LogStatePtr& log_state) {
             // The handle moves to the front here, although its descriptor comes fifth. The
             // register list was taken by value so that it can be moved on without another copy.
             // The state pointers are dereferenced unchecked and must not be null.
             return logging::start_logging(handle, connection_id, std::move(registers), interval_ms,
                                           session_name, *app_state, *db_state, *log_state);
           },
           Arg<Text>{"connectionId"}, Arg<std::vector<logging::RegisterConfig>>{"registers"},
           Arg<std::uint32_t>{"intervalMs"}, Arg<Text>{"sessionName"}, AppHandle{}, AppStateParam{"appState"},
           DbStateParam{"dbState"}, LogStateParam{"logState"});
     }},
    {"stop_logging", Runs::task,
     [](auto command, auto& app, const auto& args) {
       return call_with(
           command, args, app,
           [](const Text& session_id, const LogStatePtr& log_state) -> Status<> {
             // This call's outcome is not passed on: the command reports ok() whenever it returns
             // normally, so the page cannot tell from the answer whether the id matched a running
             // session.
             logging::stop_logging(session_id, *log_state);
             return ok();
           },
           Arg<Text>{"sessionId"}, LogStateParam{"logState"});
     }},
    {"list_log_sessions", Runs::task,
     [](auto command, auto& app, const auto& args) {
       return call_with(
           command, args, app,
           [](const DbStatePtr& db_state) { return logging::list_log_sessions(*db_state); },
           DbStateParam{"dbState"});
     }},
    {"get_log_data", Runs::task,
     [](auto command, auto& app, const auto& args) {
       // startTime and endTime have the same type, so swapping their descriptors would still
       // compile and would reverse the requested range. The three optionals go on unchanged, which
       // leaves the meaning of an absent bound or limit to logging::get_log_data.
       return call_with(
           command, args, app,
           [](const Text& session_id, OptionalI64 start_time, OptionalI64 end_time, OptionalU32 limit,
              const DbStatePtr& db_state) {
             return logging::get_log_data(session_id, start_time, end_time, limit, *db_state);
           },
           Arg<Text>{"sessionId"}, Arg<OptionalI64>{"startTime"}, Arg<OptionalI64>{"endTime"},
           Arg<OptionalU32>{"limit"}, DbStateParam{"dbState"});
     }},
    {"delete_log_session", Runs::task,
     [](auto command, auto& app, const auto& args) {
       return call_with(
           command, args, app,
           [](const Text& session_id, const DbStatePtr& db_state) {
             return logging::delete_log_session(session_id, *db_state);
           },
           Arg<Text>{"sessionId"}, DbStateParam{"dbState"});
     }},
    {"export_log", Runs::task,
     [](auto command, auto& app, const auto& args) {
       // Three text arguments in a row look alike to the compiler; only their order keeps session,
       // format and path apart.
       return call_with(
           command, args, app,
           [](const Text& session_id, const Text& format, const Text& path, const DbStatePtr& db_state) {
             return logging::export_log(session_id, format, path, *db_state);
           },
           Arg<Text>{"sessionId"}, Arg<Text>{"format"}, Arg<Text>{"path"}, DbStateParam{"dbState"});
     }},
};

}  // namespace

std::span<const CommandEntry> logging_commands() {
  return kEntries;
}

}  // namespace korvane::app
