#include "commands/logging/replace_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <climits>
#include <cerrno>
#include <optional>
#include <random>
#include <string>
#include <system_error>
#include <utility>

namespace korvane::logging {
namespace {

constexpr int kNameAttempts = 8;
// As many links as the system itself follows in one path.
constexpr int kMostLinks = 40;

std::string system_error_text(int code) {
  return std::system_category().message(code) + " (os error " + std::to_string(code) + ")";
}

// The file that `path` names once every symbolic link on its last component is followed; it need not exist.
Result<std::filesystem::path> follow_links(std::filesystem::path path) {
  for (int hop = 0; hop < kMostLinks; ++hop) {
    struct stat status {};
    if (::lstat(path.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) return path;
    std::array<char, PATH_MAX> target{};
    const ssize_t size = ::readlink(path.c_str(), target.data(), target.size());
    if (size < 0) return Err(system_error_text(errno));
    const std::filesystem::path next(std::string(target.data(), static_cast<std::size_t>(size)));
    path = next.is_absolute() ? next : path.parent_path() / next;
  }
  return Err(system_error_text(ELOOP));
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
  return ok();
}

Status<> close_checked(int fd, Status<> written) {
  if (::close(fd) != 0 && written) return Err(system_error_text(errno));
  return written;
}

// Truncates the file and writes it, as a pipe, a device or a file with several names must be written.
Status<> write_in_place(const std::filesystem::path& path, std::string_view text) {
  // A pipe that nobody reads fails at once (ENXIO) instead of waiting for a reader without end.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NONBLOCK, 0666);
  if (fd < 0) return Err(system_error_text(errno));
  Status<> written = ok();
  struct stat status {};
  if (::fcntl(fd, F_SETFL, 0) != 0 || ::fstat(fd, &status) != 0) written = Err(system_error_text(errno));
  if (written) written = write_all(fd, text);
  if (written && S_ISREG(status.st_mode) && ::fsync(fd) != 0) written = Err(system_error_text(errno));
  return close_checked(fd, std::move(written));
}

// A fresh hidden file in the folder of `path`, with a short name that fits wherever the target's name fits;
// on failure the system's error code.
Result<std::pair<int, std::filesystem::path>, int> create_sibling(const std::filesystem::path& path) {
  std::random_device random;
  int error = 0;
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    auto sibling = path;
    sibling.replace_filename(".export-" + std::to_string(random()) + ".tmp");
    const int fd = ::open(sibling.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) return std::pair{fd, std::move(sibling)};
    error = errno;
    if (error != EEXIST) break;
  }
  return Err(error);
}

// Writes a new file beside `path` and renames it over `path`, so that a failure leaves an existing file
// whole. The new file takes the permission bits and, where we may, the owner of the file it replaces.
Status<> write_beside(int fd, const std::filesystem::path& sibling, const std::filesystem::path& path,
                      std::string_view text, const std::optional<struct stat>& replaced) {
  Status<> written = ok();
  if (replaced) {
    // Not ours to give away unless we may; the mode still applies.
    (void)::fchown(fd, replaced->st_uid, replaced->st_gid);
    if (::fchmod(fd, replaced->st_mode & 07777) != 0) written = Err(system_error_text(errno));
  }
  if (written) written = write_all(fd, text);
  if (written && ::fsync(fd) != 0) written = Err(system_error_text(errno));
  written = close_checked(fd, std::move(written));
  if (written && ::rename(sibling.c_str(), path.c_str()) != 0) written = Err(system_error_text(errno));
  if (!written) ::unlink(sibling.c_str());
  return written;
}

}  // namespace

Status<> replace_file(const std::filesystem::path& path, std::string_view text) {
  auto target = follow_links(path);
  if (!target) return Err(target.take_error());
  std::optional<struct stat> existing;
  if (struct stat status{}; ::stat(target->c_str(), &status) == 0) {
    existing = status;
  } else if (errno != ENOENT) {
    return Err(system_error_text(errno));
  }
  if (existing && (!S_ISREG(existing->st_mode) || existing->st_nlink > 1))
    return write_in_place(*target, text);
  // A file that we may not write stays as it is, as it would if it were written in place.
  if (existing && ::faccessat(AT_FDCWD, target->c_str(), W_OK, AT_EACCESS) != 0)
    return Err(system_error_text(errno));

  auto created = create_sibling(*target);
  if (!created) {
    const int error = created.error();
    // A folder that we may not add to still lets us write a file in it that we may write.
    if (existing && (error == EACCES || error == EPERM)) return write_in_place(*target, text);
    return Err(system_error_text(error));
  }
  auto [fd, sibling] = std::move(*created);
  return write_beside(fd, sibling, *target, text, existing);
}

}  // namespace korvane::logging
