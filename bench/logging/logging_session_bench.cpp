// A logging session of 50 registers at intervalMs 100 against the in-process libmodbus peer over TCP
// loopback, through the command dispatcher, on a real database file; next to it, in the same run and folder,
// the rate of SQLite's autocommit inserts of the same statement (prepared, bound and run per row, as the task
// does). Checks that every round stored all 50 values and that every value was emitted.
//
// Usage: logging_session_bench [seconds]   (default 60)

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "bench_app.hpp"
#include "db/run_statement.hpp"
#include "fifty_registers.hpp"
#include "libmodbus_peer.hpp"

namespace {

using namespace korvane;
using namespace korvane::bench;

constexpr std::uint32_t kIntervalMs = 100;
constexpr auto kInsertWindow = std::chrono::seconds(10);

// Runs a query whose ?1 is the session id and returns the first column of its first row. A COUNT
// without GROUP BY yields one row even when nothing matches, so an unknown session gives 0 and not
// a failed step. The database lock is held until the value has been read.
std::int64_t count(BenchApp& bench, const std::string& sql, const std::string& session_id) {
  auto db = bench.db().lock();
  auto statement = db->db.prepare(sql);
  if (!statement || !statement->bind(1, session_id) || !statement->step()) fail("count failed: " + sql);
  return *statement->integer(0);
}

// Inserts rows one at a time for the length of kInsertWindow and divides their number by the time
// really spent. The clock is read before each insert, so the last one may end past the window;
// dividing by the measured time keeps that from inflating the rate. With 20000 rows in 10000 ms
// the result is 20000 / 10.0 = 2000 rows/s.
double autocommit_inserts_per_second(BenchApp& bench) {
  constexpr std::string_view kInsert =
      "INSERT INTO log_data (session_id, timestamp, address, fc, raw_value, interpreted_value, label) "
      "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)";
  std::int64_t inserted = 0;
  const auto started = Clock::now();
  while (Clock::now() - started < kInsertWindow) {
    // Taken anew for each row, so the cost of locking is part of the measured rate.
    auto db = bench.db().lock();
    // The running count doubles as the timestamp, which gives each row a different one.
    auto done = db::run_statement(db->db, kInsert, std::string("insert-rate"), inserted, std::int64_t{7},
                                  std::int64_t{3}, std::int64_t{17254}, 230.5, std::string("Register 7"));
    if (!done) fail("insert failed: " + done.error());
    ++inserted;
  }
  return static_cast<double>(inserted) / (milliseconds_since(started) / 1000.0);
}

}  // namespace

int main(int argc, char** argv) {
  // atoi gives 0 for text that is not a number, and max lifts that, like zero or a negative
  // number, to 1 second.
  const int seconds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 60;
  const auto folder = make_bench_folder("korvane-logging-bench");

  // The insert rate is measured before the peer and the session exist, so the two loads never
  // share the machine.
  BenchApp inserts("inserts");
  const double insert_rate = autocommit_inserts_per_second(inserts);
  std::printf("SQLite autocommit inserts (one row per statement, %lld s): %.0f rows/s\n",
              static_cast<long long>(kInsertWindow.count()), insert_rate);

  auto started_peer = test_peers::LibmodbusPeer::tcp();
  if (!started_peer) fail(started_peer.error());
  // Borrowed from started_peer, which has to stay alive as long as the session reads from it.
  auto& peer = **started_peer;
  fill_fifty_registers(peer);

  BenchApp bench("session");
  // Atomic, so that the sink may count on another thread than the one that reads the total.
  std::atomic<std::int64_t> events{0};
  // Set before the session starts, since an event emitted without the sink would be missing from
  // the comparison with the stored rows.
  bench.app().set_event_sink([&](std::string_view name, const Json&) {
    if (name == "log_data_point") ++events;
  });
  const auto link = bench.call("connect_tcp", {{"ip", "127.0.0.1"}, {"port", peer.port()}, {"slaveId", 1}});
  // Taken before start_logging, so elapsed_s spans the start, the sleep and the wait for the
  // session's end.
  const auto started = Clock::now();
  const auto id = bench
                      .call("start_logging", {{"connectionId", link},
                                              {"registers", fifty_registers()},
                                              {"intervalMs", kIntervalMs},
                                              {"sessionName", "Benchmark"}})
                      .get<std::string>();
  std::this_thread::sleep_for(std::chrono::seconds(seconds));
  bench.call("stop_logging", {{"sessionId", id}});
  // The answer to stop_logging is not taken as the end of the session. The counts below are read
  // once end_time is set, so that they describe a finished session.
  while (bench.call("list_log_sessions")[0].at("end_time").is_null()) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  const double elapsed_s = milliseconds_since(started) / 1000.0;

  // Here rows counts single values, 50 for a full round.
  const auto rows = count(bench, "SELECT COUNT(*) FROM log_data WHERE session_id = ?1", id);
  // The rows of one round share a timestamp, so the distinct timestamps are the rounds.
  const auto rounds =
      count(bench, "SELECT COUNT(DISTINCT timestamp) FROM log_data WHERE session_id = ?1", id);
  // The stop may cut the last round short; every other round must hold all 50 values.
  const auto short_rounds =
      count(bench,
            "SELECT COUNT(*) FROM (SELECT timestamp FROM log_data WHERE session_id = ?1 "
            "AND timestamp < (SELECT MAX(timestamp) FROM log_data WHERE session_id = ?1) "
            "GROUP BY timestamp HAVING COUNT(*) != 50)",
            id);
  const auto last_round = count(bench,
                                "SELECT COUNT(*) FROM log_data WHERE session_id = ?1 "
                                "AND timestamp = (SELECT MAX(timestamp) FROM log_data WHERE session_id = ?1)",
                                id);
  const auto span_ms =
      count(bench, "SELECT MAX(timestamp) - MIN(timestamp) FROM log_data WHERE session_id = ?1", id);
  // A number of rounds has one gap fewer between them: 500 rounds that span 59880 ms give 59880 /
  // 499 = 120 ms. A single round has no gap, hence the guard against dividing by zero.
  const double period_ms = rounds > 1 ? static_cast<double>(span_ms) / static_cast<double>(rounds - 1) : 0.0;

  std::printf("session of %d registers at intervalMs %u for %.1f s: %lld rounds, %lld rows, %lld events\n",
              kRegisters, kIntervalMs, elapsed_s, static_cast<long long>(rounds),
              static_cast<long long>(rows), static_cast<long long>(events.load()));
  std::printf(
      "  rounds before the last with other than 50 rows: %lld; the last round, cut by the stop: %lld "
      "rows; every value emitted: %s\n",
      static_cast<long long>(short_rounds), static_cast<long long>(last_round),
      events.load() == rows ? "yes" : "no");
  // What exceeds the interval is counted as work: a period of 120 ms leaves 20 ms for reads and
  // inserts, or 0.40 ms for each of the 50 values.
  std::printf("  %.0f values/s; a round every %.1f ms (%.1f ms of reads and inserts, %.2f ms per value)\n",
              static_cast<double>(rows) / elapsed_s, period_ms, period_ms - kIntervalMs,
              (period_ms - kIntervalMs) / kRegisters);
  // The time for 50 rows at the measured rate; at 2000 rows/s it is 1000 * 50 / 2000 = 25 ms.
  std::printf("  the inserts alone at the measured autocommit rate would take %.1f ms per round\n",
              1000.0 * kRegisters / insert_rate);

  std::filesystem::remove_all(folder);
  // A short last round does not fail the run, but a short earlier round or a difference between
  // events and rows gives status 2.
  return short_rounds == 0 && events.load() == rows ? 0 : 2;
}
