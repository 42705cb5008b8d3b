#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

#include "commands/discovery/scan_state.hpp"
#include "platform/app.hpp"
#include "util/result.hpp"

namespace korvane::discovery {

// At most this many probes of one discovery are at work at any moment.
inline constexpr std::ptrdiff_t kProbesAtWork = 10;

// What one discovery shares with its probes.
struct ProbeContext {
  platform::App& app;
  std::uint16_t port;
  std::chrono::milliseconds timeout;
  std::uint32_t total;
  std::atomic<std::uint32_t> scanned{0};
};

// The probe of one address: a Modbus TCP connect for unit 1 and a read of holding register 0, each within the
// time-out; emits `discovery_result` when the host accepted the connection, then `discovery_progress`.
void probe_tcp_target(ProbeContext& context, std::uint32_t address);

// `scan_tcp_network`: probes every address of the range, at most kProbesAtWork at a time, and answers null
// when every probe has ended. A probe is created only once a permit is free, so a range of any size costs no
// more than kProbesAtWork probes at once. Errors: those of `parse_ipv4`, "End IP must be >= start IP".
Status<> scan_tcp_network(const std::string& ip_range_start, const std::string& ip_range_end,
                          std::uint16_t port, std::uint32_t timeout_ms, platform::App& app,
                          const std::shared_ptr<ScanStateLock>& scan_state);

}  // namespace korvane::discovery
