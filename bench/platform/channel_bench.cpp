// The command channel of a real web view: events from a worker thread to a page handler, greet round trips
// through the program's own dispatcher, and load_template answers of the largest built-in template (79
// registers) from the program's database in a temporary data folder.
#include <glib.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "app/lib.hpp"
#include "page_harness.hpp"
#include "platform/app_origin.hpp"
#include "platform/runtime.hpp"

namespace {

using korvane::testing::Json;
using korvane::testing::PageHarness;

constexpr int kEvents = 65536;
constexpr int kGreets = 1000;
constexpr int kLoads = 1000;
constexpr int kRounds = 5;

// "emit" emits {count} events {seq} of the name "tick" from one worker thread and then answers; every other
// command goes to the program's dispatcher.
bool bench_commands(korvane::platform::App& app, korvane::platform::Request& request) {
  if (request.command != "emit") return korvane::app::dispatch_command(app, request);
  // The request moves into the worker, which replies after its last emit, so the page's invoke
  // stays pending while the events are sent. The app is captured by reference and must outlive the
  // worker.
  korvane::platform::spawn([&app, request = std::move(request)] {
    // Without a count the worker emits nothing and answers 0.
    const int count = request.args.value("count", 0);
    for (int seq = 0; seq < count; ++seq)
      app.emit("tick", {{"seq", seq}});
    request.reply(Json(count));
  });
  return true;
}

// Sorts its own copy, so the caller's values keep their round order. The list must not be empty.
// Five values 90, 120, 100, 110, 95 give index 2 of the sorted list, 100; an even number of values
// gives the upper of the middle two.
double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

}  // namespace

int main() {
  // Before GLib first reads it.
  char data_root[] = "/tmp/korvane-channel-bench-XXXXXX";
  // mkdtemp writes the final name into data_root, which is why that is a writable array. TRUE
  // replaces a value already in the environment, so the run does not use the user's own data
  // folder.
  if (mkdtemp(data_root) == nullptr || !g_setenv("XDG_DATA_HOME", data_root, TRUE)) {
    std::cerr << "channel_bench: no temporary data folder\n";
    return 1;
  }
  if (!korvane::testing::have_display()) {
    std::cerr << "channel_bench: no display\n";
    return 1;
  }
  // The app gets its identifier, states and setup before the page loads, so no page script can
  // invoke a command ahead of them.
  PageHarness page(bench_commands);
  page.app().set_identifier("nl.korvane.diagnostics");
  korvane::app::register_startup_states(page.app());
  korvane::app::setup_application(page.app());
  if (!page.load(korvane::platform::app_url("index.html"))) {
    std::cerr << "channel_bench: the page did not load\n";
    return 1;
  }

  std::vector<double> event_ms;
  std::vector<double> greet_ms;
  std::vector<double> load_ms;
  for (int round = 0; round < kRounds; ++round) {
    // The listener is in place before emit is invoked, so no event is missed. Each seq must equal
    // the number received so far: after 0 and 1, a 3 arrives while received is 2 and clears
    // inOrder. The page goes on waiting after the answer, which may overtake the last events. The
    // time ends at the last event's arrival, so the 1 ms polling does not add to it.
    auto events = page.run(R"js(
      const ipc = window.__KORVANE_IPC__;
      const count = )js" + std::to_string(kEvents) +
                           R"js(;
      let received = 0, inOrder = true, last = 0;
      const id = await ipc.listen('tick', (p) => { if (p.seq !== received) inOrder = false; received++; last = performance.now(); });
      const start = performance.now();
      await ipc.invoke('emit', { count });
      while (received < count) await new Promise((resolve) => setTimeout(resolve, 1));
      await ipc.unlisten(id);
      return { received, inOrder, ms: last - start };
    )js");
    // Each greet is awaited before the next is sent, so the total divided by kGreets is the time
    // of one round trip and not a throughput of overlapping calls.
    auto greets = page.run(R"js(
      const ipc = window.__KORVANE_IPC__;
      const start = performance.now();
      for (let i = 0; i < )js" +
                           std::to_string(kGreets) + R"js(; i++) await ipc.invoke('greet', { name: 'Ada' });
      return { ms: performance.now() - start };
    )js");
    // Summing the registers makes the page use each answer, and the sum lets the check below
    // notice an incomplete template.
    auto loads = page.run(
        R"js(
      const ipc = window.__KORVANE_IPC__;
      let registers = 0;
      const start = performance.now();
      for (let i = 0; i < )js" +
        std::to_string(kLoads) +
        R"js(; i++) registers += (await ipc.invoke('load_template', { id: 'eastron-sdm630' })).registers.length;
      return { ms: performance.now() - start, registers };
    )js");
    // The three results are tested before they are dereferenced. With 1000 loads the register sum
    // has to be 79 * 1000 = 79000.
    if (!events || !greets || !loads || !(*events)["inOrder"].get<bool>() ||
        (*events)["received"] != kEvents || (*loads)["registers"] != 79 * kLoads) {
      std::cerr << "channel_bench: round " << round + 1
                << " failed: " << (events ? events->dump() : events.error()) << ' '
                << (greets ? greets->dump() : greets.error()) << ' '
                << (loads ? loads->dump() : loads.error()) << '\n';
      return 1;
    }
    // Kept per round, so that the summary can give a median that one disturbed round hardly moves,
    // with the slowest event round beside it.
    event_ms.push_back((*events)["ms"].get<double>());
    greet_ms.push_back((*greets)["ms"].get<double>());
    load_ms.push_back((*loads)["ms"].get<double>());
    std::printf(
        "round %d: %d events in order in %.1f ms; %d greets in %.1f ms (%.3f ms each); %d loads in %.1f ms\n",
        round + 1, kEvents, event_ms.back(), kGreets, greet_ms.back(), greet_ms.back() / kGreets, kLoads,
        load_ms.back());
  }
  // The medians of greets and loads are totals of a round, so they are divided by the number of
  // calls: 250 ms for 1000 greets prints as 0.250 ms. The limit is printed for comparison and does
  // not affect the exit status.
  std::printf(
      "median: %d events %.1f ms (max %.1f, limit 1500); greet round trip %.3f ms; "
      "load_template answer %.3f ms\n",
      kEvents, median(event_ms), *std::max_element(event_ms.begin(), event_ms.end()),
      median(greet_ms) / kGreets, median(load_ms) / kLoads);
  std::filesystem::remove_all(data_root);
  return 0;
}
