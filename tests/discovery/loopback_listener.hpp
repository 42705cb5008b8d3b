#pragma once

// TCP listeners on a chosen loopback address that never accept: discovery targets that hold a probe up.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "util/result.hpp"

namespace korvane::testing {

class LoopbackListener {
 public:
  // Connects complete through the backlog, but nothing is ever read or answered.
  static Result<LoopbackListener> never_answering(const std::string& address, std::uint16_t port);
  // The backlog is full, so a connect is never completed and runs into its time-out.
  static Result<LoopbackListener> full_backlog(const std::string& address, std::uint16_t port);

  LoopbackListener(LoopbackListener&& other) noexcept;
  LoopbackListener& operator=(LoopbackListener&&) = delete;
  LoopbackListener(const LoopbackListener&) = delete;
  ~LoopbackListener();

  std::uint16_t port() const { return port_; }
  // Connections that completed and wait in the backlog: every one made so far, as none is ever accepted.
  std::size_t queued() const;

 private:
  LoopbackListener(int fd, std::uint16_t port) : fd_(fd), port_(port) {}
  Status<> fill_backlog(const std::string& address);

  int fd_;
  std::uint16_t port_;
  std::vector<int> fillers_;
};

}  // namespace korvane::testing
