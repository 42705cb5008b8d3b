// The template library through the command dispatcher, as the page reaches it, on a real database file in a
// temporary folder:
//   1. list_templates with a search text over 1,000 user templates of 100 registers each (target: 50 ms),
//      once with a text that every template matches and once with one that a single template matches;
//   2. export_template followed by import_template of the built-in 79-register template, per pair of calls.
//
// Usage: template_bench [rounds]   (default 50); the figures are medians, with the slowest round beside them.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench_app.hpp"
#include "commands/device_templates/device_template.hpp"
#include "commands/device_templates/template_store.hpp"
#include "db/memory_settings.hpp"

namespace {

using namespace korvane;
using bench::Json;

device_templates::DeviceTemplate user_template(int number) {
  device_templates::DeviceTemplate t;
  t.manufacturer = "Maker " + std::to_string(number % 50);
  t.model = "Model-" + std::to_string(number);
  t.description = "Energiemeter nummer " + std::to_string(number);
  t.category = "energy-meter";
  t.protocol = "rtu";
  t.default_baud = 9600;
  t.default_parity = "N";
  t.default_slave_id = 1;
  for (int r = 0; r < 100; ++r) {
    t.registers.push_back({static_cast<std::uint16_t>(2 * r), 4, "float32", "ABCD",
                           "Register " + std::to_string(r), "V", 1.0,
                           "Omschrijving van register " + std::to_string(r), "Groep"});
  }
  t.tags = {"meter", "serie-" + std::to_string(number)};
  t.version = "1.0";
  return t;
}

void report(const std::string& what, const bench::Figures& figures) {
  std::printf("%-56s median %7.2f ms, slowest %7.2f ms\n", what.c_str(), figures.median_ms,
              figures.slowest_ms);
}

}  // namespace

int main(int argc, char** argv) {
  // As the program does first thing.
  db::configure_memory_use();
  const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 50;
  const auto folder = bench::make_bench_folder("korvane-template-bench");
  bench::BenchApp backend("nl.korvane.diagnostics");
  // 1,000 inserts in one transaction, only to make the set-up quick.
  backend.execute("BEGIN");
  for (int number = 0; number < 1000; ++number) {
    if (!device_templates::store_user_template(backend.db(), user_template(number)))
      bench::fail("store failed");
  }
  backend.execute("COMMIT");

  std::size_t every = 0;
  auto all = bench::measure(rounds, [&] {
    every = backend.call("list_templates", {{"search", "METER"}}).size();
  });
  std::size_t few = 0;
  auto one = bench::measure(rounds, [&] {
    few = backend.call("list_templates", {{"search", "model-777"}}).size();
  });
  auto pair = bench::measure(rounds, [&] {
    Json text = backend.call("export_template", {{"id", "eastron-sdm630"}});
    backend.call("import_template", {{"json", text}});
  });
  auto export_only = bench::measure(rounds, [&] {
    backend.call("export_template", {{"id", "eastron-sdm630"}});
  });

  report("list_templates \"METER\", " + std::to_string(every) + " listed", all);
  report("list_templates \"model-777\", " + std::to_string(few) + " listed", one);
  report("export_template + import_template, 79 registers", pair);
  report("export_template alone", export_only);
  std::filesystem::remove_all(folder);
  return 0;
}
