#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/lib.hpp"
#include "commands/connection/app_state.hpp"
#include "commands/discovery/scan_state.hpp"
#include "commands/logging/db_state.hpp"
#include "commands/logging/logging_state.hpp"
#include "platform/command_args.hpp"
#include "platform/runtime.hpp"

namespace korvane::app {
namespace {

using platform::AppHandle;
using platform::Arg;
using platform::call_with;
using platform::CommandResult;
using platform::Json;
using platform::State;
using Text = std::string;
using OptionalText = std::optional<std::string>;

enum class Runs { ui_thread, task };

using Handler = CommandResult (*)(std::string_view command, platform::App& app, const Json& args);

struct CommandEntry {
  std::string_view name;
  Runs runs;
  Handler handler;
};

// Stands in for a command whose subsystem is not part of this build yet: it takes its arguments like the real
// command and then says so.
auto not_built(std::string_view subsystem) {
  return [subsystem](auto&&...) -> CommandResult {
    return Err("this command is not available yet: " + std::string(subsystem) + " is not built");
  };
}

constexpr std::string_view kConnections = "connections and register access";
constexpr std::string_view kScanner = "the register scanner and device discovery";
constexpr std::string_view kLogging = "data logging and history";
constexpr std::string_view kTemplates = "the device templates and connection profiles";

using AppStateParam = State<connection::AppState>;
using ScanStateParam = State<discovery::ScanStateLock>;
using LogStateParam = State<logging::LoggingStateLock>;
using DbStateParam = State<logging::DbStateLock>;

const std::array<CommandEntry, 37> kCommands{{
    {"greet", Runs::ui_thread,
     [](auto command, auto& app, const auto& args) {
       return call_with(command, args, app, [](const Text& name) { return Result<Text>(greet(name)); },
                        Arg<Text>{"name"});
     }},
    {"get_local_ip", Runs::ui_thread,
     [](auto command, auto& app, const auto& args) { return call_with(command, args, app, not_built(kConnections)); }},
    {"list_serial_ports", Runs::ui_thread,
     [](auto command, auto& app, const auto& args) { return call_with(command, args, app, not_built(kConnections)); }},
    {"connect_tcp", Runs::task,
     [](auto command, auto& app, const auto& args) {
       return call_with(command, args, app, not_built(kConnections), Arg<Text>{"ip"}, Arg<std::uint16_t>{"port"},
                        Arg<std::uint8_t>{"slaveId"}, AppStateParam{"state"});
     }},
    {"connect_rtu", Runs::task,
     [](auto command, auto& app, const auto& args) {
       return call_with(command, args, app, not_built(kConnections), Arg<Text>{"portName"},
                        Arg<std::uint32_t>{"baudRate"}, Arg<std::uint8_t>{"dataBits"}, Arg<Text>{"parity"},
                        Arg<std::uint8_t>{"stopBits"}, Arg<std::uint8_t>{"slaveId"}, AppStateParam{"state"});
     }},
    {"connect_ascii", Runs::task,
     [](auto command, auto& app, const auto& args) {
       return call_with(command, args, app, not_built(kConnections), Arg<Text>{"portName"},
                        Arg<std::uint32_t>{"baudRate"}, Arg<std::uint8_t>{"dataBits"}, Arg<Text>{"parity"},
                        Arg<std::uint8_t>{"stopBits"}, Arg<std::uint8_t>{"slaveId"}, AppStateParam{"state"});
     }},
    {"disconnect", Runs::task,
     [](auto command, auto& app, const auto& args) {
       return call_with(command, args, app, not_built(kConnections), Arg<OptionalText>{"connectionId"},
                        AppStateParam{"state"});
     }},
    {"list_connections", Runs::task,
     [](auto command, auto& app, const auto& args) {
       return call_with(command, args, app, not_built(kConnections), AppStateParam{"state"});
     }},
    {"get_connection_status", Runs::task,
     [](auto command, auto& app, const auto& args) {
       return call_with(command, args, app, not_built(kConnections), AppStateParam{"state"});
     }},
    {"read_registers", Runs::task,
     [](auto command, auto& app, const auto& args) {
       return call_with(command, args, app, not_built(kConnections), Arg<std::uint8_t>{"functionCode"},
                        Arg<std::uint16_t>{"startAddress"}, Arg<std::uint16_t>{"count"},
                        Arg<OptionalText>{"connectionId"}, AppStateParam{"state"});
     }},
    {"write_single_coil", Runs::task,
     [](auto command, auto& app, const auto& args) {
       return call_with(command, args, app, not_built(kConnections), Arg<std::uint16_t>{"address"},
                        Arg<bool>{"value"}, Arg<OptionalText>{"connectionId"}, AppStateParam{"state"});
     }},
    {"write_multiple_coils", Runs::task,
     [](auto command, auto& app, const auto& args) {
       return call_with(command, args, app, not_built(kConnections), Arg<std::uint16_t>{"address"},
                        Arg<std::vector<bool>>{"values"}, Arg<OptionalText>{"connectionId"}, AppStateParam{"state"});
     }},
    {"write_single_register", Runs::task,
     [](auto command, auto& app, const auto& args) {
       return call_with(command, args, app, not_built(kConnections), Arg<std::uint16_t>{"address"},
                        Arg<std::uint16_t>{"value"}, Arg<OptionalText>{"connectionId"}, AppStateParam{"state"});
     }},
    {"write_multiple_registers", Runs::task,
     [](auto command, auto& app, const auto& args) {
       return call_with(command, args, app, not_built(kConnections), Arg<std::uint16_t>{"address"},
                        Arg<std::vector<std::uint16_t>>{"values"}, Arg<OptionalText>{"connectionId"},
                        AppStateParam{"state"});
     }},
    {"scan_registers", Runs::task,
     [](auto command, auto& app, const auto& args) {
       return call_with(command, args, app, not_built(kScanner), Arg<std::vector<std::uint8_t>>{"functionCodes"},
                        Arg<std::uint16_t>{"startAddress"}, Arg<std::uint16_t>{"endAddress"},
                        Arg<std::uint16_t>{"batchSize"}, AppHandle{}, AppStateParam{"state"},
                        ScanStateParam{"scanState"});
     }},
    {"stop_register_scan", Runs::task,
     [](auto command, auto& app, const auto& args) {
       return call_with(command, args, app, not_built(kScanner), ScanStateParam{"scanState"});
     }},
    {"scan_tcp_network", Runs::task,
     [](auto command, auto& app, const auto& args) {
       return call_with(command, args, app, not_built(kScanner), Arg<Text>{"ipRangeStart"}, Arg<Text>{"ipRangeEnd"},
                        Arg<std::uint16_t>{"port"}, Arg<std::uint32_t>{"timeoutMs"}, AppHandle{},
                        ScanStateParam{"scanState"});
     }},
    {"scan_rtu_slaves", Runs::task,
     [](auto command, auto& app, const auto& args) {
       return call_with(command, args, app, not_built(kScanner), Arg<Text>{"portName"}, Arg<std::uint32_t>{"baudRate"},
                        Arg<Text>{"parity"}, Arg<std::uint8_t>{"stopBits"}, Arg<std::uint8_t>{"startId"},
                        Arg<std::uint8_t>{"endId"}, Arg<std::uint32_t>{"timeoutMs"}, AppHandle{},
                        ScanStateParam{"scanState"});
     }},
    {"stop_scan", Runs::task,
     [](auto command, auto& app, const auto& args) {
       return call_with(command, args, app, not_built(kScanner), ScanStateParam{"scanState"});
     }},
    {"start_logging", Runs::task,
     [](auto command, auto& app, const auto& args) {
       return call_with(command, args, app, not_built(kLogging), Arg<Text>{"connectionId"});
     }},
    {"stop_logging", Runs::task,
     [](auto command, auto& app, const auto& args) {
       return call_with(command, args, app, not_built(kLogging), Arg<Text>{"sessionId"}, LogStateParam{"logState"});
     }},
    {"list_log_sessions", Runs::task,
     [](auto command, auto& app, const auto& args) {
       return call_with(command, args, app, not_built(kLogging), DbStateParam{"dbState"});
     }},
    {"get_log_data", Runs::task,
     [](auto command, auto& app, const auto& args) {
       return call_with(command, args, app, not_built(kLogging), Arg<Text>{"sessionId"},
                        Arg<std::optional<std::int64_t>>{"startTime"}, Arg<std::optional<std::int64_t>>{"endTime"},
                        Arg<std::optional<std::uint32_t>>{"limit"}, DbStateParam{"dbState"});
     }},
    {"delete_log_session", Runs::task,
     [](auto command, auto& app, const auto& args) {
       return call_with(command, args, app, not_built(kLogging), Arg<Text>{"sessionId"}, DbStateParam{"dbState"});
     }},
    {"export_log", Runs::task,
     [](auto command, auto& app, const auto& args) {
       return call_with(command, args, app, not_built(kLogging), Arg<Text>{"sessionId"}, Arg<Text>{"format"},
                        Arg<Text>{"path"}, DbStateParam{"dbState"});
     }},
    {"list_templates", Runs::task,
     [](auto command, auto& app, const auto& args) {
       return call_with(command, args, app, not_built(kTemplates), Arg<OptionalText>{"search"},
                        Arg<OptionalText>{"category"}, DbStateParam{"dbState"});
     }},
    {"load_template", Runs::task,
     [](auto command, auto& app, const auto& args) {
       return call_with(command, args, app, not_built(kTemplates), Arg<Text>{"id"}, DbStateParam{"dbState"});
     }},
    {"save_user_template", Runs::task,
     [](auto command, auto& app, const auto& args) {
       return call_with(command, args, app, not_built(kTemplates), DbStateParam{"dbState"});
     }},
    {"delete_user_template", Runs::task,
     [](auto command, auto& app, const auto& args) {
       return call_with(command, args, app, not_built(kTemplates), Arg<Text>{"id"}, DbStateParam{"dbState"});
     }},
    {"import_template", Runs::task,
     [](auto command, auto& app, const auto& args) {
       return call_with(command, args, app, not_built(kTemplates), Arg<Text>{"json"}, DbStateParam{"dbState"});
     }},
    {"export_template", Runs::task,
     [](auto command, auto& app, const auto& args) {
       return call_with(command, args, app, not_built(kTemplates), Arg<Text>{"id"}, DbStateParam{"dbState"});
     }},
    {"list_profiles", Runs::task,
     [](auto command, auto& app, const auto& args) {
       return call_with(command, args, app, not_built(kTemplates), DbStateParam{"dbState"});
     }},
    {"save_profile", Runs::task,
     [](auto command, auto& app, const auto& args) {
       return call_with(command, args, app, not_built(kTemplates), DbStateParam{"dbState"});
     }},
    {"load_profile", Runs::task,
     [](auto command, auto& app, const auto& args) {
       return call_with(command, args, app, not_built(kTemplates), Arg<Text>{"id"}, DbStateParam{"dbState"});
     }},
    {"delete_profile", Runs::task,
     [](auto command, auto& app, const auto& args) {
       return call_with(command, args, app, not_built(kTemplates), Arg<Text>{"id"}, DbStateParam{"dbState"});
     }},
    {"import_profile", Runs::task,
     [](auto command, auto& app, const auto& args) {
       return call_with(command, args, app, not_built(kTemplates), Arg<Text>{"json"}, DbStateParam{"dbState"});
     }},
    {"export_profile", Runs::task,
     [](auto command, auto& app, const auto& args) {
       return call_with(command, args, app, not_built(kTemplates), Arg<Text>{"id"}, DbStateParam{"dbState"});
     }},
}};

const CommandEntry* find_command(std::string_view name) {
  for (const auto& entry : kCommands) {
    if (entry.name == name) return &entry;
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
  platform::spawn([entry, &app, request = std::move(request)] {
    request.reply(entry->handler(entry->name, app, request.args));
  });
  return true;
}

}  // namespace korvane::app
