#include "commands/logging/replace_file.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <random>
#include <string>
#include <system_error>
#include <utility>

namespace korvane::logging {
namespace {

constexpr int kNameAttempts = 8;

std::string system_error_text(int code) {
  return std::system_category().message(code) + " (os error " + std::to_string(code) + ")";
}

// A fresh hidden file in the folder of `path`, made readable and writable as a newly created file would be.
Result<std::pair<int, std::filesystem::path>> create_sibling(const std::filesystem::path& path) {
  std::random_device random;
  int error = 0;
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    auto sibling = path;
    sibling.replace_filename("." + path.filename().string() + "." + std::to_string(random()) + ".tmp");
    const int fd = ::open(sibling.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) return std::pair{fd, std::move(sibling)};
    error = errno;
    if (error != EEXIST) break;
  }
  return Err(system_error_text(error));
}

Status<> write_all(int fd, std::string_view text) {
  while (!text.empty()) {
    const ssize_t written = ::write(fd, text.data(), text.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return Err(system_error_text(errno));
    }
    text.remove_prefix(static_cast<std::size_t>(written));
  }
  if (::fsync(fd) != 0) return Err(system_error_text(errno));
  return ok();
}

}  // namespace

Status<> replace_file(const std::filesystem::path& path, std::string_view text) {
  auto created = create_sibling(path);
  if (!created) return Err(created.take_error());
  auto [fd, sibling] = std::move(*created);
  auto written = write_all(fd, text);
  if (::close(fd) != 0 && written) written = Err(system_error_text(errno));
  if (written && ::rename(sibling.c_str(), path.c_str()) != 0) written = Err(system_error_text(errno));
  if (!written) ::unlink(sibling.c_str());
  return written;
}

}  // namespace korvane::logging
