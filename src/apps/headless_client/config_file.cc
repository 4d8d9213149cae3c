#include "apps/headless_client/config_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <system_error>

namespace apps {
namespace {

std::string ErrorText(int error) {
  return std::error_code(error, std::generic_category()).message();
}

// Closes the descriptor when the read ends, however it ends.
class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) noexcept : _fd(fd) {}
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  ~FileDescriptor() {
    if (_fd >= 0) ::close(_fd);
  }
  int Get() const noexcept { return _fd; }

 private:
  int _fd;
};

}  // namespace

std::string ReadConfigFile(const std::filesystem::path& path, const ConfigFileRules& rules) {
  // O_NONBLOCK: a FIFO in the file's place is refused below instead of blocking the start.
  const FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
  if (file.Get() < 0) throw ConfigFileError(path, "cannot open: " + ErrorText(errno));
  // The checks are made on what was opened, so the file cannot be swapped after them.
  struct stat status {};
  if (::fstat(file.Get(), &status) != 0) {
    throw ConfigFileError(path, "cannot read: " + ErrorText(errno));
  }
  if (!S_ISREG(status.st_mode)) throw ConfigFileError(path, "not a regular file");
  if (rules.ownerOnly) {
    if (status.st_uid != ::geteuid()) {
      throw ConfigFileError(path, "not owned by the user running the client");
    }
    if ((status.st_mode & 077) != 0) {
      char mode[8];
      std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(status.st_mode & 07777));
      throw ConfigFileError(path, std::string("its mode ") + mode +
                                      " gives the group or others access; it holds secrets and "
                                      "must be owner-only (chmod 600)");
    }
  }
  if (status.st_size < 0 || static_cast<std::size_t>(status.st_size) > rules.maxBytes) {
    throw ConfigFileError(path, "larger than " + std::to_string(rules.maxBytes) + " bytes");
  }
  std::string content;
  char buffer[4096];
  while (true) {
    const ssize_t count = ::read(file.Get(), buffer, sizeof buffer);
    if (count == 0) break;
    if (count < 0) {
      if (errno == EINTR) continue;
      throw ConfigFileError(path, "cannot read: " + ErrorText(errno));
    }
    content.append(buffer, static_cast<std::size_t>(count));
    // A file that grew after the check is held to the same bound.
    if (content.size() > rules.maxBytes) {
      throw ConfigFileError(path, "larger than " + std::to_string(rules.maxBytes) + " bytes");
    }
  }
  return content;
}

}  // namespace apps
