#include "base/files.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <string>
#include <system_error>

#include "base/exceptions.h"
#include "base/format.h"

namespace base {

namespace {

// The letters mkostemp puts in place of the template's last six characters.
constexpr std::size_t kUniqueLetters = 6;

bool IsLetterOrDigit(char c) noexcept {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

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

namespace {

// Writes `data` to a new owner-only temporary file beside `path`, durable, and answers its name.
std::filesystem::path WriteTemporaryBeside(const std::filesystem::path& path,
                                           std::span<const std::uint8_t> data) {
  // mkostemp makes the name unique and the file owner-only (O_EXCL: never an existing file or
  // link).
  std::string name = path.string();
  name += kTemporaryFileSuffix;
  name += '-';
  name.append(kUniqueLetters, 'X');
  FileDescriptor file(::mkostemp(name.data(), O_CLOEXEC));
  if (file.Get() < 0) ThrowIo("Cannot create", name, errno);
  std::filesystem::path temporary = name;
  try {
    std::size_t done = 0;
    while (done < data.size()) {
      const ssize_t n = ::write(file.Get(), data.data() + done, data.size() - done);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) ThrowIo("Cannot write", temporary, errno);
      done += static_cast<std::size_t>(n);
    }
    if (::fsync(file.Get()) != 0) ThrowIo("Cannot write", temporary, errno);
    if (file.Close() != 0) ThrowIo("Cannot write", temporary, errno);
  } catch (...) {
    ::unlink(temporary.c_str());
    throw;
  }
  return temporary;
}

// Renames the temporary file over `path`; what stands there and is no file is moved aside first
// when `moveAside` says so. Answers where it went.
std::optional<std::filesystem::path> ReplaceWith(const std::filesystem::path& temporary,
                                                 const std::filesystem::path& path,
                                                 bool moveAside) {
  std::optional<std::filesystem::path> movedTo;
  try {
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
      const int error = errno;
      // A folder, empty or not, cannot be replaced by a file.
      if (!moveAside || error != EISDIR) {
        ThrowIo("Cannot replace", path, error);
      }
      movedTo = MoveAside(path);
      if (::rename(temporary.c_str(), path.c_str()) != 0) ThrowIo("Cannot replace", path, errno);
    }
  } catch (...) {
    ::unlink(temporary.c_str());
    throw;
  }
  return movedTo;
}

}  // namespace

void WriteFileReplacing(const std::filesystem::path& path, std::span<const std::uint8_t> data) {
  ReplaceWith(WriteTemporaryBeside(path, data), path, /*moveAside=*/false);
}

std::optional<std::filesystem::path> WriteFileMovingAside(const std::filesystem::path& path,
                                                          std::span<const std::uint8_t> data) {
  return ReplaceWith(WriteTemporaryBeside(path, data), path, /*moveAside=*/true);
}

std::filesystem::path MoveAside(const std::filesystem::path& path) {
  // The first free name wins; a name taken meanwhile by another writer is skipped, never replaced.
  constexpr int kMaxAttempts = 1000;
  for (int attempt = 1; attempt <= kMaxAttempts; ++attempt) {
    std::filesystem::path aside = path;
    aside += attempt == 1 ? std::string(".unreadable") : ".unreadable-" + std::to_string(attempt);
    if (::renameat2(AT_FDCWD, path.c_str(), AT_FDCWD, aside.c_str(), RENAME_NOREPLACE) == 0) {
      return aside;
    }
    const int error = errno;
    if (error == EEXIST) continue;
    throw base::IOException("Cannot move " + path.string() + " aside to " + aside.string() + ": " +
                            std::generic_category().message(error));
  }
  throw base::IOException("Cannot move " + path.string() +
                          " aside: every unreadable name is taken");
}

std::vector<LeftoverFile> RemoveLeftoverTemporaryFiles(
    const std::filesystem::path& folder, const std::function<bool(std::string_view)>& owns) {
  std::error_code error;
  std::vector<LeftoverFile> leftovers;
  for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end;
       it.increment(error)) {
    const std::string name = it->path().filename().string();
    const std::optional<std::string_view> target = ReplacedFileName(name);
    if (target && owns(*target)) leftovers.push_back({it->path(), {}});
  }
  for (auto& leftover : leftovers) std::filesystem::remove(leftover.path, leftover.error);
  return leftovers;
}

std::optional<std::string_view> ReplacedFileName(std::string_view name) noexcept {
  if (name.ends_with(kTemporaryFileSuffix)) {
    name.remove_suffix(kTemporaryFileSuffix.size());
  } else {
    // The mark, its dash and the unique letters.
    const std::size_t tail = kTemporaryFileSuffix.size() + 1 + kUniqueLetters;
    if (name.size() < tail) return std::nullopt;
    const std::string_view mark = name.substr(name.size() - tail, kTemporaryFileSuffix.size());
    const std::string_view letters = name.substr(name.size() - kUniqueLetters);
    if (mark != kTemporaryFileSuffix || name[name.size() - kUniqueLetters - 1] != '-' ||
        !std::all_of(letters.begin(), letters.end(), IsLetterOrDigit)) {
      return std::nullopt;
    }
    name.remove_suffix(tail);
  }
  if (name.empty()) return std::nullopt;
  return name;
}

}  // namespace base
