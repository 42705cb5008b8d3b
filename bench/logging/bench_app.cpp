/*
 * Sets up the backend in this process, sends it commands and blocks until each is answered, and
 * reads time and memory figures of the same process. The data folder reaches a BenchApp through
 * XDG_DATA_HOME. A failed command or SQL statement ends the process in fail, so callers see only
 * successful answers.
 */
#include "bench_app.hpp"

#include <glib.h>
#include <malloc.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <future>

#include "app/lib.hpp"
#include "json/writer.hpp"
#include "platform/command.hpp"

namespace korvane::bench {

void fail(const std::string& what) {
  (void)std::fprintf(stderr, "%s\n", what.c_str());
  // Exits without running destructors, so the temporary folder stays on disk.
  std::_Exit(1);
}

std::filesystem::path make_bench_folder(const std::string& name) {
  std::string folder = (std::filesystem::temp_directory_path() / (name + "-XXXXXX")).string();
  // Replaces the XXXXXX in place, so folder holds the real path afterwards.
  if (g_mkdtemp(folder.data()) == nullptr) fail("cannot make a temporary folder");
  g_setenv("XDG_DATA_HOME", folder.c_str(), TRUE);
  return folder;
}

BenchApp::BenchApp(const std::string& identifier) : app_(std::make_unique<platform::App>()) {
  app_->set_identifier(identifier);
  app::register_startup_states(*app_);
  app::setup_application(*app_);
}

Json BenchApp::call(const std::string& command, Json args) {
  std::promise<platform::CommandResult> answer;
  auto answered = answer.get_future();
  platform::invoke_command(*app_, app::dispatch_command,
                           {command, std::move(args),
                            [&](platform::CommandResult result) { answer.set_value(std::move(result)); }});
  auto result = answered.get();
  if (!result) fail(command + ": " + result.error());
  // A result written as text is read as the page reads it.
  if (const auto text = json::written_text(*result)) return Json::parse(*text);
  return *result;
}

void BenchApp::execute(const std::string& sql) {
  auto done = db().lock()->db.execute(sql);
  if (!done) fail(sql.substr(0, 60) + ": " + done.error());
}

double milliseconds_since(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

long status_kb(const std::string& key) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    // The key includes its colon; atol skips the blanks and stops at the unit, so "VmRSS: 5120 kB"
    // gives 5120.
    if (line.rfind(key, 0) == 0) return std::atol(line.c_str() + key.size());
  }
  return 0;
}

void reset_peak() {
  // Freed heap pages go back to the system first, or they would still count in the size the peak
  // restarts from.
  malloc_trim(0);
  std::ofstream("/proc/self/clear_refs") << "5";
}

}  // namespace korvane::bench
