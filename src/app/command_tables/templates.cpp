#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/command_tables/command_table.hpp"

namespace korvane::app {
namespace {

constexpr std::string_view kSubsystem = "the device templates and connection profiles";

const CommandEntry kEntries[] = {
    {"list_templates", Runs::task,
     [](auto command, auto& app, const auto& args) {
       return call_with(command, args, app, not_built(kSubsystem), Arg<OptionalText>{"search"},
                        Arg<OptionalText>{"category"}, DbStateParam{"dbState"});
     }},
    {"load_template", Runs::task,
     [](auto command, auto& app, const auto& args) {
       return call_with(command, args, app, not_built(kSubsystem), Arg<Text>{"id"}, DbStateParam{"dbState"});
     }},
    {"save_user_template", Runs::task,
     [](auto command, auto& app, const auto& args) {
       return call_with(command, args, app, not_built(kSubsystem), DbStateParam{"dbState"});
     }},
    {"delete_user_template", Runs::task,
     [](auto command, auto& app, const auto& args) {
       return call_with(command, args, app, not_built(kSubsystem), Arg<Text>{"id"}, DbStateParam{"dbState"});
     }},
    {"import_template", Runs::task,
     [](auto command, auto& app, const auto& args) {
       return call_with(command, args, app, not_built(kSubsystem), Arg<Text>{"json"},
                        DbStateParam{"dbState"});
     }},
    {"export_template", Runs::task,
     [](auto command, auto& app, const auto& args) {
       return call_with(command, args, app, not_built(kSubsystem), Arg<Text>{"id"}, DbStateParam{"dbState"});
     }},
    {"list_profiles", Runs::task,
     [](auto command, auto& app, const auto& args) {
       return call_with(command, args, app, not_built(kSubsystem), DbStateParam{"dbState"});
     }},
    {"save_profile", Runs::task,
     [](auto command, auto& app, const auto& args) {
       return call_with(command, args, app, not_built(kSubsystem), DbStateParam{"dbState"});
     }},
    {"load_profile", Runs::task,
     [](auto command, auto& app, const auto& args) {
       return call_with(command, args, app, not_built(kSubsystem), Arg<Text>{"id"}, DbStateParam{"dbState"});
     }},
    {"delete_profile", Runs::task,
     [](auto command, auto& app, const auto& args) {
       return call_with(command, args, app, not_built(kSubsystem), Arg<Text>{"id"}, DbStateParam{"dbState"});
     }},
    {"import_profile", Runs::task,
     [](auto command, auto& app, const auto& args) {
       return call_with(command, args, app, not_built(kSubsystem), Arg<Text>{"json"},
                        DbStateParam{"dbState"});
     }},
    {"export_profile", Runs::task,
     [](auto command, auto& app, const auto& args) {
       return call_with(command, args, app, not_built(kSubsystem), Arg<Text>{"id"}, DbStateParam{"dbState"});
     }},
};

}  // namespace

std::span<const CommandEntry> templates_commands() {
  return kEntries;
}

}  // namespace korvane::app
