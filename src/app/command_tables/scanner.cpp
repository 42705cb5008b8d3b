#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/command_tables/command_table.hpp"

namespace korvane::app {
namespace {

constexpr std::string_view kSubsystem = "the register scanner and device discovery";

const CommandEntry kEntries[] = {
    {"scan_registers", Runs::task,
     [](auto command, auto& app, const auto& args) {
       return call_with(command, args, app, not_built(kSubsystem),
                        Arg<std::vector<std::uint8_t>>{"functionCodes"}, Arg<std::uint16_t>{"startAddress"},
                        Arg<std::uint16_t>{"endAddress"}, Arg<std::uint16_t>{"batchSize"}, AppHandle{},
                        AppStateParam{"state"}, ScanStateParam{"scanState"});
     }},
    {"stop_register_scan", Runs::task,
     [](auto command, auto& app, const auto& args) {
       return call_with(command, args, app, not_built(kSubsystem), ScanStateParam{"scanState"});
     }},
    {"scan_tcp_network", Runs::task,
     [](auto command, auto& app, const auto& args) {
       return call_with(command, args, app, not_built(kSubsystem), Arg<Text>{"ipRangeStart"},
                        Arg<Text>{"ipRangeEnd"}, Arg<std::uint16_t>{"port"}, Arg<std::uint32_t>{"timeoutMs"},
                        AppHandle{}, ScanStateParam{"scanState"});
     }},
    {"scan_rtu_slaves", Runs::task,
     [](auto command, auto& app, const auto& args) {
       return call_with(command, args, app, not_built(kSubsystem), Arg<Text>{"portName"},
                        Arg<std::uint32_t>{"baudRate"}, Arg<Text>{"parity"}, Arg<std::uint8_t>{"stopBits"},
                        Arg<std::uint8_t>{"startId"}, Arg<std::uint8_t>{"endId"},
                        Arg<std::uint32_t>{"timeoutMs"}, AppHandle{}, ScanStateParam{"scanState"});
     }},
    {"stop_scan", Runs::task,
     [](auto command, auto& app, const auto& args) {
       return call_with(command, args, app, not_built(kSubsystem), ScanStateParam{"scanState"});
     }},
};

}  // namespace

std::span<const CommandEntry> scanner_commands() {
  return kEntries;
}

}  // namespace korvane::app
