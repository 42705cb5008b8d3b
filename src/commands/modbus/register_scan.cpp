#include "commands/modbus/register_scan.hpp"

#include <algorithm>

#include "commands/modbus/data_type_hint.hpp"
#include "commands/modbus/scan_events.hpp"
#include "commands/modbus/scan_failure.hpp"
#include "commands/modbus/scan_request.hpp"

namespace korvane::scanner {
namespace {

constexpr std::uint32_t kLastAddress = 0xFFFF;

// The counters of the function code being scanned.
struct CodeScan {
  CodeScan(const platform::App& app, connection::AppState& state, const StopFlag& stop,
           std::uint8_t function_code)
      : state(state), stop(stop), function_code(function_code), events(app, function_code) {}

  connection::AppState& state;
  const StopFlag& stop;
  std::uint8_t function_code;
  ScanEvents events;
  std::uint32_t found_count = 0;

  void found(std::uint16_t address, std::uint16_t value, std::string_view hint) {
    events.result(address, value, hint);
    ++found_count;
  }

  // Every value of a batch that answered; only the values of this answer serve as predecessors.
  void report_values(std::uint16_t address, const std::vector<std::uint16_t>& values) {
    for (std::size_t i = 0; i < values.size(); ++i) {
      const bool has_previous = i > 0;
      found(static_cast<std::uint16_t>(address + i), values[i],
            guess_data_type(values[i], has_previous, has_previous ? values[i - 1] : 0));
    }
  }

  // A batch that the device rejected, or answered with fewer values than asked (as some do for a batch that
  // runs past the end of their map), read again one address at a time to find the readable addresses inside
  // it. A re-read that fails, or whose answer holds no value, finds nothing.
  Status<> reread(std::uint32_t address, std::uint16_t count) {
    for (std::uint32_t single = address; single < address + count; ++single) {
      if (stop.load()) break;
      auto outcome = read_on_current_link(state, function_code, static_cast<std::uint16_t>(single), 1);
      if (!outcome) return Err{outcome.take_error()};
      if (outcome->failure || outcome->values.empty()) continue;
      const auto value = outcome->values.front();
      found(static_cast<std::uint16_t>(single), value, guess_data_type(value, false, 0));
    }
    return ok();
  }

  Status<> batch(std::uint32_t address, std::uint16_t count) {
    auto outcome = read_on_current_link(state, function_code, static_cast<std::uint16_t>(address), count);
    if (!outcome) return Err{outcome.take_error()};
    if (!outcome->failure) {
      report_values(static_cast<std::uint16_t>(address), outcome->values);
      return ok();
    }
    const std::string& failure = *outcome->failure;
    if ((is_exception_failure(failure) || outcome->wrong_quantity) && count >= 2)
      return reread(address, count);
    if (const auto code = classify_scan_failure(failure); code != 0) {
      events.error(static_cast<std::uint16_t>(address), code);
    }
    return ok();
  }
};

}  // namespace

Status<> run_register_scan(const platform::App& app, connection::AppState& state, const StopFlag& stop,
                           const RegisterScanRequest& request) {
  const std::uint32_t start = request.start_address;
  const std::uint32_t end = request.end_address;
  const std::uint32_t total = end < start ? 1 : end - start + 1;
  const auto batch =
      static_cast<std::uint16_t>(std::clamp<std::uint16_t>(request.batch_size, 1, kLargestBatch));

  for (const std::uint8_t function_code : request.function_codes) {
    if (stop.load()) break;
    CodeScan scan{app, state, stop, function_code};
    std::uint32_t scanned = 0;
    std::uint32_t address = start;
    while (address <= end && !stop.load()) {
      const auto count = static_cast<std::uint16_t>(std::min<std::uint32_t>(batch, end - address + 1));
      if (auto done = scan.batch(address, count); !done) return done;
      scanned += count;
      scan.events.progress(std::min(scanned, total), total, scan.found_count);
      // The batch that holds address 65535 is the last one.
      if (address + count > kLastAddress) break;
      address += count;
    }
    scan.events.complete(scan.found_count);
  }
  return ok();
}

Status<> scan_registers(std::vector<std::uint8_t> function_codes, std::uint16_t start_address,
                        std::uint16_t end_address, std::uint16_t batch_size, const platform::App& app,
                        const std::shared_ptr<connection::AppState>& state,
                        const std::shared_ptr<discovery::ScanStateLock>& scan_state) {
  const SharedStopFlag stop = discovery::begin_scan(*scan_state);
  return run_register_scan(app, *state, *stop,
                           {std::move(function_codes), start_address, end_address, batch_size});
}

}  // namespace korvane::scanner
