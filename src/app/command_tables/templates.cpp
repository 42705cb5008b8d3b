/*
 * Serves two parallel sets of commands over one database state: device templates and connection
 * profiles, both with list, save, load, delete, import and export. The handlers let call_with
 * convert the JSON arguments, and a lambda then passes them to the matching function with the
 * database state as a reference. Save takes a structured record, while import takes text that the
 * called function has to read itself. No connection, scan or logging state is involved.
 */
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "app/command_tables/command_table.hpp"
#include "commands/device_templates/template_commands.hpp"
#include "commands/templates/profile_commands.hpp"

namespace korvane::app {
namespace {

using db::DbStateLock;
using device_templates::DeviceTemplate;
using templates::ConnectionProfile;
using DbStatePtr = std::shared_ptr<DbStateLock>;

// The entries run as tasks because they work through the database state, which keeps that work out
// of the dispatcher. Key names belong to the page's interface: the same "id" key serves both
// templates and profiles, so the command name alone decides which kind is meant.
const CommandEntry kEntries[] = {
    {"list_templates", Runs::task,
     [](auto command, auto& app, const auto& args) {
       return call_with(
           command, args, app,
           [](OptionalText search, OptionalText category, const DbStatePtr& db_state) {
             // Both filters arrive by value and are moved on, so the strings are not copied again.
             // Either can be empty, independently of the other.
             return device_templates::list_templates(std::move(search), std::move(category), *db_state);
           },
           Arg<OptionalText>{"search"}, Arg<OptionalText>{"category"}, DbStateParam{"dbState"});
     }},
    {"load_template", Runs::task,
     [](auto command, auto& app, const auto& args) {
       return call_with(
           command, args, app,
           [](const Text& id, const DbStatePtr& db_state) {
             return device_templates::load_template(id, *db_state);
           },
           Arg<Text>{"id"}, DbStateParam{"dbState"});
     }},
    {"save_user_template", Runs::task,
     [](auto command, auto& app, const auto& args) {
       // The record is converted from JSON before the lambda runs, so the lambda only ever sees a
       // complete DeviceTemplate. The key is "template", a reserved word in C++, hence the longer
       // parameter name.
       return call_with(
           command, args, app,
           [](DeviceTemplate device_template, const DbStatePtr& db_state) {
             return device_templates::save_user_template(std::move(device_template), *db_state);
           },
           Arg<DeviceTemplate>{"template"}, DbStateParam{"dbState"});
     }},
    {"delete_user_template", Runs::task,
     [](auto command, auto& app, const auto& args) {
       return call_with(
           command, args, app,
           [](const Text& id, const DbStatePtr& db_state) {
             return device_templates::delete_user_template(id, *db_state);
           },
           Arg<Text>{"id"}, DbStateParam{"dbState"});
     }},
    {"import_template", Runs::task,
     [](auto command, auto& app, const auto& args) {
       // The "json" argument is a string holding a JSON document, not a nested object. The text
       // returned by export_template can be passed back here as it is.
       return call_with(
           command, args, app,
           [](const Text& json, const DbStatePtr& db_state) {
             return device_templates::import_template(json, *db_state);
           },
           Arg<Text>{"json"}, DbStateParam{"dbState"});
     }},
    {"export_template", Runs::task,
     [](auto command, auto& app, const auto& args) {
       return call_with(
           command, args, app,
           [](const Text& id, const DbStatePtr& db_state) {
             return device_templates::export_template(id, *db_state);
           },
           Arg<Text>{"id"}, DbStateParam{"dbState"});
     }},
    {"list_profiles", Runs::task,
     [](auto command, auto& app, const auto& args) {
       // Unlike list_templates, this takes no search text or category, so any filtering of
       // profiles is left to the caller.
       return call_with(
           command, args, app, [](const DbStatePtr& db_state) { return templates::list_profiles(*db_state); },
           DbStateParam{"dbState"});
     }},
    {"save_profile", Runs::task,
     [](auto command, auto& app, const auto& args) {
       // ConnectionProfile is taken by value and moved into save_profile, which therefore gets its
       // own record, independent of the request's JSON.
       return call_with(
           command, args, app,
           [](ConnectionProfile profile, const DbStatePtr& db_state) {
             return templates::save_profile(std::move(profile), *db_state);
           },
           Arg<ConnectionProfile>{"profile"}, DbStateParam{"dbState"});
     }},
    {"load_profile", Runs::task,
     [](auto command, auto& app, const auto& args) {
       return call_with(
           command, args, app,
           [](const Text& id, const DbStatePtr& db_state) { return templates::load_profile(id, *db_state); },
           Arg<Text>{"id"}, DbStateParam{"dbState"});
     }},
    {"delete_profile", Runs::task,
     [](auto command, auto& app, const auto& args) {
       return call_with(
           command, args, app,
           [](const Text& id, const DbStatePtr& db_state) {
             return templates::delete_profile(id, *db_state);
           },
           Arg<Text>{"id"}, DbStateParam{"dbState"});
     }},
    {"import_profile", Runs::task,
     [](auto command, auto& app, const auto& args) {
       // As with templates, the document travels as text, so a malformed profile is met inside
       // templates::import_profile and not during argument conversion.
       return call_with(
           command, args, app,
           [](const Text& json, const DbStatePtr& db_state) {
             return templates::import_profile(json, *db_state);
           },
           Arg<Text>{"json"}, DbStateParam{"dbState"});
     }},
    {"export_profile", Runs::task,
     [](auto command, auto& app, const auto& args) {
       return call_with(
           command, args, app,
           [](const Text& id, const DbStatePtr& db_state) {
             return templates::export_profile(id, *db_state);
           },
           Arg<Text>{"id"}, DbStateParam{"dbState"});
     }},
};

}  // namespace

// Each table file has its own kEntries in an unnamed namespace, so the equal names do not clash at
// link time; this function is the way to reach this one.
std::span<const CommandEntry> templates_commands() {
  return kEntries;
}

}  // namespace korvane::app
