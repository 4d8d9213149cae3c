#include "base/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <system_error>

#include "base/exceptions.h"
#include "base/format.h"

namespace base {

namespace {

[[noreturn]] void ThrowIo(std::string_view what, const std::filesystem::path& path, int error) {
  throw base::IOException(std::string(what) + " " + path.string() + ": " +
                          std::error_code(error, std::generic_category()).message());
}

// Closes the descriptor on every path.
class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) noexcept : _fd(fd) {}
  ~FileDescriptor() {
    if (_fd >= 0) ::close(_fd);
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;

  int Get() const noexcept { return _fd; }
  // Closes now, reporting the error a late write may only show here.
  int Close() noexcept {
    const int result = ::close(_fd);
    _fd = -1;
    return result;
  }

 private:
  int _fd;
};

}  // namespace

std::vector<std::uint8_t> ReadFile(const std::filesystem::path& path, std::size_t maxBytes) {
  FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW));
  if (file.Get() < 0) ThrowIo("Cannot open", path, errno);
  struct stat info {};
  if (::fstat(file.Get(), &info) != 0) ThrowIo("Cannot read", path, errno);
  if (!S_ISREG(info.st_mode)) throw base::IOException("Not a regular file: " + path.string());
  if (static_cast<std::uint64_t>(info.st_size) > maxBytes) {
    throw base::IOException(base::Format("The file is too large ({0} bytes): {1}",
                                         static_cast<int64_t>(info.st_size), path.string()));
  }
  std::vector<std::uint8_t> data(static_cast<std::size_t>(info.st_size));
  std::size_t done = 0;
  while (done < data.size()) {
    const ssize_t n = ::read(file.Get(), data.data() + done, data.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) ThrowIo("Cannot read", path, errno);
    if (n == 0) break;  // shrunk meanwhile
    done += static_cast<std::size_t>(n);
  }
  data.resize(done);
  return data;
}

void WriteFileReplacing(const std::filesystem::path& path, std::span<const std::uint8_t> data) {
  std::filesystem::path temporary = path;
  temporary += kTemporaryFileSuffix;
  try {
    FileDescriptor file(
        ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600));
    if (file.Get() < 0) ThrowIo("Cannot create", temporary, errno);
    std::size_t done = 0;
    while (done < data.size()) {
      const ssize_t n = ::write(file.Get(), data.data() + done, data.size() - done);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) ThrowIo("Cannot write", temporary, errno);
      done += static_cast<std::size_t>(n);
    }
    if (::fsync(file.Get()) != 0) ThrowIo("Cannot write", temporary, errno);
    if (file.Close() != 0) ThrowIo("Cannot write", temporary, errno);
    if (::rename(temporary.c_str(), path.c_str()) != 0) ThrowIo("Cannot replace", path, errno);
  } catch (...) {
    ::unlink(temporary.c_str());
    throw;
  }
}

}  // namespace base
