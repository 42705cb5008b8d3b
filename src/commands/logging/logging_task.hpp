#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "commands/logging/register_config.hpp"
#include "platform/app.hpp"
#include "util/stop_flag.hpp"

namespace korvane::logging {

// What a session's task owns: its own copies, taken when the session starts.
struct LoggingTaskSettings {
  std::string session_id;
  std::string connection_id;
  std::vector<RegisterConfig> registers;
  std::uint32_t interval_ms = 0;
  SharedStopFlag stop_flag;
};

// Polls the registers in rounds until the stop flag is set, storing one log_data row and emitting one
// log_data_point event per value read, then writes the session's end time. Every failure only costs the
// value concerned. The flag is read at the start of each round and before each register; a round left early
// still ends with its full pause.
void logging_task(platform::App& app, const LoggingTaskSettings& settings);

// The value of one answer by data type: "Float32" from the first two words (first word high), "Bool" 1.0 or
// 0.0, "Int16" signed, anything else (also "Float32" with one word) the first word unsigned. Needs a word.
double interpret_value(std::string_view data_type, std::span<const std::uint16_t> words);

}  // namespace korvane::logging
