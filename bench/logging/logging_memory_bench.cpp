// Memory of a long logging session: 50 registers at intervalMs 0 until the given number of values is stored,
// through the command dispatcher, on a real database file; the libmodbus peer serves on 127.0.0.1 from a
// process of its own. Once with the page not listening, once with the page's channel subscribed to the values
// and its outbox taken every 16 ms as the page polls it. The process's USS (private clean + private dirty) is
// sampled every 100,000 values, with SQLite's page cache and the heap in use beside it. Alternating with
// them, each in a fresh process: a bare loop of the same reads (libmodbus's client) and the same autocommit
// inserts (SQLite's own defaults, no program code), sampled the same way. The growth is counted from the
// first sample.
//
// Usage: logging_memory_bench [values [runs [folder]]]   (default 1000000 values, 1 run of each, the system's
// temporary folder; a folder on tmpfs such as /dev/shm spares the disk's flushes and changes no figure of
// memory)

#include <glib.h>
#include <malloc.h>
#include <modbus.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "bench_app.hpp"
#include "db/memory_settings.hpp"
#include "fifty_registers.hpp"
#include "libmodbus_peer.hpp"
#include "platform/app_origin.hpp"
#include "platform/page_channel.hpp"

namespace {

using namespace korvane;
using namespace korvane::bench;

constexpr std::int64_t kSampleEvery = 100'000;
constexpr double kAllowedGrowthMiB = 5.0;
constexpr double kMiB = 1024.0 * 1024.0;

struct Sample {
  std::int64_t values;
  double uss_mib;
  double heap_mib;
  double cache_mib;
};

double uss_mib() {
  std::ifstream rollup("/proc/self/smaps_rollup");
  double kib = 0;
  for (std::string line; std::getline(rollup, line);) {
    if (line.starts_with("Private_Clean:") || line.starts_with("Private_Dirty:"))
      kib += std::atof(line.c_str() + line.find(':') + 1);
  }
  return kib / 1024.0;
}

double heap_mib() {
  const auto info = mallinfo2();
  return static_cast<double>(info.uordblks + info.hblkhd) / kMiB;
}

double cache_mib(sqlite3* db) {
  int used = 0;
  int highest = 0;
  (void)sqlite3_db_status(db, SQLITE_DBSTATUS_CACHE_USED, &used, &highest, 0);
  return used / kMiB;
}

double report(const char* what, const std::vector<Sample>& samples) {
  std::printf("%s\n  %9s %9s %9s %9s\n", what, "values", "USS MiB", "heap MiB", "cache MiB");
  double growth = 0;
  for (const auto& sample : samples) {
    std::printf("  %9lld %9.1f %9.1f %9.1f\n", static_cast<long long>(sample.values), sample.uss_mib,
                sample.heap_mib, sample.cache_mib);
    growth = std::max(growth, sample.uss_mib - samples.front().uss_mib);
  }
  std::printf("  USS growth after the first sample: %.1f MiB\n", growth);
  (void)std::fflush(stdout);
  return growth;
}

std::int64_t count_rows(BenchApp& bench, const std::string& session_id) {
  auto db = bench.db().lock();
  auto statement = db->db.prepare("SELECT COUNT(*) FROM log_data WHERE session_id = ?1");
  if (!statement || !statement->bind(1, session_id) || !statement->step()) fail("count failed");
  return *statement->integer(0);
}

// The page's end of the channel: subscribed to the values, taking what waits as often as the page polls.
class ListeningPage {
 public:
  explicit ListeningPage(platform::App& app)
      : channel_(platform::PageChannel::create(
            app, [](platform::App&, platform::Request&) { return false; },
            {kKey, "main", {{std::string(platform::kListenOperation), "main"}}}, [] {})) {
    post({{"key", kKey}, {"document", "bench"}, {"kind", "poll"}});
    post({{"key", kKey},
          {"document", "bench"},
          {"kind", "platform"},
          {"call", 1},
          {"name", platform::kListenOperation},
          {"args", {{"event", "log_data_point"}}}});
    if (channel_->take_batch().empty()) fail("the page did not subscribe");
    poller_ = std::thread([this] {
      while (polling_) {
        std::this_thread::sleep_for(std::chrono::milliseconds(16));
        taken_ += channel_->take_batch().size();
      }
    });
  }
  ~ListeningPage() {
    polling_ = false;
    poller_.join();
  }
  ListeningPage(const ListeningPage&) = delete;
  ListeningPage& operator=(const ListeningPage&) = delete;

  void publish(std::string_view event, const Json& payload) { channel_->publish(event, payload); }
  std::size_t taken() const { return taken_; }

 private:
  static constexpr const char* kKey = "bench";
  void post(const Json& message) {
    if (!channel_->receive(message.dump(), platform::app_url("index.html"))) fail("the channel refused");
  }

  std::shared_ptr<platform::PageChannel> channel_;
  std::atomic<bool> polling_{true};
  std::atomic<std::size_t> taken_{0};
  std::thread poller_;
};

double run_session(std::uint16_t port, std::int64_t values, const std::string& identifier, bool listening) {
  // As the program does first thing.
  db::configure_memory_use();
  BenchApp bench(identifier);
  std::atomic<std::int64_t> events{0};
  std::optional<ListeningPage> page;
  if (listening) page.emplace(bench.app());
  bench.app().set_event_sink([&](std::string_view name, const Json& payload) {
    if (name == "log_data_point") ++events;
    if (page) page->publish(name, payload);
  });
  const auto link = bench.call("connect_tcp", {{"ip", "127.0.0.1"}, {"port", port}, {"slaveId", 1}});
  const auto id = bench
                      .call("start_logging", {{"connectionId", link},
                                              {"registers", fifty_registers()},
                                              {"intervalMs", 0},
                                              {"sessionName", "Memory"}})
                      .get<std::string>();
  std::vector<Sample> samples;
  for (std::int64_t next = kSampleEvery; next <= values; next += kSampleEvery) {
    while (events.load() < next)
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    const double cache = cache_mib(bench.db().lock()->db.handle());
    samples.push_back({events.load(), uss_mib(), heap_mib(), cache});
  }
  bench.call("stop_logging", {{"sessionId", id}});
  while (bench.call("list_log_sessions")[0].at("end_time").is_null())
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  const auto rows = count_rows(bench, id);
  const double growth =
      report(listening ? "session, the page listening" : "session, the page not listening", samples);
  if (page) std::printf("  %zu bytes taken by the page\n", page->taken());
  std::printf("  %lld values emitted, %lld rows stored: %s\n", static_cast<long long>(events.load()),
              static_cast<long long>(rows), rows == events.load() ? "every value stored" : "ROWS MISSING");
  if (rows != events.load()) fail("rows missing");
  return growth;
}

void check_sqlite(sqlite3* db, int code) {
  if (code != SQLITE_OK && code != SQLITE_DONE) fail(std::string("bare loop: ") + sqlite3_errmsg(db));
}

// The same reads and rows with nothing of the program: the floor that the work itself costs.
double run_bare(std::uint16_t port, std::int64_t values, const std::filesystem::path& folder) {
  sqlite3* db = nullptr;
  check_sqlite(db, sqlite3_open((folder / "bare.db").c_str(), &db));
  check_sqlite(db,
               sqlite3_exec(db,
                            "CREATE TABLE log_data (session_id TEXT NOT NULL, timestamp INTEGER NOT NULL, "
                            "address INTEGER NOT NULL, fc INTEGER NOT NULL, raw_value INTEGER NOT NULL, "
                            "interpreted_value REAL NOT NULL, label TEXT NOT NULL);"
                            "CREATE INDEX bare_session ON log_data(session_id);"
                            "CREATE INDEX bare_ts ON log_data(session_id, timestamp);",
                            nullptr, nullptr, nullptr));
  modbus_t* link = modbus_new_tcp("127.0.0.1", port);
  if (link == nullptr || modbus_connect(link) != 0 || modbus_set_slave(link, 1) != 0)
    fail("bare loop: no link");
  const Json registers = fifty_registers();
  const std::string session_id = "00000000-0000-4000-8000-000000000000";
  std::vector<Sample> samples;
  std::int64_t stored = 0;
  while (stored < values) {
    const auto timestamp = static_cast<sqlite3_int64>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                                          std::chrono::system_clock::now().time_since_epoch())
                                                          .count());
    for (const auto& config : registers) {
      const int address = config.at("address").get<int>();
      const int function_code = config.at("function_code").get<int>();
      const std::string label = config.at("label").get<std::string>();
      std::uint16_t words[2] = {0, 0};
      std::uint8_t bits[2] = {0, 0};
      const int count = config.at("data_type") == "Float32" ? 2 : 1;
      const int read = function_code == 1   ? modbus_read_bits(link, address, count, bits)
                       : function_code == 4 ? modbus_read_input_registers(link, address, count, words)
                                            : modbus_read_registers(link, address, count, words);
      if (read != count) fail("bare loop: read failed");
      const std::uint16_t raw = function_code == 1 ? bits[0] : words[0];
      sqlite3_stmt* insert = nullptr;
      check_sqlite(db, sqlite3_prepare_v2(db,
                                          "INSERT INTO log_data (session_id, timestamp, address, fc, "
                                          "raw_value, interpreted_value, label) VALUES (?1, ?2, ?3, ?4, ?5, "
                                          "?6, ?7)",
                                          -1, &insert, nullptr));
      sqlite3_bind_text(insert, 1, session_id.c_str(), -1, SQLITE_TRANSIENT);
      sqlite3_bind_int64(insert, 2, timestamp);
      sqlite3_bind_int(insert, 3, address);
      sqlite3_bind_int(insert, 4, function_code);
      sqlite3_bind_int(insert, 5, raw);
      sqlite3_bind_double(insert, 6, raw);
      sqlite3_bind_text(insert, 7, label.c_str(), -1, SQLITE_TRANSIENT);
      check_sqlite(db, sqlite3_step(insert));
      sqlite3_finalize(insert);
      if (++stored % kSampleEvery == 0) samples.push_back({stored, uss_mib(), heap_mib(), cache_mib(db)});
      if (stored == values) break;
    }
  }
  modbus_close(link);
  modbus_free(link);
  sqlite3_close(db);
  return report("bare loop: libmodbus reads, SQLite inserts", samples);
}

// One run in a process of its own, started anew from this program's file, so that its USS is a whole
// program's and its heap a new one's; gives the growth it measured.
double in_new_process(const std::string& mode, std::uint16_t port, std::int64_t values,
                      const std::string& name) {
  (void)std::fflush(stdout);
  int answer[2];
  if (pipe(answer) != 0) fail("pipe failed");
  const pid_t child = fork();
  if (child == 0) {
    close(answer[0]);
    const std::string fd = std::to_string(answer[1]);
    const std::string port_text = std::to_string(port);
    const std::string values_text = std::to_string(values);
    execl("/proc/self/exe", "logging_memory_bench", "--run", fd.c_str(), mode.c_str(), port_text.c_str(),
          values_text.c_str(), name.c_str(), nullptr);
    std::_Exit(127);
  }
  close(answer[1]);
  double growth = -1;
  if (read(answer[0], &growth, sizeof growth) != sizeof growth) fail("a run failed");
  close(answer[0]);
  waitpid(child, nullptr, 0);
  return growth;
}

// The run of a process started by in_new_process: --run FD MODE PORT VALUES NAME.
int run_one(char** argv) {
  const int answer = std::atoi(argv[2]);
  const std::string mode = argv[3];
  const auto port = static_cast<std::uint16_t>(std::atoi(argv[4]));
  const std::int64_t values = std::atoll(argv[5]);
  const std::string name = argv[6];
  const double growth =
      mode == "bare" ? run_bare(port, values, name) : run_session(port, values, name, mode == "listening");
  return write(answer, &growth, sizeof growth) == sizeof growth ? 0 : 1;
}

// The peer in a process of its own, serving until the bench closes its end of the pipe.
std::uint16_t start_peer(int& keep_alive) {
  int port_pipe[2];
  int life_pipe[2];
  if (pipe(port_pipe) != 0 || pipe(life_pipe) != 0) fail("pipe failed");
  if (fork() == 0) {
    close(port_pipe[0]);
    close(life_pipe[1]);
    auto peer = test_peers::LibmodbusPeer::tcp();
    if (!peer) fail(peer.error());
    fill_fifty_registers(**peer);
    const std::uint16_t port = (*peer)->port();
    if (write(port_pipe[1], &port, sizeof port) != sizeof port) std::_Exit(1);
    char ignored = 0;
    while (read(life_pipe[0], &ignored, 1) > 0) {
    }
    std::_Exit(0);
  }
  close(port_pipe[1]);
  close(life_pipe[0]);
  keep_alive = life_pipe[1];
  std::uint16_t port = 0;
  if (read(port_pipe[0], &port, sizeof port) != sizeof port) fail("the peer did not start");
  return port;
}

double median(std::vector<double> figures) {
  std::sort(figures.begin(), figures.end());
  return figures[figures.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 7 && std::string_view(argv[1]) == "--run") return run_one(argv);
  const std::int64_t values =
      argc > 1 ? std::max<std::int64_t>(2 * kSampleEvery, std::atoll(argv[1])) : 1'000'000;
  const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 1;
  if (argc > 3) g_setenv("TMPDIR", argv[3], TRUE);
  const auto folder = make_bench_folder("korvane-logging-memory-bench");
  int peer_life = -1;
  const std::uint16_t port = start_peer(peer_life);

  std::vector<double> session;
  std::vector<double> listened;
  std::vector<double> bare;
  for (int run = 0; run < runs; ++run) {
    std::printf("run %d of %d, %lld values each\n", run + 1, runs, static_cast<long long>(values));
    const std::string run_name = std::to_string(run);
    session.push_back(in_new_process("session", port, values, "session-" + run_name));
    listened.push_back(in_new_process("listening", port, values, "listened-" + run_name));
    bare.push_back(in_new_process("bare", port, values, folder.string()));
    std::filesystem::remove(folder / "bare.db");
  }
  close(peer_life);
  std::filesystem::remove_all(folder);
  const double worst = std::max(median(session), median(listened));
  std::printf(
      "median USS growth after the first %lld values: session %.1f MiB, the page listening %.1f MiB, bare "
      "loop %.1f MiB (at most %.1f)\n",
      static_cast<long long>(kSampleEvery), median(session), median(listened), median(bare),
      kAllowedGrowthMiB);
  return worst <= kAllowedGrowthMiB ? 0 : 2;
}
