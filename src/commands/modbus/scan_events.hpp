#pragma once

// The four events of a register scan and their payloads.

#include <cstdint>
#include <string_view>

#include "platform/app.hpp"

namespace korvane::scanner {

void emit_scan_result(const platform::App& app, std::uint8_t function_code, std::uint16_t address,
                      std::uint16_t value, std::string_view data_type_hint);
void emit_scan_error(const platform::App& app, std::uint8_t function_code, std::uint16_t address,
                     std::uint8_t exception_code);
void emit_scan_progress(const platform::App& app, std::uint8_t function_code, std::uint32_t scanned,
                        std::uint32_t total, std::uint32_t found_count);
void emit_scan_complete(const platform::App& app, std::uint8_t function_code, std::uint32_t total_found);

}  // namespace korvane::scanner
