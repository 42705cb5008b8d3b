/*
 * Registers the greet command, which answers inside the dispatcher and uses no shared state.
 */
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/command_tables/command_table.hpp"
#include "app/lib.hpp"

namespace korvane::app {
namespace {

const CommandEntry kEntries[] = {
    {"greet", Runs::ui_thread,
     [](auto command, auto& app, const auto& args) {
       // The lambda wraps the text from greet in a Result, giving call_with a fallible return
       // type.
       return call_with(
           command, args, app, [](const Text& name) { return Result<Text>(greet(name)); }, Arg<Text>{"name"});
     }},
};

}  // namespace

std::span<const CommandEntry> core_commands() {
  return kEntries;
}

}  // namespace korvane::app
