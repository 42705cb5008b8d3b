#pragma once

// A backend with a current TCP link to an in-process libmodbus peer, and the expected forms of the scan's
// events.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "backend.hpp"
#include "libmodbus_peer.hpp"

namespace korvane::scanner_tests {

using test_peers::LibmodbusPeer;
using test_peers::PeerReply;
using test_peers::PeerRequest;
using testing::Backend;
using testing::Event;
using testing::Json;

Json scan_args(const std::vector<int>& function_codes, int start_address, int end_address, int batch_size);

Event result(int function_code, int address, int value, const std::string& hint);
Event error(int function_code, int address, int exception_code);
Event progress(int function_code, std::uint32_t scanned, std::uint32_t total, std::uint32_t found_count);
Event complete(int function_code, std::uint32_t total_found);

// Compares the event lists; a progress percentage only to within single precision.
void expect_events(const std::vector<Event>& actual, const std::vector<Event>& expected);

// The number of the request's registers or coils, from its frame.
std::uint16_t request_count(const PeerRequest& request);

std::unique_ptr<LibmodbusPeer> start_tcp_peer();

class ScanFixture : public ::testing::Test {
 protected:
  void SetUp() override;
  // Opens a TCP link to the peer, which becomes the current one; returns its id.
  std::string connect(const LibmodbusPeer& peer);

  Backend backend_;
  std::unique_ptr<LibmodbusPeer> peer_;
};

}  // namespace korvane::scanner_tests
