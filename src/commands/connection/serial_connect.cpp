#include "commands/connection/serial_connect.hpp"

#include "commands/connection/registry.hpp"
#include "modbus/rtu.hpp"

namespace korvane::connection {
namespace {

struct SerialArgs {
  std::string port_name;
  std::uint32_t baud_rate;
  std::uint8_t data_bits;
  std::string parity;
  std::uint8_t stop_bits;
  std::uint8_t slave_id;
};

Result<std::string> connect_serial(ConnectionKind kind, std::chrono::milliseconds read_timeout,
                                   SerialArgs args, AppState& state) {
  auto line = open_serial_port(args.port_name, args.baud_rate, args.data_bits, args.parity, args.stop_bits,
                               read_timeout);
  if (!line) return Err{line.take_error()};
  auto client = modbus::rtu::attach(std::move(*line), args.slave_id);
  return register_connection(
      state, ModbusConnection::serial(kind, std::move(args.port_name), args.baud_rate, std::move(args.parity),
                                      args.stop_bits, args.slave_id, std::move(client)));
}

}  // namespace

Result<modbus::SerialLine> open_serial_port(const std::string& port_name, std::uint32_t baud_rate,
                                            std::uint8_t data_bits, const std::string& parity,
                                            std::uint8_t stop_bits, std::chrono::milliseconds read_timeout) {
  auto line = modbus::open_serial_line(port_name, baud_rate, data_bits, parity, stop_bits, read_timeout);
  if (!line) return Err{"Failed to open serial port: " + line.error()};
  return std::move(*line);
}

Result<std::string> connect_rtu(std::string port_name, std::uint32_t baud_rate, std::uint8_t data_bits,
                                std::string parity, std::uint8_t stop_bits, std::uint8_t slave_id,
                                const std::shared_ptr<AppState>& state) {
  return connect_serial(ConnectionKind::rtu, kRtuReadTimeout,
                        {std::move(port_name), baud_rate, data_bits, std::move(parity), stop_bits, slave_id},
                        *state);
}

Result<std::string> connect_ascii(std::string port_name, std::uint32_t baud_rate, std::uint8_t data_bits,
                                  std::string parity, std::uint8_t stop_bits, std::uint8_t slave_id,
                                  const std::shared_ptr<AppState>& state) {
  return connect_serial(ConnectionKind::ascii, kAsciiReadTimeout,
                        {std::move(port_name), baud_rate, data_bits, std::move(parity), stop_bits, slave_id},
                        *state);
}

}  // namespace korvane::connection
