#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/command_tables/command_table.hpp"

namespace korvane::app {
namespace {

constexpr std::string_view kSubsystem = "data logging and history";

const CommandEntry kEntries[] = {
    {"start_logging", Runs::task,
     [](auto command, auto& app, const auto& args) {
       return call_with(command, args, app, not_built(kSubsystem), Arg<Text>{"connectionId"});
     }},
    {"stop_logging", Runs::task,
     [](auto command, auto& app, const auto& args) {
       return call_with(command, args, app, not_built(kSubsystem), Arg<Text>{"sessionId"},
                        LogStateParam{"logState"});
     }},
    {"list_log_sessions", Runs::task,
     [](auto command, auto& app, const auto& args) {
       return call_with(command, args, app, not_built(kSubsystem), DbStateParam{"dbState"});
     }},
    {"get_log_data", Runs::task,
     [](auto command, auto& app, const auto& args) {
       return call_with(command, args, app, not_built(kSubsystem), Arg<Text>{"sessionId"},
                        Arg<std::optional<std::int64_t>>{"startTime"},
                        Arg<std::optional<std::int64_t>>{"endTime"},
                        Arg<std::optional<std::uint32_t>>{"limit"}, DbStateParam{"dbState"});
     }},
    {"delete_log_session", Runs::task,
     [](auto command, auto& app, const auto& args) {
       return call_with(command, args, app, not_built(kSubsystem), Arg<Text>{"sessionId"},
                        DbStateParam{"dbState"});
     }},
    {"export_log", Runs::task,
     [](auto command, auto& app, const auto& args) {
       return call_with(command, args, app, not_built(kSubsystem), Arg<Text>{"sessionId"},
                        Arg<Text>{"format"}, Arg<Text>{"path"}, DbStateParam{"dbState"});
     }},
};

}  // namespace

std::span<const CommandEntry> logging_commands() {
  return kEntries;
}

}  // namespace korvane::app
