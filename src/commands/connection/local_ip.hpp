#pragma once

#include <string>

#include "util/result.hpp"

namespace korvane::connection {

// The IPv4 address of the interface that the routing table would use towards the internet, as dotted text.
// A UDP socket is connected to a fixed public address, which sends nothing, and its local address read.
// Errors: "Failed to bind socket: {}", "Failed to connect: {}", "Failed to get local addr: {}".
Result<std::string> get_local_ip();

}  // namespace korvane::connection
