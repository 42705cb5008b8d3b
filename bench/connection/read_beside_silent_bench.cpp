// How long a read of a healthy link waits while a logging session polls a silent device over another link:
// 10 registers at intervalMs 1000, every one of the session's reads ending at the request time limit, and a
// read of 1 holding register on the healthy link every 200 ms through the command channel, as the page sends
// it. First, in the same run and with no session running, the same reads (the bare read) and a few reads of
// the silent link alone (one request that runs into its limit). A read that waits its turn waits for at most
// the request under way, so the slowest should stay within one silent request plus a bare read.
//
// Usage: read_beside_silent_bench [seconds]   (default 60; the bare reads take a sixth of it)

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "app/lib.hpp"
#include "bench_app.hpp"
#include "libmodbus_peer.hpp"
#include "platform/command.hpp"
#include "raw_tcp_peer.hpp"

namespace {

using namespace korvane;
using namespace korvane::bench;

constexpr auto kReadEvery = std::chrono::milliseconds(200);
constexpr std::uint32_t kIntervalMs = 1000;
constexpr std::uint16_t kSessionRegisters = 10;
constexpr int kSilentReads = 3;

struct Latencies {
  std::size_t reads;
  double median_ms;
  double p95_ms;
  double max_ms;
};

Json read_of(const Json& link) {
  return {{"functionCode", 3}, {"startAddress", 0}, {"count", 1}, {"connectionId", link}};
}

// The slowest of a few reads of the silent link, each failing at its limit.
double slowest_silent_read(BenchApp& bench, const Json& link) {
  double slowest = 0;
  for (int n = 0; n < kSilentReads; ++n) {
    std::promise<platform::CommandResult> answer;
    auto answered = answer.get_future();
    const auto started = Clock::now();
    platform::invoke_command(bench.app(), app::dispatch_command,
                             {"read_registers", read_of(link),
                              [&](platform::CommandResult result) { answer.set_value(std::move(result)); }});
    if (answered.get()) fail("the silent device answered");
    slowest = std::max(slowest, milliseconds_since(started));
  }
  return slowest;
}

// Reads the healthy link every kReadEvery (or at once, after a read that took longer) for `span`.
Latencies read_every(BenchApp& bench, const Json& link, Clock::duration span) {
  const Json read = read_of(link);
  std::vector<double> took;
  const auto end = Clock::now() + span;
  while (Clock::now() < end) {
    const auto started = Clock::now();
    (void)bench.call("read_registers", read);
    took.push_back(milliseconds_since(started));
    std::this_thread::sleep_until(started + kReadEvery);
  }
  std::sort(took.begin(), took.end());
  const auto at = [&](double share) {
    return took[std::min(took.size() - 1,
                         static_cast<std::size_t>(share * static_cast<double>(took.size())))];
  };
  return {took.size(), at(0.5), at(0.95), took.back()};
}

void print(const char* what, const Latencies& figures) {
  std::printf("%-22s %4zu reads   median %7.2f ms   p95 %7.2f ms   max %7.2f ms\n", what, figures.reads,
              figures.median_ms, figures.p95_ms, figures.max_ms);
}

}  // namespace

int main(int argc, char** argv) {
  const int seconds = argc > 1 ? std::max(6, std::atoi(argv[1])) : 60;
  const auto folder = make_bench_folder("korvane-read-beside-silent-bench");

  auto started_healthy = test_peers::LibmodbusPeer::tcp();
  if (!started_healthy) fail(started_healthy.error());
  auto started_silent =
      test_peers::RawTcpPeer::start([](const test_peers::Frame&) { return test_peers::RawAnswer{}; });
  if (!started_silent) fail(started_silent.error());
  const auto& silent = **started_silent;

  BenchApp bench("beside-silent");
  const auto tcp = [&](std::uint16_t port) {
    return bench.call("connect_tcp", {{"ip", "127.0.0.1"}, {"port", port}, {"slaveId", 1}});
  };
  const auto healthy_link = tcp((*started_healthy)->port());
  const auto silent_link = tcp(silent.port());

  const auto bare = read_every(bench, healthy_link, std::chrono::seconds(seconds) / 6);
  const double silent_ms = slowest_silent_read(bench, silent_link);

  Json registers = Json::array();
  for (std::uint16_t address = 0; address < kSessionRegisters; ++address) {
    registers.push_back(
        {{"address", address}, {"function_code", 3}, {"data_type", "UInt16"}, {"label", "silent"}});
  }
  const std::size_t before_session = silent.requests_received();
  const auto session = bench
                           .call("start_logging", {{"connectionId", silent_link},
                                                   {"registers", registers},
                                                   {"intervalMs", kIntervalMs},
                                                   {"sessionName", "Silent device"}})
                           .get<std::string>();
  while (silent.requests_received() == before_session)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  const auto beside = read_every(bench, healthy_link, std::chrono::seconds(seconds));
  const auto silent_requests = silent.requests_received() - before_session;

  bench.call("stop_logging", {{"sessionId", session}});
  while (bench.call("list_log_sessions")[0].at("end_time").is_null())
    std::this_thread::sleep_for(std::chrono::milliseconds(20));

  print("bare", bare);
  print("beside the session", beside);
  std::printf("silent device: %zu requests from the session; a read of it alone took up to %.2f ms\n",
              silent_requests, silent_ms);
  std::printf(
      "slowest read beside the session: %.2f ms; one silent read plus the slowest bare read: %.2f ms\n",
      beside.max_ms, silent_ms + bare.max_ms);

  std::filesystem::remove_all(folder);
  return 0;
}
