// termios2 clashes with <termios.h>, which the tests around it use.
#include <asm/termbits.h>
#include <sys/ioctl.h>

#include "termios2_speed.hpp"

namespace korvane::modbus_tests {

std::uint32_t output_speed(int fd) {
  termios2 tio{};
  if (::ioctl(fd, TCGETS2, &tio) != 0) return 0;
  return tio.c_ospeed;
}

}  // namespace korvane::modbus_tests
