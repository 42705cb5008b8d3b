// termios2 comes from the kernel headers, which clash with <termios.h>: keep this file free of it.
#include <asm/termbits.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/ioctl.h>

#include <cerrno>

#include "modbus/error.hpp"
#include "modbus/serial_port.hpp"

namespace korvane::modbus {
namespace {

std::string failure(const std::string& name, int error) {
  return name + ": " + system_text(error);
}

void make_raw(termios2& tio, const SerialSettings& settings) {
  tio.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON |
                                        IXOFF | IXANY | INPCK);
  tio.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  tio.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
  tio.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | PARODD | CSTOPB | CRTSCTS | CBAUD);
  tio.c_cflag |= CLOCAL | CREAD | BOTHER | (settings.data_bits == 7 ? CS7 : CS8);
  if (settings.parity != Parity::none) {
    tio.c_cflag |= PARENB | (settings.parity == Parity::odd ? PARODD : 0);
    tio.c_iflag |= INPCK;
  }
  if (settings.stop_bits == 2) tio.c_cflag |= CSTOPB;
  tio.c_ispeed = settings.baud;
  tio.c_ospeed = settings.baud;
  // Reads return at once; waiting is done with poll.
  tio.c_cc[VMIN] = 0;
  tio.c_cc[VTIME] = 0;
}

}  // namespace

SerialLine::~SerialLine() {
  // Other openers of the device (a pty's other users) must not stay locked out after we close it.
  if (fd_.valid()) ::ioctl(fd_.get(), TIOCNXCL);
}

korvane::Result<SerialLine> open_serial_line(const std::string& name, std::uint32_t baud,
                                             std::uint8_t data_bits, std::string_view parity_text,
                                             std::uint8_t stop_bits, std::chrono::milliseconds read_timeout) {
  const SerialSettings settings{baud, static_cast<std::uint8_t>(data_bits == 7 ? 7 : 8),
                                parity_from_text(parity_text),
                                static_cast<std::uint8_t>(stop_bits == 2 ? 2 : 1), read_timeout};
  // The system would take the name only up to the NUL, and open another device than the one named.
  if (name.find('\0') != std::string::npos) return Err{name + ": the name holds a NUL character"};
  UniqueFd fd(::open(name.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC));
  if (!fd.valid()) return Err{failure(name, errno)};
  // Lock before touching the line, so that a refused second open leaves the holder's settings alone.
  if (::flock(fd.get(), LOCK_EX | LOCK_NB) != 0) {
    const int error = errno;
    if (error == EWOULDBLOCK) return Err{name + ": port is in use (" + system_text(error) + ")"};
    return Err{failure(name, error)};
  }
  if (::ioctl(fd.get(), TIOCEXCL) != 0) return Err{failure(name, errno)};
  termios2 tio{};
  if (::ioctl(fd.get(), TCGETS2, &tio) != 0) return Err{failure(name, errno)};
  make_raw(tio, settings);
  if (::ioctl(fd.get(), TCSETS2, &tio) != 0) return Err{failure(name, errno)};
  return SerialLine(std::move(fd), name, settings);
}

}  // namespace korvane::modbus
