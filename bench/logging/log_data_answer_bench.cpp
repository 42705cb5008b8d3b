// get_log_data of a long history as the page receives it: the command sent through the page's channel and
// the dispatcher, timed until the outbox's batch text is taken, with the peak growth of resident memory.
// Beside it, in the same run and interleaved, the bare read: Python's sqlite3 reading the same rows of the
// same file into JSON text. Sessions of 50,000 and 1,000,000 rows (50 registers a round, a round every 100
// ms).
//
// Usage: log_data_answer_bench [rounds]   (default 7); medians, with the range beside them.

#include <glib.h>

#include <algorithm>
#include <array>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <vector>

#include "app/lib.hpp"
#include "bench_app.hpp"
#include "platform/page_channel.hpp"

namespace {

using namespace korvane;
using namespace korvane::bench;

constexpr std::int64_t kFirstTimestamp = 1700000000000;
constexpr const char* kKey = "0123456789abcdef0123456789abcdef";
constexpr const char* kPage = "korvane://localhost/index.html";

// Reads the rows as get_log_data does and writes them as JSON text; prints its time and its peak growth.
constexpr const char* kBareRead = R"py(
import json, sqlite3, sys, time
def kb(key):
    for line in open('/proc/self/status'):
        if line.startswith(key):
            return int(line.split()[1])
open('/proc/self/clear_refs', 'w').write('5')
before = kb('VmRSS:')
started = time.perf_counter()
db = sqlite3.connect('file:' + sys.argv[1] + '?mode=ro', uri=True)
rows = db.execute('SELECT timestamp, address, fc, raw_value, interpreted_value, label FROM log_data '
                  'WHERE session_id = ?1 ORDER BY timestamp ASC LIMIT ' + sys.argv[3], (sys.argv[2],))
text = json.dumps([{'timestamp': r[0], 'address': r[1], 'fc': r[2], 'raw_value': r[3],
                    'interpreted_value': r[4], 'label': r[5]} for r in rows], separators=(',', ':'))
elapsed = (time.perf_counter() - started) * 1000
print(elapsed, kb('VmHWM:') - before, len(text))
)py";

struct Sample {
  double ms;
  double peak_mb;
  std::size_t bytes;
};

// The channel of one page over the bench's backend.
class Page {
 public:
  explicit Page(BenchApp& backend)
      : channel_(
            platform::PageChannel::create(backend.app(), app::dispatch_command, {kKey, "main", {}}, [this] {
              std::lock_guard lock(mutex_);
              woken_ = true;
              wake_.notify_all();
            })) {
    post(R"({"key":")" + std::string(kKey) + R"(","document":"bench","kind":"poll"})");
  }

  // One get_log_data call, from the message to the batch text the page would be handed.
  Sample get_log_data(const std::string& session, std::int64_t limit) {
    const std::string message = R"({"key":")" + std::string(kKey) +
                                R"(","document":"bench","kind":"command","call":)" + std::to_string(++call_) +
                                R"(,"name":"get_log_data","args":{"sessionId":")" + session +
                                R"(","limit":)" + std::to_string(limit) + "}}";
    reset_peak();
    const long before_kb = status_kb("VmRSS:");
    const auto started = Clock::now();
    post(message);
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return woken_; });
      woken_ = false;
    }
    const std::string batch = channel_->take_batch();
    const double elapsed = milliseconds_since(started);
    if (batch.find(R"("ok":[)") == std::string::npos) fail("get_log_data: " + batch.substr(0, 200));
    return {elapsed, static_cast<double>(status_kb("VmHWM:") - before_kb) / 1024.0, batch.size()};
  }

 private:
  void post(const std::string& message) {
    auto taken = channel_->receive(message, kPage);
    if (!taken) fail(taken.error());
  }

  std::shared_ptr<platform::PageChannel> channel_;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool woken_ = false;
  std::uint64_t call_ = 0;
};

Sample bare_read(const std::string& database, const std::string& session, std::int64_t limit) {
  const std::string limit_text = std::to_string(limit);
  const char* argv[] = {"/usr/bin/python3", "-c",   kBareRead, database.c_str(), session.c_str(),
                        limit_text.c_str(), nullptr};
  gchar* out = nullptr;
  gint status = 0;
  if (!g_spawn_sync(nullptr, const_cast<gchar**>(argv), nullptr, G_SPAWN_DEFAULT, nullptr, nullptr, &out,
                    nullptr, &status, nullptr) ||
      status != 0) {
    fail("python3 did not read the rows");
  }
  Sample sample{};
  double peak_kb = 0;
  if (std::sscanf(out, "%lf %lf %zu", &sample.ms, &peak_kb, &sample.bytes) != 3) fail(out);
  g_free(out);
  sample.peak_mb = peak_kb / 1024.0;
  return sample;
}

void report(const char* what, std::vector<Sample> samples) {
  const auto median_range = [&](auto field) {
    std::vector<double> values;
    for (const auto& s : samples)
      values.push_back(field(s));
    std::sort(values.begin(), values.end());
    return std::array<double, 3>{values[values.size() / 2], values.front(), values.back()};
  };
  const auto ms = median_range([](const Sample& s) { return s.ms; });
  const auto mb = median_range([](const Sample& s) { return s.peak_mb; });
  std::printf("  %-34s %8.1f ms (%.1f-%.1f), peak growth %7.1f MB (%.1f-%.1f), %6.1f MB of text\n", what,
              ms[0], ms[1], ms[2], mb[0], mb[1], mb[2], static_cast<double>(samples.front().bytes) / 1e6);
}

}  // namespace

int main(int argc, char** argv) {
  const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
  const auto folder = make_bench_folder("korvane-log-data-bench");
  BenchApp backend("log-data");
  const std::string database = (folder / "log-data" / "diagnostics.db").string();
  Page page(backend);

  for (const std::int64_t rows : {std::int64_t{50000}, std::int64_t{1000000}}) {
    const std::string session = "rows-" + std::to_string(rows);
    backend.execute("INSERT INTO log_sessions VALUES ('" + session + "', 'Bench', " +
                    std::to_string(kFirstTimestamp) + ", NULL, 'TCP 127.0.0.1:502')");
    backend.execute("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < " +
                    std::to_string(rows - 1) + ") INSERT INTO log_data SELECT '" + session + "', " +
                    std::to_string(kFirstTimestamp) +
                    " + (i / 50) * 100, (i % 50) * 2, 3, i % 65536, 230.5 + (i % 1000) * 0.125, "
                    "'Register ' || (i % 50) FROM n");
    std::vector<Sample> ours;
    std::vector<Sample> bare;
    for (int round = 0; round < rounds; ++round) {
      // Each goes first in every other round.
      if (round % 2 == 0) ours.push_back(page.get_log_data(session, rows));
      bare.push_back(bare_read(database, session, rows));
      if (round % 2 == 1) ours.push_back(page.get_log_data(session, rows));
    }
    std::printf("get_log_data of %lld rows, %d rounds:\n", static_cast<long long>(rows), rounds);
    report("through the page's channel", ours);
    report("bare read: Python sqlite3 to JSON", bare);
  }

  std::filesystem::remove_all(folder);
  return 0;
}
