#include "commands/discovery/network_discovery.hpp"

#include <arpa/inet.h>
#include <netinet/in.h>

#include <optional>
#include <semaphore>

#include "commands/discovery/ipv4.hpp"
#include "commands/discovery/progress.hpp"
#include "modbus/tcp.hpp"
#include "platform/runtime.hpp"

namespace korvane::discovery {
namespace {

using Clock = std::chrono::steady_clock;

constexpr std::uint8_t kProbeUnit = 1;

struct HostAnswer {
  std::optional<std::uint8_t> exception_code;
};

// Connects within the time-out and reads holding register 0 within a fresh one; no answer means the host did
// not accept the connection. The connection is closed on return.
std::optional<HostAnswer> ask_host(std::uint32_t address, std::uint16_t port,
                                   std::chrono::milliseconds timeout) {
  sockaddr_in target{};
  target.sin_family = AF_INET;
  target.sin_port = htons(port);
  target.sin_addr.s_addr = htonl(address);
  auto client =
      modbus::tcp::connect(reinterpret_cast<const sockaddr&>(target), sizeof target, kProbeUnit, timeout);
  if (!client) return std::nullopt;
  client->set_timeout(timeout);
  auto read = client->read_holding_registers(0, 1);
  HostAnswer answer;
  if (!read && read.error().is_exception()) answer.exception_code = read.error().exception_code;
  return answer;
}

Json tcp_discovery_result(const std::string& ip, std::uint16_t port, const HostAnswer& answer,
                          std::uint64_t response_time_ms) {
  Json payload = Json::object();
  payload["ip"] = ip;
  payload["port"] = port;
  payload["responded"] = true;
  payload["slave_id"] = kProbeUnit;
  payload["exception_code"] = answer.exception_code ? Json(*answer.exception_code) : Json(nullptr);
  payload["response_time_ms"] = response_time_ms;
  return payload;
}

// The permits of one discovery and its probe context, kept alive by whichever of the command and its probes
// ends last.
struct Discovery {
  Discovery(platform::App& app, std::uint16_t port, std::chrono::milliseconds timeout, std::uint32_t total)
      : context{app, port, timeout, total} {}
  ProbeContext context;
  std::counting_semaphore<kProbesAtWork> permits{kProbesAtWork};
};

}  // namespace

void probe_tcp_target(ProbeContext& context, std::uint32_t address) {
  const auto started = Clock::now();
  const auto answer = ask_host(address, context.port, context.timeout);
  const auto response_time =
      std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - started).count();
  const std::uint32_t scanned = context.scanned.fetch_add(1) + 1;
  if (answer) {
    context.app.emit("discovery_result",
                     tcp_discovery_result(ipv4_text(ipv4_octets(address)), context.port, *answer,
                                          static_cast<std::uint64_t>(response_time)));
  }
  context.app.emit("discovery_progress", discovery_progress(scanned, context.total));
}

Status<> scan_tcp_network(const std::string& ip_range_start, const std::string& ip_range_end,
                          std::uint16_t port, std::uint32_t timeout_ms, platform::App& app,
                          const std::shared_ptr<ScanStateLock>& scan_state) {
  const SharedStopFlag stop = begin_scan(*scan_state);
  const auto first = parse_ipv4(ip_range_start);
  if (!first) return Err{first.error()};
  const auto last = parse_ipv4(ip_range_end);
  if (!last) return Err{last.error()};
  const std::uint32_t start = ipv4_number(*first);
  const std::uint32_t end = ipv4_number(*last);
  if (end < start) return Err{"End IP must be >= start IP"};

  auto discovery =
      std::make_shared<Discovery>(app, port, std::chrono::milliseconds(timeout_ms), end - start + 1);
  for (std::uint64_t address = start; address <= end; ++address) {
    if (stop->load()) break;
    discovery->permits.acquire();
    // A probe whose turn comes after a stop ends before it starts, without counting its address.
    if (stop->load()) {
      discovery->permits.release();
      break;
    }
    platform::spawn([discovery, address = static_cast<std::uint32_t>(address)] {
      probe_tcp_target(discovery->context, address);
      discovery->permits.release();
    });
  }
  // Every probe gives its permit back when it has emitted its events: holding all of them means all are done.
  for (std::ptrdiff_t i = 0; i < kProbesAtWork; ++i)
    discovery->permits.acquire();
  return ok();
}

}  // namespace korvane::discovery
