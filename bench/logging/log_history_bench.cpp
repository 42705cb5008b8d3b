// The read side of the logging tables through the command dispatcher, on real database files:
//   1. get_log_data with its default limit on a session of 1,000,000 rows (target: 100 ms), oldest rows and a
//      time range at the end of the session;
//   2. list_log_sessions over 100 sessions holding 1,000,000 rows in all (target: 300 ms);
//   3. export_log of the 1,000,000 rows as CSV and as JSON: time, file size and peak memory.
//
// Usage: log_history_bench [rounds]   (default 20); figures are medians, with the slowest round beside them.

#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench_app.hpp"

namespace {

using namespace korvane;
using namespace korvane::bench;

constexpr std::int64_t kRows = 1000000;
constexpr std::int64_t kFirstTimestamp = 1700000000000;

// Rows of 50 registers per round, a round every 100 ms, inserted in one statement to keep the set-up short.
std::string fill_sql(const std::string& session_expression, std::int64_t rows) {
  return "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < " +
         std::to_string(rows - 1) + ") INSERT INTO log_data SELECT " + session_expression + ", " +
         std::to_string(kFirstTimestamp) +
         " + (i / 50) * 100, (i % 50) * 2, 3, i % 65536, 230.5 + (i % 1000) * 0.125, 'Register ' || (i % 50) "
         "FROM n";
}

void report(const char* what, const Figures& figures, double target_ms) {
  std::printf("%-58s median %7.2f ms, slowest %7.2f ms (target %.0f ms)\n", what, figures.median_ms,
              figures.slowest_ms, target_ms);
}

}  // namespace

int main(int argc, char** argv) {
  const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;
  const auto folder = make_bench_folder("korvane-history-bench");

  BenchApp one("one-session");
  one.execute("INSERT INTO log_sessions VALUES ('big', 'Big', " + std::to_string(kFirstTimestamp) +
              ", NULL, 'TCP 127.0.0.1:502')");
  one.execute(fill_sql("'big'", kRows));

  std::size_t answered = 0;
  const auto oldest = measure(rounds, [&] {
    answered = one.call("get_log_data", {{"sessionId", "big"}}).size();
  });
  report(("get_log_data, default limit (" + std::to_string(answered) + " rows of 1,000,000):").c_str(),
         oldest, 100);
  const std::int64_t last_round = kFirstTimestamp + (kRows / 50 - 1) * 100;
  const auto range = measure(rounds, [&] {
    answered =
        one.call("get_log_data", {{"sessionId", "big"}, {"startTime", last_round - std::int64_t{9999} * 100}})
            .size();
  });
  report(("get_log_data, last 10,000 rounds by startTime (" + std::to_string(answered) + " rows):").c_str(),
         range, 100);

  BenchApp many("hundred-sessions");
  for (int s = 0; s < 100; ++s) {
    many.execute("INSERT INTO log_sessions VALUES ('session-" + std::to_string(s) + "', 'Session', " +
                 std::to_string(kFirstTimestamp + s) + ", NULL, 'TCP 127.0.0.1:502')");
  }
  many.execute(fill_sql("'session-' || (i / 10000)", kRows));
  const auto listed = measure(rounds, [&] { answered = many.call("list_log_sessions").size(); });
  report(("list_log_sessions, " + std::to_string(answered) + " sessions of 10,000 rows:").c_str(), listed,
         300);

  for (const std::string format : {"csv", "json"}) {
    const auto path = folder / ("export." + format);
    reset_peak();
    const long before_kb = status_kb("VmRSS:");
    const auto started = Clock::now();
    one.call("export_log", {{"sessionId", "big"}, {"format", format}, {"path", path.string()}});
    const double elapsed = milliseconds_since(started);
    const long peak_kb = status_kb("VmHWM:");
    std::printf(
        "export_log %-4s of 1,000,000 rows: %7.0f ms, file %6.1f MB, peak memory %6.1f MB (%.1f MB above "
        "the %.1f MB before)\n",
        format.c_str(), elapsed, static_cast<double>(std::filesystem::file_size(path)) / 1e6,
        static_cast<double>(peak_kb) / 1024.0, static_cast<double>(peak_kb - before_kb) / 1024.0,
        static_cast<double>(before_kb) / 1024.0);
  }

  std::filesystem::remove_all(folder);
  return 0;
}
