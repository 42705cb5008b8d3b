#pragma once

// The backend in-process for the logging benchmarks: states and database set up as at start-up in a folder of
// its own, commands sent through the dispatcher as the page sends them.

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "json/value.hpp"

#include "db/db_state.hpp"
#include "platform/app.hpp"

namespace korvane::bench {

using Json = json::Json;
using Clock = std::chrono::steady_clock;

[[noreturn]] void fail(const std::string& what);

// A fresh folder under the system's temporary folder, made the user data folder of the process: every
// BenchApp keeps its database below it. Call it once, before the first BenchApp.
std::filesystem::path make_bench_folder(const std::string& name);

class BenchApp {
 public:
  // The database lives in the bench folder's `identifier`/diagnostics.db.
  explicit BenchApp(const std::string& identifier);

  platform::App& app() { return *app_; }
  db::DbStateLock& db() { return *app_->state<db::DbStateLock>(); }
  // Runs one command through the dispatcher and waits for its answer; a failure ends the benchmark.
  Json call(const std::string& command, Json args = Json::object());
  // Runs SQL of the benchmark's own set-up.
  void execute(const std::string& sql);

 private:
  std::unique_ptr<platform::App> app_;
};

double milliseconds_since(Clock::time_point start);

// Kilobytes from a line of /proc/self/status ("VmHWM:", "VmRSS:").
long status_kb(const std::string& key);
// Resets the peak resident size to the current one.
void reset_peak();

struct Figures {
  double median_ms;
  double slowest_ms;
};

// Runs the step `rounds` times and gives the median and the slowest.
template <typename Step>
Figures measure(int rounds, Step step) {
  std::vector<double> times;
  for (int i = 0; i < rounds; ++i) {
    const auto started = Clock::now();
    step();
    times.push_back(milliseconds_since(started));
  }
  std::sort(times.begin(), times.end());
  return {times[times.size() / 2], times.back()};
}

}  // namespace korvane::bench
