/*
 * Exposes the register, network and serial scans together with the commands that stop them. The
 * scans and both stop commands receive the same kind of shared ScanStateLock, the only thing a
 * stop command is given to act on. Scans also take the app handle, through which they emit
 * progress and results while the call is still running.
 */
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/command_tables/command_table.hpp"
#include "commands/discovery/network_discovery.hpp"
#include "commands/discovery/scan_state.hpp"
#include "commands/discovery/serial_discovery.hpp"
#include "commands/modbus/register_scan.hpp"
#include "commands/modbus/stop_register_scan.hpp"

namespace korvane::app {
namespace {

const CommandEntry kEntries[] = {
    {"scan_registers", Runs::task,
     [](auto command, auto& app, const auto& args) {
       // The end address is inclusive: 0 to 65535 covers 65536 addresses, a count that would not
       // itself fit the 16-bit type. Only this scan needs the connection state.
       return call_with(command, args, app, scanner::scan_registers,
                        Arg<std::vector<std::uint8_t>>{"functionCodes"}, Arg<std::uint16_t>{"startAddress"},
                        Arg<std::uint16_t>{"endAddress"}, Arg<std::uint16_t>{"batchSize"}, AppHandle{},
                        AppStateParam{"state"}, ScanStateParam{"scanState"});
     }},
    {"stop_register_scan", Runs::task,
     [](auto command, auto& app, const auto& args) {
       return call_with(command, args, app, scanner::stop_register_scan, ScanStateParam{"scanState"});
     }},
    {"scan_tcp_network", Runs::task,
     [](auto command, auto& app, const auto& args) {
       // The call lasts as long as the scan, which can be seconds when hosts stay silent, so it
       // must not be marked ui_thread.
       return call_with(command, args, app, discovery::scan_tcp_network, Arg<Text>{"ipRangeStart"},
                        Arg<Text>{"ipRangeEnd"}, Arg<std::uint16_t>{"port"}, Arg<std::uint32_t>{"timeoutMs"},
                        AppHandle{}, ScanStateParam{"scanState"});
     }},
    {"scan_rtu_slaves", Runs::task,
     [](auto command, auto& app, const auto& args) {
       return call_with(command, args, app, discovery::scan_rtu_slaves, Arg<Text>{"portName"},
                        Arg<std::uint32_t>{"baudRate"}, Arg<Text>{"parity"}, Arg<std::uint8_t>{"stopBits"},
                        Arg<std::uint8_t>{"startId"}, Arg<std::uint8_t>{"endId"},
                        Arg<std::uint32_t>{"timeoutMs"}, AppHandle{}, ScanStateParam{"scanState"});
     }},
    {"stop_scan", Runs::task,
     [](auto command, auto& app, const auto& args) {
       return call_with(command, args, app, discovery::stop_scan, ScanStateParam{"scanState"});
     }},
};

}  // namespace

std::span<const CommandEntry> scanner_commands() {
  return kEntries;
}

}  // namespace korvane::app
