/*
 * Builds the register list for a logging session and loads the peer with matching holding register
 * values.
 */
#include "fifty_registers.hpp"

#include <string>
#include <vector>

namespace korvane::bench {

json::Json fifty_registers() {
  json::Json registers = json::Json::array();
  for (int i = 0; i < kRegisters; ++i) {
    const int kind = i / 10;
    // A Float32 takes two registers, so i = 9 gives 18; from there on one each, i = 10 gives 20
    // and i = 49 gives 59.
    const auto address = static_cast<std::uint16_t>(kind == 0 ? 2 * i : i + 10);
    const char* types[] = {"Float32", "Int16", "UInt16", "Bool", "UInt16"};
    const int codes[] = {3, 3, 3, 1, 4};
    registers.push_back({{"address", address},
                         {"function_code", codes[kind]},
                         {"data_type", types[kind]},
                         {"label", "Register " + std::to_string(i)}});
  }
  return registers;
}

void fill_fifty_registers(test_peers::LibmodbusPeer& peer) {
  // 17254 and 32768 are 0x4366 and 0x8000, high word first.
  for (std::uint16_t i = 0; i < 10; ++i)
    peer.set_holding_registers(2 * i, {17254, 32768});
  peer.set_holding_registers(20, std::vector<std::uint16_t>(20, 65535));
}

}  // namespace korvane::bench
