// The events of small scans, compared in full: batching, re-reads, errors and the counters of each code.

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "scan_fixture.hpp"

namespace korvane::scanner_tests {
namespace {

// One scan and the complete list of events it must give, in order. The peer gets its data or
// behaviour from the case itself, so cases do not depend on each other.
struct SequenceCase {
  std::string label;
  Json args;
  std::function<void(LibmodbusPeer&)> prepare;
  std::vector<Event> expected;
  // Without a value the check is skipped, whereas 0 demands that the scan sent nothing, as for a
  // reversed range or the unsupported code 5.
  std::optional<std::size_t> requests;  // requests the peer must have received
};

// GoogleTest finds this overload through the argument's namespace and prints the label where it
// would otherwise dump the bytes of the struct.
void PrintTo(const SequenceCase& c, std::ostream* out) {
  *out << c.label;
}

// For cases that need no set-up. The test calls the function unconditionally, and calling an empty
// std::function would throw.
void no_preparation(LibmodbusPeer&) {}

// Batches of two or more addresses fail with `code`; single addresses answer unless listed in `failing`.
std::function<void(LibmodbusPeer&)> batches_rejected(std::uint8_t code,
                                                     const std::vector<std::uint16_t>& failing = {}) {
  // Both values are captured by copy here and again in the inner lambda, since the peer calls the
  // behaviour long after this function and its default argument are gone.
  return [code, failing](LibmodbusPeer& peer) {
    peer.set_behaviour([code, failing](const PeerRequest& request) {
      // The count is tested before the address, so a batch that starts at a failing address still
      // gets the batch's code. With addresses 0 to 2 all failing and a batch size of 2, the peer
      // sees the batch 0-1, the re-reads of 0 and 1, and address 2 alone: four requests. Only
      // address 2 gives a scan error, because it was never part of a rejected batch.
      if (request_count(request) >= 2) return PeerReply::exception(code);
      for (const auto address : failing) {
        if (request.address == address) return PeerReply::exception(2);
      }
      return PeerReply::normal();
    });
  };
}

std::function<void(LibmodbusPeer&)> single_address_rejected(std::uint16_t address, std::uint8_t code) {
  return [address, code](LibmodbusPeer& peer) {
    peer.set_behaviour([address, code](const PeerRequest& request) {
      // Both conditions are needed: a batch that merely starts at the address is answered
      // normally. With the range 0 to 10 and a batch size of 10, the first request covers 0 to 9
      // and succeeds; address 10 is left over as a request of its own and is the one rejected.
      // Exception 2 then gives a scan error, while exception 6 on such a request changes only the
      // progress.
      if (request.address == address && request_count(request) == 1) return PeerReply::exception(code);
      return PeerReply::normal();
    });
  };
}

// The fixture supplies a fresh backend, peer and link for each case; the second base only adds
// GetParam.
class ScanSequence : public ScanFixture, public ::testing::WithParamInterface<SequenceCase> {};

TEST_P(ScanSequence, EmitsExactlyTheseEvents) {
  const auto& c = GetParam();
  // The link is already open at this point, but the peer must have its data and behaviour before
  // the scan sends its first request.
  c.prepare(*peer_);
  const auto answer = backend_.call("scan_registers", c.args);
  ASSERT_TRUE(answer.ok()) << answer.error();
  EXPECT_EQ(*answer, Json(nullptr));
  // The events are compared as soon as the command has answered, with no further wait, so the scan
  // must emit all of them before its answer.
  expect_events(backend_.events(), c.expected);
  if (c.requests) {
    // The count includes the re-reads of single addresses, which the events alone do not show.
    EXPECT_EQ(peer_->requests_received(), *c.requests);
  }
}

// The analyzer loses track of the std::function copies that the parameter generator keeps.
// NOLINTNEXTLINE(clang-analyzer-cplusplus.NewDeleteLeaks)
INSTANTIATE_TEST_SUITE_P(
    Cases, ScanSequence,
    ::testing::Values(SequenceCase{"BatchSizeZeroReadsOneAddressPerRequest",
                                   scan_args({3}, 10, 12, 0),
                                   [](LibmodbusPeer& peer) {
                                     // A batch size of 0 acts as 1: three addresses take three
                                     // requests, and a progress event follows each value. A value
                                     // of 0 still counts as found, so the found count rises from
                                     // the first address on.
                                     peer.set_holding_registers(10, {0, 0x4142, 0x3F80});
                                   },
                                   {result(3, 10, 0, "Zero"), progress(3, 1, 3, 1),
                                    result(3, 11, 0x4142, "ASCII?"), progress(3, 2, 3, 2),
                                    result(3, 12, 0x3F80, "Float32?"), progress(3, 3, 3, 3), complete(3, 3)},
                                   3},
                      SequenceCase{"HintsLookAtThePreviousValueOfTheSameAnswerOnly",
                                   scan_args({3}, 0, 7, 4),
                                   [](LibmodbusPeer& peer) {
                                     // The answers cover addresses 0 to 3 and 4 to 7. Address 3
                                     // holds 0x1234 right after 0x3F80 and is hinted as a float;
                                     // address 4 holds the same 0x1234 but opens the second
                                     // answer, so it has no previous value and gets UInt16.
                                     // Address 1 shows that a zero keeps its own hint even after
                                     // 0x3F80.
                                     peer.set_holding_registers(
                                         0, {0x3F80, 0x0000, 0x3F80, 0x1234, 0x1234, 0x7F41, 0x4700, 0x4701});
                                   },
                                   {result(3, 0, 0x3F80, "Float32?"), result(3, 1, 0, "Zero"),
                                    result(3, 2, 0x3F80, "Float32?"), result(3, 3, 0x1234, "Float32?"),
                                    progress(3, 4, 8, 4), result(3, 4, 0x1234, "UInt16"),
                                    result(3, 5, 0x7F41, "UInt16"), result(3, 6, 0x4700, "Float32?"),
                                    result(3, 7, 0x4701, "Float32?"), progress(3, 8, 8, 8), complete(3, 8)},
                                   2},
                      SequenceCase{
                          "CoilStatesAreZeroAndOne",
                          scan_args({1}, 0, 3, 125),
                          [](LibmodbusPeer& peer) {
                            // The batch size of 125 exceeds the range, so the request is cut to
                            // the four coils there are, and progress goes straight to 4 of 4.
                            peer.set_coils(0, {true, false, true, true});
                          },
                          {result(1, 0, 1, "UInt16"), result(1, 1, 0, "Zero"), result(1, 2, 1, "UInt16"),
                           result(1, 3, 1, "UInt16"), progress(1, 4, 4, 4), complete(1, 4)},
                          1},
                      SequenceCase{"ReversedRangeSendsOnlyEachCodesComplete",
                                   scan_args({3, 1}, 10, 9, 10),
                                   no_preparation,
                                   {complete(3, 0), complete(1, 0)},
                                   0},
                      SequenceCase{
                          "EmptyCodeListSendsNothing", scan_args({}, 0, 100, 10), no_preparation, {}, 0},
                      SequenceCase{"LastAddressAlone",
                                   scan_args({4}, 65535, 65535, 10),
                                   [](LibmodbusPeer& peer) { peer.set_input_registers(65535, {0x2020}); },
                                   {result(4, 65535, 0x2020, "ASCII?"), progress(4, 1, 1, 1), complete(4, 1)},
                                   1},
                      SequenceCase{"UnsupportedCodeSendsNothingButCountsEveryBatch",
                                   scan_args({5}, 0, 2, 2),
                                   no_preparation,
                                   {progress(5, 2, 3, 0), progress(5, 3, 3, 0), complete(5, 0)},
                                   0},
                      SequenceCase{
                          "Exception2BatchIsReadAgainAddressByAddress",
                          scan_args({3}, 0, 9, 10),
                          [](LibmodbusPeer& peer) {
                            // The rejected batch and its ten re-reads make 11 requests. Addresses
                            // 3 and 7 fail again and are passed over without a scan error, so
                            // progress reports 10 scanned but 8 found. Address 1 holds 0x1234
                            // after 0x3F80, yet its hint is UInt16: each re-read is an answer of
                            // its own, so the value before it no longer counts.
                            peer.set_holding_registers(0, {0x3F80, 0x1234, 2, 3, 4, 5, 6, 7, 8, 9});
                            batches_rejected(2, {3, 7})(peer);
                          },
                          {result(3, 0, 0x3F80, "Float32?"), result(3, 1, 0x1234, "UInt16"),
                           result(3, 2, 2, "UInt16"), result(3, 4, 4, "UInt16"), result(3, 5, 5, "UInt16"),
                           result(3, 6, 6, "UInt16"), result(3, 8, 8, "UInt16"), result(3, 9, 9, "UInt16"),
                           progress(3, 10, 10, 8), complete(3, 8)},
                          11},
                      SequenceCase{"AnyExceptionOfABatchLeadsToReReads",
                                   scan_args({3}, 0, 1, 2),
                                   [](LibmodbusPeer& peer) {
                                     peer.set_holding_registers(0, {1, 2});
                                     // Exception 7 leads to the same re-reads as exception 2. One
                                     // batch and two single reads make three requests, and the
                                     // batch's own exception leaves no event.
                                     batches_rejected(7)(peer);
                                   },
                                   {result(3, 0, 1, "UInt16"), result(3, 1, 2, "UInt16"),
                                    progress(3, 2, 2, 2), complete(3, 2)},
                                   3},
                      SequenceCase{"ASingleAddressLeftOverGetsTheScanError",
                                   scan_args({3}, 0, 10, 10),
                                   single_address_rejected(10, 2),
                                   {result(3, 0, 0, "Zero"), result(3, 1, 0, "Zero"), result(3, 2, 0, "Zero"),
                                    result(3, 3, 0, "Zero"), result(3, 4, 0, "Zero"), result(3, 5, 0, "Zero"),
                                    result(3, 6, 0, "Zero"), result(3, 7, 0, "Zero"), result(3, 8, 0, "Zero"),
                                    result(3, 9, 0, "Zero"), progress(3, 10, 11, 10), error(3, 10, 2),
                                    progress(3, 11, 11, 10), complete(3, 10)},
                                   2},
                      SequenceCase{
                          "AFirstBatchRejectedGivesNoScanErrorEvenWhereReReadsFail",
                          scan_args({3}, 0, 2, 2),
                          batches_rejected(2, {0, 1, 2}),
                          {progress(3, 2, 3, 0), error(3, 2, 2), progress(3, 3, 3, 0), complete(3, 0)},
                          4},
                      SequenceCase{"ScanErrorsForExceptions1And3",
                                   scan_args({2}, 0, 1, 1),
                                   [](LibmodbusPeer& peer) {
                                     // With a batch size of 1 no request can be split further, so
                                     // the exceptions are reported directly. Each scan error comes
                                     // before the progress event that counts its address, and
                                     // neither address raises the found count.
                                     peer.set_behaviour([](const PeerRequest& request) {
                                       return PeerReply::exception(request.address == 0 ? 1 : 3);
                                     });
                                   },
                                   {error(2, 0, 1), progress(2, 1, 2, 0), error(2, 1, 3),
                                    progress(2, 2, 2, 0), complete(2, 0)},
                                   2},
                      SequenceCase{"OtherExceptionsOfASingleAddressAreOnlyCounted",
                                   scan_args({3}, 0, 0, 1),
                                   single_address_rejected(0, 6),
                                   {progress(3, 1, 1, 0), complete(3, 0)},
                                   1},
                      SequenceCase{"ReReadWithoutAValueFindsNothing",
                                   scan_args({3}, 0, 1, 2),
                                   [](LibmodbusPeer& peer) {
                                     peer.set_holding_registers(0, {5, 6});
                                     peer.set_behaviour([](const PeerRequest& request) {
                                       // The batch must fail first, since only then is address 0
                                       // read alone and given the odd answer below.
                                       if (request_count(request) >= 2) return PeerReply::exception(2);
                                       // The first two bytes repeat the request's transaction
                                       // identifier, so that the answer is matched to it. The
                                       // length field of 3 covers what follows it: unit 1,
                                       // function code 3 and the byte count 0. The read thus
                                       // succeeds without a register, and address 0 gives neither
                                       // a result nor an error but is still counted as scanned.
                                       if (request.address == 0) {
                                         // A well-formed answer with a byte count of 0.
                                         return PeerReply::raw_bytes(
                                             {request.adu[0], request.adu[1], 0, 0, 0, 3, 1, 3, 0});
                                       }
                                       // Address 1 comes after the odd answer and still yields its
                                       // 6, so one re-read without a value does not end the
                                       // others.
                                       return PeerReply::normal();
                                     });
                                   },
                                   {result(3, 1, 6, "UInt16"), progress(3, 2, 2, 1), complete(3, 1)},
                                   3},
                      SequenceCase{
                          "EachCodeCountsFromZeroAgain",
                          scan_args({3, 4, 3}, 0, 1, 2),
                          [](LibmodbusPeer& peer) {
                            // Codes 3 and 4 read separate tables, so different values show which
                            // one was asked. Code 3 is listed twice and is scanned twice in full:
                            // three requests, and each complete event reports 2 rather than a
                            // running sum of 4 or 6.
                            peer.set_holding_registers(0, {7, 8});
                            peer.set_input_registers(0, {0, 9});
                          },
                          {result(3, 0, 7, "UInt16"), result(3, 1, 8, "UInt16"), progress(3, 2, 2, 2),
                           complete(3, 2), result(4, 0, 0, "Zero"), result(4, 1, 9, "UInt16"),
                           progress(4, 2, 2, 2), complete(4, 2), result(3, 0, 7, "UInt16"),
                           result(3, 1, 8, "UInt16"), progress(3, 2, 2, 2), complete(3, 2)},
                          3}),
    [](const auto& info) { return info.param.label; });

}  // namespace
}  // namespace korvane::scanner_tests
