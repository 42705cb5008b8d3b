// Answers that do not fit the request, sent by the libmodbus peer as raw bytes: each fails cleanly and
// the next request on the same link gets its own answer.

#include <gtest/gtest.h>

#include <atomic>

#include "libmodbus_peer.hpp"
#include "peer_harness.hpp"

namespace korvane::modbus_tests {
namespace {

using Bytes = std::vector<std::uint8_t>;
using modbus::ErrorKind;
using test_peers::LibmodbusPeer;
using test_peers::PeerReply;
using test_peers::PeerRequest;

// Bit by bit, unlike the client's table.
Bytes with_crc(Bytes frame) {
  // The CRC-16 of Modbus RTU: it starts with all bits set, takes each byte into the low end, and
  // applies the reflected polynomial 0xA001 whenever a one is shifted out.
  std::uint16_t crc = 0xFFFF;
  for (const std::uint8_t byte : frame) {
    crc ^= byte;
    for (int bit = 0; bit < 8; ++bit)
      crc = (crc & 1U) != 0 ? (crc >> 1) ^ 0xA001U : crc >> 1;
  }
  // The low byte of the CRC goes first, unlike the register values in the frame, which go high
  // byte first.
  frame.push_back(static_cast<std::uint8_t>(crc & 0xFF));
  frame.push_back(static_cast<std::uint8_t>(crc >> 8));
  return frame;
}

// One faulty answer and the error the client has to report for it. The message is compared whole,
// so a change of wording in the client has to be made here as well.
struct FaultCase {
  const char* name;
  // The answer to a read of two holding registers of unit 1, from the request frame.
  std::function<Bytes(const Bytes& request)> answer;
  ErrorKind kind;
  std::string message;
};

// Serves the first request with the case's raw answer and every later one normally.
class AnswerFaultTest : public ::testing::Test {
 protected:
  // Needs peer_ to be set. Registers 0 to 2 get three different values, so that reads from address
  // 0 and from address 1 can be told apart.
  void answer_first_request_with(std::function<Bytes(const Bytes&)> answer) {
    peer_->set_holding_registers(0, {11, 12, 13});
    // An atomic cannot be copied, so the flag sits behind a shared pointer and copies of the
    // lambda share it.
    peer_->set_behaviour([answer = std::move(answer),
                          first = std::make_shared<std::atomic<bool>>(true)](const PeerRequest& request) {
      // exchange gives the old value: true for the first request, false from then on. Each call of
      // this method installs a new flag, so each case starts with its faulty answer.
      return first->exchange(false) ? PeerReply::raw_bytes(answer(request.adu)) : PeerReply::normal();
    });
  }

  // The failed read asks for registers 0 and 1, the next one for 1 and 2. If remains of the first
  // answer were taken for the second, the words would be 11 and 12 instead of 12 and 13. A failed
  // ASSERT leaves only this helper, so the loops in the tests go on to the next case.
  void expect_fault_then_recovery(modbus::Client& client, const FaultCase& c) {
    SCOPED_TRACE(c.name);
    answer_first_request_with(c.answer);
    auto failed = client.read_holding_registers(0, 2);
    ASSERT_FALSE(failed);
    EXPECT_EQ(failed.error().kind, c.kind);
    EXPECT_EQ(failed.error().message, c.message);
    auto words = client.read_holding_registers(1, 2);
    ASSERT_TRUE(words) << words.error().message;
    EXPECT_EQ(*words, (std::vector<std::uint16_t>{12, 13}));
  }

  std::unique_ptr<LibmodbusPeer> peer_;
};

// An MBAP frame answering `request`, with the given changes to its transaction id and length.
Bytes mbap(const Bytes& request, Bytes pdu, std::uint8_t unit = 1, int id_offset = 0, int protocol = 0) {
  // The id stands in the first two bytes of the request, high byte first. An offset of 1 makes the
  // answer belong to another transaction.
  const int id = ((request[0] << 8) | request[1]) + id_offset;
  // The length field counts the unit byte and the PDU. A PDU of 6 bytes gives length 7 in a frame
  // of 13 bytes.
  const auto length = static_cast<std::uint16_t>(pdu.size() + 1);
  Bytes frame(7 + pdu.size());
  frame[0] = static_cast<std::uint8_t>(id >> 8);
  frame[1] = static_cast<std::uint8_t>(id & 0xFF);
  frame[2] = static_cast<std::uint8_t>(protocol >> 8);
  frame[3] = static_cast<std::uint8_t>(protocol & 0xFF);
  frame[4] = static_cast<std::uint8_t>(length >> 8);
  frame[5] = static_cast<std::uint8_t>(length & 0xFF);
  frame[6] = unit;
  std::copy(pdu.begin(), pdu.end(), frame.begin() + 7);
  return frame;
}

TEST_F(AnswerFaultTest, TcpAnswersThatDoNotFitTheRequestFailCleanly) {
  auto peer = LibmodbusPeer::tcp();
  ASSERT_TRUE(peer) << peer.error();
  peer_ = std::move(peer).value();
  auto client = connect_tcp(peer_->port());
  // The right answer to the read: function 3, four data bytes, the words 11 and 12. Several cases
  // spoil only the header around it.
  const Bytes two_words{3, 4, 0, 11, 0, 12};
  const std::vector<FaultCase> cases{
      {"cut short",
       [&](const Bytes& r) {
         Bytes frame = mbap(r, two_words);
         // Of 13 bytes 10 remain, while the length field still promises the whole frame. The
         // client waits for the rest until its time limit.
         frame.erase(frame.end() - 3, frame.end());
         return frame;
       },
       ErrorKind::timeout, "incomplete answer (10 bytes) within 500 ms"},
      {"other transaction", [&](const Bytes& r) { return mbap(r, two_words, 1, 1); }, ErrorKind::timeout,
       "no answer within 500 ms (1 frame not belonging to the request discarded)"},
      {"other unit", [&](const Bytes& r) { return mbap(r, two_words, 2); }, ErrorKind::protocol,
       "answer from unit 2 to a request for unit 1"},
      {"other function",
       [&](const Bytes& r) {
         // The transaction id matches, so the frame counts as the answer to this request and its
         // function code is reported as a protocol error. Only a foreign id gets a frame discarded
         // in these TCP cases.
         return mbap(r, {4, 4, 0, 11, 0, 12});
       },
       ErrorKind::protocol, "answer for function code 4 to a request with function code 3"},
      {"other protocol", [&](const Bytes& r) { return mbap(r, two_words, 1, 0, 1); }, ErrorKind::protocol,
       "answer with protocol id 1"},
      {"length field 1", [&](const Bytes& r) { return Bytes{r[0], r[1], 0, 0, 0, 1, 1, 3}; },
       ErrorKind::protocol, "answer with MBAP length 1"},
      {"byte count beyond the data",
       [&](const Bytes& r) {
         // mbap computes the length from the real PDU, so the frame is complete and only the byte
         // count inside it is wrong: 6 announced, 4 present.
         return mbap(r, {3, 6, 0, 11, 0, 12});
       },
       ErrorKind::protocol, "answer with byte count 6 carries 4 data bytes"},
      {"long exception",
       [&](const Bytes& r) {
         // An exception answer is the function code with its high bit set and one code byte, so
         // the third byte is too much.
         return mbap(r, {0x83, 2, 0});
       },
       ErrorKind::protocol, "exception answer of 3 bytes, expected 2"},
      {"four registers for two",
       [&](const Bytes& r) {
         // This answer is consistent in itself, with 8 bytes for four registers. It only misses
         // the count asked for, hence wrong_quantity and not protocol.
         return mbap(r, {3, 8, 0, 11, 0, 12, 0, 13, 0, 14});
       },
       ErrorKind::wrong_quantity, "answer carries 4 registers, 2 requested"},
      {"one register for two",
       [&](const Bytes& r) {
         return mbap(r, {3, 2, 0, 11});
       },
       ErrorKind::wrong_quantity, "answer carries 1 register, 2 requested"},
  };
  // One client goes through all the cases, so bytes that one case left on the link would also
  // disturb the next.
  for (const auto& c : cases)
    expect_fault_then_recovery(client, c);
}

// A read of any of the four kinds, its states widened to words.
modbus::Result<std::vector<std::uint16_t>> read_as_words(modbus::Client& client, std::uint8_t function,
                                                         std::uint16_t address, std::uint16_t count) {
  // Turns states into the words 0 and 1, so that one comparison serves bit and register reads. An
  // error is passed on as it is.
  const auto widen =
      [](modbus::Result<std::vector<bool>> states) -> modbus::Result<std::vector<std::uint16_t>> {
    if (!states) return Err{states.take_error()};
    return std::vector<std::uint16_t>(states->begin(), states->end());
  };
  switch (function) {
    case 1:
      return widen(client.read_coils(address, count));
    case 2:
      return widen(client.read_discrete_inputs(address, count));
    case 3:
      return client.read_holding_registers(address, count);
    default:
      return client.read_input_registers(address, count);
  }
}

// The values of fill_pattern from address 0.
std::vector<std::uint16_t> pattern(std::uint8_t function, std::uint16_t count) {
  // Coils are on at even addresses, discrete inputs at multiples of three; a holding register
  // holds its address and an input register 65535 less its address. So function 2 with count 4
  // gives 1, 0, 0, 1.
  std::vector<std::uint16_t> values;
  for (std::uint16_t n = 0; n < count; ++n) {
    switch (function) {
      case 1:
        values.push_back(n % 2 == 0 ? 1 : 0);
        break;
      case 2:
        values.push_back(n % 3 == 0 ? 1 : 0);
        break;
      case 3:
        values.push_back(n);
        break;
      default:
        values.push_back(static_cast<std::uint16_t>(65535 - n));
    }
  }
  return values;
}

// Each read with the request's transaction id but a byte count that another count takes; the same link's
// next read of that kind gets its own answer.
TEST_F(AnswerFaultTest, TcpReadsOfEachKindRefuseAnAnswerOfAnotherSize) {
  auto peer = LibmodbusPeer::tcp();
  ASSERT_TRUE(peer) << peer.error();
  peer_ = std::move(peer).value();
  peer_->fill_pattern(20);
  auto client = connect_tcp(peer_->port());
  struct SizeCase {
    std::uint8_t function;
    std::uint16_t count;
    Bytes data;  // what the answer carries after its byte count
    std::string message;
  };
  // States travel in whole bytes, eight to a byte, and the messages count them that way. Ten coils
  // need two bytes, so four bytes carry 32 states and are refused; nine coils do not fit the 8
  // states of one byte.
  const std::vector<SizeCase> cases{
      {1, 10, {0x55, 0x01, 0x00, 0x00}, "answer carries 32 states, 10 requested"},
      {1, 9, {0x55}, "answer carries 8 states, 9 requested"},
      {2, 4, {0x09, 0x00}, "answer carries 16 states, 4 requested"},
      {3, 3, {0, 1, 0, 2}, "answer carries 2 registers, 3 requested"},
      {4, 1, {0, 1, 0, 2}, "answer carries 2 registers, 1 requested"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(int{c.function});
    peer_->set_behaviour([c, first = std::make_shared<std::atomic<bool>>(true)](const PeerRequest& request) {
      if (!first->exchange(false)) return PeerReply::normal();
      // The byte count is taken from the data, so the frame is well formed and its size is the
      // only thing wrong.
      Bytes pdu{c.function, static_cast<std::uint8_t>(c.data.size())};
      pdu.insert(pdu.end(), c.data.begin(), c.data.end());
      return PeerReply::raw_bytes(mbap(request.adu, pdu));
    });
    auto failed = read_as_words(client, c.function, 0, c.count);
    ASSERT_FALSE(failed);
    EXPECT_EQ(failed.error().kind, ErrorKind::wrong_quantity);
    EXPECT_EQ(failed.error().message, c.message);
    auto next = read_as_words(client, c.function, 0, c.count);
    ASSERT_TRUE(next) << next.error().message;
    EXPECT_EQ(*next, pattern(c.function, c.count));
  }
}

// An RTU frame has no transaction id. A valid frame with another unit, another known function or
// another byte count may answer an earlier request, so the client discards it and waits on until
// the time limit. Over TCP the same misfits are reported as protocol or wrong_quantity errors.
TEST_F(AnswerFaultTest, RtuAnswersThatDoNotFitTheRequestFailCleanly) {
  auto peer = LibmodbusPeer::rtu(1);
  ASSERT_TRUE(peer) << peer.error();
  peer_ = std::move(peer).value();
  auto client = connect_rtu(peer_->client_path());
  const Bytes good = with_crc({1, 3, 4, 0, 11, 0, 12});
  const std::vector<FaultCase> cases{
      {"wrong CRC",
       [&](const Bytes&) {
         Bytes b = good;
         // Flipping all bits of the last byte makes sure that the CRC no longer matches.
         b.back() ^= 0xFF;
         return b;
       },
       ErrorKind::protocol, "answer with a wrong CRC"},
      {"cut short", [&](const Bytes&) { return Bytes(good.begin(), good.end() - 2); }, ErrorKind::timeout,
       "incomplete answer (7 bytes) within 500 ms"},
      {"other unit",
       [](const Bytes&) {
         return with_crc({2, 3, 4, 0, 11, 0, 12});
       },
       ErrorKind::timeout, "no answer within 500 ms (1 frame not belonging to the request discarded)"},
      {"other function",
       [](const Bytes&) {
         // 0x84 is an exception answer to function 4, while the request used function 3.
         return with_crc({1, 0x84, 2});
       },
       ErrorKind::timeout, "no answer within 500 ms (1 frame not belonging to the request discarded)"},
      {"unknown function",
       [](const Bytes&) {
         // 0x2B is the 43 of the message. A code the client does not know ends the request with a
         // protocol error instead of being discarded.
         return with_crc({1, 0x2B, 0, 0});
       },
       ErrorKind::protocol, "answer with unknown function code 43"},
      // A byte count that another count asks for marks the answer to another request, such as a late one.
      {"odd byte count",
       [](const Bytes&) {
         // Three bytes make one and a half registers. Unit, function and CRC all fit, so the byte
         // count alone gets the frame discarded.
         return with_crc({1, 3, 3, 0, 11, 0});
       },
       ErrorKind::timeout, "no answer within 500 ms (1 frame not belonging to the request discarded)"},
      {"byte count of three registers",
       [](const Bytes&) {
         return with_crc({1, 3, 6, 0, 11, 0, 12, 0, 13});
       },
       ErrorKind::timeout, "no answer within 500 ms (1 frame not belonging to the request discarded)"},
  };
  for (const auto& c : cases)
    expect_fault_then_recovery(client, c);
}

TEST_F(AnswerFaultTest, PeerThatClosesTheSocketGivesTheTransportError) {
  auto peer = LibmodbusPeer::tcp();
  ASSERT_TRUE(peer) << peer.error();
  peer_ = std::move(peer).value();
  peer_->set_behaviour([](const PeerRequest&) { return PeerReply::close(); });
  auto client = connect_tcp(peer_->port());
  auto failed = client.read_holding_registers(0, 1);
  ASSERT_FALSE(failed);
  EXPECT_EQ(failed.error().kind, ErrorKind::transport);
  EXPECT_EQ(failed.error().message, "connection closed by peer");
  // The client does not reconnect by itself: after the close, a request of another kind fails with
  // a transport error too.
  auto again = client.write_single_register(0, 1);
  ASSERT_FALSE(again);
  EXPECT_EQ(again.error().kind, ErrorKind::transport);
}

}  // namespace
}  // namespace korvane::modbus_tests
