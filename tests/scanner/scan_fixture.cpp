/*
 * Builds the expected forms of the scan events, compares them with the emitted ones, and links a
 * backend to an in-process peer. The builders fill in whole payloads and the comparison checks
 * them for equality apart from the percentage, so an extra, missing or renamed key fails a test.
 * Before each test the fixture starts the peer and then connects to it, because the connect
 * command needs the peer's port.
 */
#include "scan_fixture.hpp"

#include <cmath>

namespace korvane::scanner_tests {

Json scan_args(const std::vector<int>& function_codes, int start_address, int end_address, int batch_size) {
  return {{"functionCodes", function_codes},
          {"startAddress", start_address},
          {"endAddress", end_address},
          {"batchSize", batch_size}};
}

Event result(int function_code, int address, int value, const std::string& hint) {
  return {
      "scan_result",
      {{"function_code", function_code}, {"address", address}, {"value", value}, {"data_type_hint", hint}}};
}

Event error(int function_code, int address, int exception_code) {
  return {"scan_error",
          {{"function_code", function_code}, {"address", address}, {"exception_code", exception_code}}};
}

Event progress(int function_code, std::uint32_t scanned, std::uint32_t total, std::uint32_t found_count) {
  // The double 100.0 comes first, so nothing is divided as integers: 1 of 3 gives 33.33, not 0.
  // The total must be at least 1.
  return {"scan_progress",
          {{"function_code", function_code},
           {"scanned", scanned},
           {"total", total},
           {"percent", 100.0 * scanned / total},
           {"found_count", found_count}}};
}

Event complete(int function_code, std::uint32_t total_found) {
  return {"scan_complete", {{"function_code", function_code}, {"total_found", total_found}}};
}

void expect_events(const std::vector<Event>& actual, const std::vector<Event>& expected) {
  // The loop below indexes both lists with one i, so the sizes must agree first. On a mismatch
  // ASSERT_EQ leaves only this helper; the calling test goes on.
  ASSERT_EQ(actual.size(), expected.size()) << "events: " << [&] {
    std::string all;
    for (const auto& event : actual)
      all += "\n  " + event.name + " " + event.payload.dump();
    return all;
  }();
  for (std::size_t i = 0; i < actual.size(); ++i) {
    SCOPED_TRACE("event " + std::to_string(i));
    EXPECT_EQ(actual[i].name, expected[i].name);
    auto got = actual[i].payload;
    auto want = expected[i].payload;
    if (want.contains("percent")) {
      ASSERT_TRUE(got["percent"].is_number()) << got.dump();
      EXPECT_NEAR(got["percent"].get<double>(), want["percent"].get<double>(), 1e-4);
      // With the percentage judged and removed from both copies, the rest must match exactly.
      got.erase("percent");
      want.erase("percent");
    }
    EXPECT_EQ(got, want);
  }
}

// The frame must hold at least 12 bytes. The count is big-endian: bytes 0x01 0x02 at 10 and 11
// give 258.
std::uint16_t request_count(const PeerRequest& request) {
  // MBAP header (7 bytes), function code, address (2 bytes), count (2 bytes).
  return static_cast<std::uint16_t>((request.adu[10] << 8) | request.adu[11]);
}

std::unique_ptr<LibmodbusPeer> start_tcp_peer() {
  auto peer = LibmodbusPeer::tcp();
  // Throwing ends the set-up at once, so no test body runs without a peer.
  if (!peer) throw std::runtime_error(peer.error());
  return std::move(*peer);
}

void ScanFixture::SetUp() {
  peer_ = start_tcp_peer();
  connect(*peer_);
}

std::string ScanFixture::connect(const LibmodbusPeer& peer) {
  const auto id = backend_.call("connect_tcp", {{"ip", "127.0.0.1"}, {"port", peer.port()}, {"slaveId", 1}});
  if (!id.ok()) throw std::runtime_error(id.error());
  return id->get<std::string>();
}

}  // namespace korvane::scanner_tests
