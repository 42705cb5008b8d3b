#pragma once

// The session of the logging benchmarks: fifty registers of every kind the task reads, and the peer's data
// for them.

#include "json/value.hpp"

#include "libmodbus_peer.hpp"

namespace korvane::bench {

inline constexpr int kRegisters = 50;

// Ten registers of each kind: Float32 pairs at 0-19, Int16 and UInt16 holding registers at 20-39, coils at
// 40-49, input registers at 50-59.
json::Json fifty_registers();

// Float32 230.5 in every pair, Int16 -1 in every single holding register.
void fill_fifty_registers(test_peers::LibmodbusPeer& peer);

}  // namespace korvane::bench
