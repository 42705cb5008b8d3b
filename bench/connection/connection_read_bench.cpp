// Reads of 125 holding registers through the command channel, as the page makes them: invoke_command hands
// read_registers to dispatch_command, which runs it as a task on the link in the registry. Against the
// in-process libmodbus server over TCP loopback and over a pseudo-terminal, next to a bare libmodbus client
// loop on the same server in the same run.
//
// Usage: connection_read_bench [reads]   (default 10000 per path and transport)

#include <atomic>
#include <memory>
#include <optional>
#include <string>

#include "app/lib.hpp"
#include "commands/connection/register_access.hpp"
#include "platform/app.hpp"
#include "platform/command.hpp"
#include "read_bench.hpp"

namespace {

using korvane::Err;
using korvane::Result;
using korvane::bench::kRegisters;
using korvane::bench::ReadOnce;
using korvane::bench::Runner;
using korvane::platform::CommandResult;
using korvane::platform::Json;

// The backend with its states registered, as the program has it after start-up; no database is needed.
korvane::platform::App& backend() {
  static auto* app = [] {
    auto* created = new korvane::platform::App();
    korvane::app::register_startup_states(*created);
    return created;
  }();
  return *app;
}

// Sends one command through the channel and waits for its answer, on an atomic: std::promise's extra futex
// calls cost more than the dispatch itself on this kind of machine.
CommandResult call(const std::string& command, Json args) {
  struct Answer {
    std::atomic<bool> ready{false};
    std::optional<CommandResult> result;
  };
  auto answer = std::make_shared<Answer>();
  korvane::platform::invoke_command(backend(), korvane::app::dispatch_command,
                                    {command, std::move(args), [answer](CommandResult result) {
                                       answer->result.emplace(std::move(result));
                                       answer->ready.store(true, std::memory_order_release);
                                       answer->ready.notify_one();
                                     }});
  answer->ready.wait(false, std::memory_order_acquire);
  return std::move(*answer->result);
}

// A link opened with connect_tcp or connect_rtu through the channel; disconnected when dropped.
Result<std::shared_ptr<const std::string>> open_link(const std::string& connect_command,
                                                     const Json& connect_args) {
  auto id = call(connect_command, connect_args);
  if (!id) return Err{connect_command + ": " + id.error()};
  return std::shared_ptr<const std::string>(new std::string(id->get<std::string>()),
                                            [](const std::string* held) {
                                              (void)call("disconnect", {{"connectionId", *held}});
                                              delete held;
                                            });
}

// read_registers as the page sends it.
Runner dispatcher(const std::string& connect_command, const Json& connect_args) {
  return {"dispatcher", [connect_command, connect_args]() -> Result<ReadOnce> {
            auto link = open_link(connect_command, connect_args);
            if (!link) return Err{link.take_error()};
            const Json read{
                {"functionCode", 3}, {"startAddress", 0}, {"count", kRegisters}, {"connectionId", **link}};
            return ReadOnce([link = *link, read] {
              auto words = call("read_registers", read);
              return words && words->size() == kRegisters;
            });
          }};
}

// The command itself, called on this thread: what the registry and the error mapping add to our client.
Runner command(const std::string& connect_command, const Json& connect_args) {
  return {"command", [connect_command, connect_args]() -> Result<ReadOnce> {
            auto link = open_link(connect_command, connect_args);
            if (!link) return Err{link.take_error()};
            return ReadOnce([link = *link, state = backend().state<korvane::connection::AppState>()] {
              auto words = korvane::connection::read_registers(3, 0, kRegisters, *link, state);
              return words && words->size() == kRegisters;
            });
          }};
}

}  // namespace

// The command called directly and our client on its own are measured too, to tell where the time goes.
int main(int argc, char** argv) {
  using namespace korvane::bench;
  const auto over_tcp = [](std::uint16_t port) {
    const Json args{{"ip", "127.0.0.1"}, {"port", port}, {"slaveId", 1}};
    return std::vector{dispatcher("connect_tcp", args), command("connect_tcp", args), korvane_tcp(port)};
  };
  const auto over_rtu = [](const std::string& path) {
    const Json args{{"portName", path}, {"baudRate", kPtyBaud}, {"dataBits", 8},
                    {"parity", "None"}, {"stopBits", 1},        {"slaveId", 1}};
    return std::vector{dispatcher("connect_rtu", args), command("connect_rtu", args), korvane_rtu(path)};
  };
  return run_benches(argc, argv, {over_tcp, over_rtu});
}
