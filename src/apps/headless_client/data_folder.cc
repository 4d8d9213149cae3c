/*
 * Prepares a data folder, lists the login records in it and locks it for one client.
 * PrepareDataFolder has to succeed before TryAcquire, which opens its lock file inside that
 * folder. Failures of mkdir, open and flock become IOExceptions carrying the path and the system's
 * message, while a lock held elsewhere is an ordinary empty result.
 */
#include "apps/headless_client/data_folder.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <system_error>
#include <utility>

#include "base/exceptions.h"
#include "game/models/login/auth_data.h"
#include "plugins/cloud_storage/linux_cloud_storage.h"

namespace apps {
namespace {

[[noreturn]] void ThrowIo(std::string_view what, const std::filesystem::path& path, int error) {
  throw base::IOException(std::string(what) + " " + path.string() + ": " +
                          std::error_code(error, std::generic_category()).message());
}

}  // namespace

std::vector<std::filesystem::path> LoginRecordsIn(const std::filesystem::path& folder) {
  const std::string name(game::DeviceAuthState::kSettingName);
  std::vector<std::filesystem::path> records;
  for (const std::filesystem::path& record :
       {folder / "settings" / name, folder / plugins::LinuxCloudStorage::kFolderName / name}) {
    std::error_code error;
    // The link itself is examined, so a dangling symlink still counts as a record, and so does a
    // path whose status cannot be read for a reason other than absence.
    if (std::filesystem::symlink_status(record, error).type() !=
        std::filesystem::file_type::not_found) {
      records.push_back(record);
    }
  }
  return records;
}

void PrepareDataFolder(const std::filesystem::path& folder) {
  // "data/" names the folder "data", not an empty name inside it.
  std::filesystem::path target = folder.lexically_normal();
  if (target.filename().empty() && target.has_parent_path()) target = target.parent_path();
  std::error_code error;
  if (target.has_parent_path()) std::filesystem::create_directories(target.parent_path(), error);
  // mkdir makes the folder with its mode: it is never open to others, not even for a moment.
  if (::mkdir(target.c_str(), 0700) != 0 && errno != EEXIST)
    ThrowIo("Cannot create", target, errno);
  // EEXIST is also what mkdir reports for a plain file of that name, so the kind is tested here; a
  // link to a directory passes.
  if (!std::filesystem::is_directory(target, error)) {
    throw base::IOException("Not a folder: " + target.string());
  }
}

std::optional<DataFolderLock> DataFolderLock::TryAcquire(const std::filesystem::path& folder) {
  const std::filesystem::path path = folder / kFileName;
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) ThrowIo("Cannot open", path, errno);
  // The descriptor gets its owner before the first flock, so the busy return and the throw both
  // close it.
  DataFolderLock hold(fd);
  while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    if (errno == EINTR) continue;
    if (errno == EWOULDBLOCK) return std::nullopt;
    ThrowIo("Cannot lock", path, errno);
  }
  return std::optional<DataFolderLock>(std::move(hold));
}

// The source is left with -1, so its destructor closes nothing and the lock stays with the new
// object.
DataFolderLock::DataFolderLock(DataFolderLock&& other) noexcept
    : _fd(std::exchange(other._fd, -1)) {}

DataFolderLock::~DataFolderLock() {
  if (_fd >= 0) ::close(_fd);  // closing the last descriptor of the file releases the lock
}

}  // namespace apps
