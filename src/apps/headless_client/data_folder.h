#pragma once

// The client's data folder: made owner-only when it is missing, and held by one client at a time
// through an advisory lock on a file in it, so two clients never write one world or one device
// state at once.

#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

namespace apps {

// Creates the folder 0700 when it is missing (missing parents get the default mode). An
// existing folder keeps its mode, as a shared one must keep its sticky bit: the files that hold
// secrets are owner-only themselves, and so is the settings subfolder. An IOException naming
// the folder when it cannot be made or is no folder.
void PrepareDataFolder(const std::filesystem::path& folder);

// The device's login records in the folder (its authentication state, in the settings and in the
// cloud folder), those that exist. A local server's world that is gone while they remain would
// refuse every sign-in of the device: the client says so instead of starting.
std::vector<std::filesystem::path> LoginRecordsIn(const std::filesystem::path& folder);

// The hold of a data folder: an exclusive flock on its lock file, released when the object goes
// or the process ends (a crashed client leaves no stale hold). Move-only.
class DataFolderLock {
 public:
  // The lock file in the data folder, created owner-only; its content is never read.
  static constexpr std::string_view kFileName = "client.lock";

  // The hold, or none while another client holds the folder. An IOException naming the file
  // when it cannot be opened or locked.
  static std::optional<DataFolderLock> TryAcquire(const std::filesystem::path& folder);

  DataFolderLock(DataFolderLock&& other) noexcept;
  // No assignment: a client holds one folder for its whole run, and a hold replaced in place
  // would let the folder go while the run still writes to it.
  DataFolderLock& operator=(DataFolderLock&&) = delete;
  ~DataFolderLock();

 private:
  explicit DataFolderLock(int fd) noexcept : _fd(fd) {}

  int _fd;
};

}  // namespace apps
