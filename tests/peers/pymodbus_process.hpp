#pragma once

// Starts tests/peers/pymodbus_peer.py with Debian's /usr/bin/python3, waits until it reports ready and
// stops it when destroyed.

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "util/result.hpp"

namespace korvane::test_peers {

class PymodbusProcess {
 public:
  // `arguments` are the script's options, e.g. {"--tcp", "0", "--rtu", "--late", "3:1500"}.
  static korvane::Result<std::unique_ptr<PymodbusProcess>> start(
      const std::vector<std::string>& arguments, std::chrono::milliseconds wait = std::chrono::seconds(15));
  ~PymodbusProcess();
  PymodbusProcess(const PymodbusProcess&) = delete;
  PymodbusProcess& operator=(const PymodbusProcess&) = delete;

  std::uint16_t tcp_port() const { return tcp_port_; }
  const std::string& rtu_path() const { return rtu_path_; }

  // The script's path, for running it by hand or from other launchers.
  static std::string script_path();

 private:
  PymodbusProcess(pid_t pid, std::uint16_t tcp_port, std::string rtu_path)
      : pid_(pid), tcp_port_(tcp_port), rtu_path_(std::move(rtu_path)) {}

  pid_t pid_;
  std::uint16_t tcp_port_;
  std::string rtu_path_;
};

}  // namespace korvane::test_peers
