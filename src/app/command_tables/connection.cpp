/*
 * Maps the page's connection and register-access commands to the functions in the connection
 * namespace. A call reaches a handler with its JSON arguments; call_with turns the listed
 * descriptors into typed parameters, runs the function and yields the CommandResult. The two local
 * queries need neither arguments nor state and answer inside the dispatcher. The remaining
 * commands run as tasks and share the connection::AppState, in which connections opened by one
 * call are found by later ones.
 */
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/command_tables/command_table.hpp"
#include "commands/connection/connect_tcp.hpp"
#include "commands/connection/local_ip.hpp"
#include "commands/connection/register_access.hpp"
#include "commands/connection/registry_commands.hpp"
#include "commands/connection/serial_connect.hpp"
#include "commands/connection/serial_ports.hpp"

namespace korvane::app {
namespace {

// The lambdas capture nothing, so they convert to the plain Handler pointer, and their return type
// must be exactly CommandResult. Descriptors stand in the parameter order of the target function.
// The quoted names are the keys the page sends, so renaming one here breaks its callers without a
// compile error.
const CommandEntry kEntries[] = {
    {"get_local_ip", Runs::ui_thread,
     [](auto command, auto& app, const auto& args) {
       return call_with(command, args, app, connection::get_local_ip);
     }},
    {"list_serial_ports", Runs::ui_thread,
     [](auto command, auto& app, const auto& args) {
       return call_with(command, args, app, connection::list_serial_ports);
     }},
    {"connect_tcp", Runs::task,
     [](auto command, auto& app, const auto& args) {
       return call_with(command, args, app, connection::connect_tcp, Arg<Text>{"ip"},
                        Arg<std::uint16_t>{"port"}, Arg<std::uint8_t>{"slaveId"}, AppStateParam{"state"});
     }},
    {"connect_rtu", Runs::task,
     [](auto command, auto& app, const auto& args) {
       // The baud rate needs 32 bits, since a common rate such as 115200 exceeds the 65535 limit
       // of 16. dataBits, stopBits and slaveId are all 8-bit, so the compiler would not notice two
       // of them being swapped.
       return call_with(command, args, app, connection::connect_rtu, Arg<Text>{"portName"},
                        Arg<std::uint32_t>{"baudRate"}, Arg<std::uint8_t>{"dataBits"}, Arg<Text>{"parity"},
                        Arg<std::uint8_t>{"stopBits"}, Arg<std::uint8_t>{"slaveId"}, AppStateParam{"state"});
     }},
    {"connect_ascii", Runs::task,
     [](auto command, auto& app, const auto& args) {
       // Takes the same descriptors in the same order as connect_rtu; only the function called
       // sets the two modes apart.
       return call_with(command, args, app, connection::connect_ascii, Arg<Text>{"portName"},
                        Arg<std::uint32_t>{"baudRate"}, Arg<std::uint8_t>{"dataBits"}, Arg<Text>{"parity"},
                        Arg<std::uint8_t>{"stopBits"}, Arg<std::uint8_t>{"slaveId"}, AppStateParam{"state"});
     }},
    {"disconnect", Runs::task,
     [](auto command, auto& app, const auto& args) {
       // The id is optional in the type, so what a missing one means is decided by
       // connection::disconnect, not by this table.
       return call_with(command, args, app, connection::disconnect, Arg<OptionalText>{"connectionId"},
                        AppStateParam{"state"});
     }},
    {"list_connections", Runs::task,
     [](auto command, auto& app, const auto& args) {
       return call_with(command, args, app, connection::list_connections, AppStateParam{"state"});
     }},
    {"get_connection_status", Runs::task,
     [](auto command, auto& app, const auto& args) {
       // Takes no connectionId, unlike the read and write commands, so a caller cannot select a
       // connection here.
       return call_with(command, args, app, connection::get_connection_status, AppStateParam{"state"});
     }},
    {"read_registers", Runs::task,
     [](auto command, auto& app, const auto& args) {
       return call_with(command, args, app, connection::read_registers, Arg<std::uint8_t>{"functionCode"},
                        Arg<std::uint16_t>{"startAddress"}, Arg<std::uint16_t>{"count"},
                        Arg<OptionalText>{"connectionId"}, AppStateParam{"state"});
     }},
    {"write_single_coil", Runs::task,
     [](auto command, auto& app, const auto& args) {
       return call_with(command, args, app, connection::write_single_coil, Arg<std::uint16_t>{"address"},
                        Arg<bool>{"value"}, Arg<OptionalText>{"connectionId"}, AppStateParam{"state"});
     }},
    {"write_multiple_coils", Runs::task,
     [](auto command, auto& app, const auto& args) {
       return call_with(command, args, app, connection::write_multiple_coils, Arg<std::uint16_t>{"address"},
                        Arg<std::vector<bool>>{"values"}, Arg<OptionalText>{"connectionId"},
                        AppStateParam{"state"});
     }},
    {"write_single_register", Runs::task,
     [](auto command, auto& app, const auto& args) {
       return call_with(command, args, app, connection::write_single_register, Arg<std::uint16_t>{"address"},
                        Arg<std::uint16_t>{"value"}, Arg<OptionalText>{"connectionId"},
                        AppStateParam{"state"});
     }},
    {"write_multiple_registers", Runs::task,
     [](auto command, auto& app, const auto& args) {
       return call_with(command, args, app, connection::write_multiple_registers,
                        Arg<std::uint16_t>{"address"}, Arg<std::vector<std::uint16_t>>{"values"},
                        Arg<OptionalText>{"connectionId"}, AppStateParam{"state"});
     }},
};

}  // namespace

// The span refers to a static array, so it stays valid for the life of the program and callers own
// nothing.
std::span<const CommandEntry> connection_commands() {
  return kEntries;
}

}  // namespace korvane::app
