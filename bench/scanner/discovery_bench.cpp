// Discovery of 254 loopback addresses where nothing answers within the time-out: once with listeners that
// accept and never answer (each probe waits out its read), once with listeners whose backlog is full (each
// probe waits out its connect). The bound: 1.1 x ceil(254 / 10) x timeoutMs.
//
// Usage: discovery_bench [timeoutMs]   (default 200)

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "commands/discovery/network_discovery.hpp"
#include "commands/discovery/scan_state.hpp"
#include "loopback_listener.hpp"
#include "platform/app.hpp"

namespace {

using namespace korvane;
using Clock = std::chrono::steady_clock;
using testing::LoopbackListener;

constexpr int kHosts = 254;

// Aborts without unwinding, so nothing held by the callers is destroyed first. Being noreturn, it
// lets them use a result straight after the error check.
[[noreturn]] void fail(const std::string& what) {
  (void)std::fprintf(stderr, "%s\n", what.c_str());
  std::abort();
}

// Makes listeners for host numbers 1 to 254 on one shared port: the first call passes 0, and the
// port of each listener goes into the next call. The scan takes a single port, which main reads
// from the front element, so a differing port would leave that host untested.
template <typename Make>
std::vector<LoopbackListener> listeners(const std::string& subnet, Make make) {
  std::vector<LoopbackListener> all;
  std::uint16_t port = 0;
  for (int n = 1; n <= kHosts; ++n) {
    auto listener = make(subnet + std::to_string(n), port);
    if (!listener) fail(listener.error());
    port = listener->port();
    all.push_back(std::move(*listener));
  }
  return all;
}

bool discover(const char* what, const std::string& subnet, std::uint16_t port, std::uint32_t timeout_ms) {
  platform::App app;
  std::size_t progress = 0;
  std::size_t results = 0;
  // The counters are captured by reference; any event not named discovery_progress counts as a
  // result.
  app.set_event_sink([&](std::string_view name, const platform::Json&) {
    (name == "discovery_progress" ? progress : results) += 1;
  });
  auto scan_state = std::make_shared<discovery::ScanStateLock>();
  const auto started = Clock::now();
  auto done = discovery::scan_tcp_network(subnet + "1", subnet + "254", port, timeout_ms, app, scan_state);
  const double elapsed = std::chrono::duration<double, std::milli>(Clock::now() - started).count();
  if (!done) fail(done.error());
  // Dividing by 10.0 keeps the fraction: 25.4 rounds up to 26, so 200 ms gives 1.1 x 26 x 200 =
  // 5720 ms. Integer division would give 25 and leave ceil nothing to round.
  const double bound = 1.1 * std::ceil(kHosts / 10.0) * timeout_ms;
  std::printf("%-34s %7.0f ms for %zu progress and %zu result events (bound %.0f ms)\n", what, elapsed,
              progress, results, bound);
  return elapsed <= bound;
}

}  // namespace

int main(int argc, char** argv) {
  const std::uint32_t timeout_ms = argc > 1 ? static_cast<std::uint32_t>(std::atoi(argv[1])) : 200;
  bool within = true;
  {
    // The block keeps this set alive during its scan and destroys it before the next set is made.
    const auto hosts = listeners("127.77.0.", LoopbackListener::never_answering);
    // Unlike &&, this form still runs the second scan when the first misses its bound.
    within &= discover("accept and never answer:", "127.77.0.", hosts.front().port(), timeout_ms);
  }
  {
    const auto hosts = listeners("127.77.1.", LoopbackListener::full_backlog);
    within &= discover("connect never completes:", "127.77.1.", hosts.front().port(), timeout_ms);
  }
  return within ? 0 : 2;
}
