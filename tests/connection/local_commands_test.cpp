// The two commands that answer on the user-interface thread from the machine itself.

#include <arpa/inet.h>
#include <gtest/gtest.h>

#include "command_peers.hpp"

namespace korvane::connection_tests {
namespace {

// The address depends on the machine's routes, so only its form is checked; a machine without a route
// towards the internet answers the connect error.
TEST(LocalCommandsTest, TheLocalAddressIsDottedIpv4OrTheConnectError) {
  Backend backend;
  auto local = backend.call("get_local_ip");
  if (!local) {
    EXPECT_EQ(local.error().rfind("Failed to connect: ", 0), 0U) << local.error();
    return;
  }
  ASSERT_TRUE(local->is_string()) << local->dump();
  const auto text = local->get<std::string>();
  in_addr parsed{};
  EXPECT_EQ(::inet_pton(AF_INET, text.c_str(), &parsed), 1) << text;
  EXPECT_EQ(std::count(text.begin(), text.end(), '.'), 3) << text;
}

TEST(LocalCommandsTest, SerialPortsAreListedWithThreeTexts) {
  Backend backend;
  auto ports = backend.call("list_serial_ports");
  ASSERT_TRUE(ports) << ports.error();
  ASSERT_TRUE(ports->is_array()) << ports->dump();
  for (const auto& entry : *ports) {
    ASSERT_TRUE(entry.is_object()) << entry.dump();
    EXPECT_EQ(entry.size(), 3U) << entry.dump();
    for (const char* key : {"name", "description", "manufacturer"}) {
      EXPECT_TRUE(entry.contains(key) && entry[key].is_string()) << entry.dump();
    }
    EXPECT_FALSE(entry["name"].get<std::string>().empty()) << entry.dump();
  }
}

}  // namespace
}  // namespace korvane::connection_tests
