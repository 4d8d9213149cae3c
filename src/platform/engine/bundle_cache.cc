#include "platform/engine/bundle_cache.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <system_error>
#include <thread>
#include <unordered_set>
#include <utility>
#include <vector>

#include "base/exceptions.h"
#include "base/files.h"
#include "base/immortal.h"
#include "platform/engine/application.h"
#include "platform/engine/asset_bundle.h"
#include "platform/engine/console.h"

namespace platform::engine {
namespace {

bool IsBundleNameChar(char c, bool first) {
  if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) return true;
  return !first && (c == '.' || c == '_' || c == '-');
}

enum class TrashMove { Moved, Missing, Failed };

// Moves `folder` into `trash` under a name no earlier move of this or another run used: one
// rename that never replaces what is there (RENAME_NOREPLACE; looked up first where the file
// system cannot do that). The trash is made when a move finds it missing.
TrashMove MoveIntoBundleTrash(const std::filesystem::path& folder,
                              const std::filesystem::path& trash) {
  static std::atomic<uint64_t> moves{0};
  const auto stamp = std::chrono::system_clock::now().time_since_epoch().count();
  bool trashMade = false;
  bool noReplace = true;
  for (int attempt = 0; attempt < 4; ++attempt) {
    const std::string unique = folder.filename().string() + "." + std::to_string(stamp) + "-" +
                               std::to_string(moves.fetch_add(1, std::memory_order_relaxed));
    const auto target = trash / unique;
    std::error_code error;
    if (!noReplace) {
      // rename never replaces a folder that has anything in it, nor follows a link at the target.
      if (std::filesystem::symlink_status(target, error).type() !=
          std::filesystem::file_type::not_found) {
        continue;
      }
      std::filesystem::rename(folder, target, error);
      if (!error) return TrashMove::Moved;
      if (error != std::errc::no_such_file_or_directory) continue;
    } else if (::renameat2(AT_FDCWD, folder.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) ==
               0) {
      return TrashMove::Moved;
    } else if (errno == EINVAL) {
      noReplace = false;
      --attempt;
      continue;
    } else if (errno != ENOENT) {
      continue;  // EEXIST: the next name
    }
    // Missing: the folder, or the trash. A trash made now takes the move again.
    if (trashMade) return TrashMove::Missing;
    trashMade = true;
    if (!std::filesystem::create_directory(trash, error)) {
      return error ? TrashMove::Failed : TrashMove::Missing;
    }
    --attempt;
  }
  return TrashMove::Failed;
}

// Set by every move into a trash, cleared by EmptyTrash as it begins.
std::atomic<bool> bundleTrashMovedInto{false};

// Counts the moves of a name's folder out of its place (into the trash, or removed there when it
// cannot be moved), each counted once done: a file opened before one may no longer be at its
// path, though its open file shows it unchanged.
std::atomic<uint64_t> bundleFolderMoves{0};

// Removes a name's cache folder where it lies: false when there was none.
bool RemoveCacheFolderInPlace(const std::filesystem::path& folder) {
  std::error_code error;
  // Most names of a clean-up have nothing cached: one status call, not a removal's walk.
  if (std::filesystem::symlink_status(folder, error).type() ==
      std::filesystem::file_type::not_found) {
    return false;
  }
  return std::filesystem::remove_all(folder, error) > 0;
}

// Moves a name's cache folder into the trash beside it: false when there was none. A folder
// that cannot be moved is removed in place.
bool MoveCacheFolderToTrash(const std::filesystem::path& folder) {
  std::error_code error;
  // Most names of a clean-up have nothing cached: one status call.
  if (std::filesystem::symlink_status(folder, error).type() ==
      std::filesystem::file_type::not_found) {
    return false;
  }
  switch (MoveIntoBundleTrash(folder, folder.parent_path() / BundleCache::kTrashFolderName)) {
    case TrashMove::Moved:
      bundleFolderMoves.fetch_add(1, std::memory_order_release);
      bundleTrashMovedInto.store(true, std::memory_order_release);
      return true;
    case TrashMove::Missing:
      return false;
    case TrashMove::Failed:
      break;
  }
  const bool removed = std::filesystem::remove_all(folder, error) > 0;
  bundleFolderMoves.fetch_add(1, std::memory_order_release);
  return removed;
}

// The cache folders whose moves into the trash are pending, in the order they were left. Made
// once and never destroyed: the executor's threads use it until exit.
struct PendingTrashMoves {
  std::mutex mutex;  // guards the lists; held across each move
  std::deque<std::filesystem::path> order;
  std::unordered_set<std::string> folders;  // those of `order` not moved yet
  std::atomic<std::size_t> count{0};        // folders.size(), read without the lock
};

PendingTrashMoves& PendingBundleTrashMoves() {
  static base::NoDestructor<PendingTrashMoves> pending;
  return pending.Get();
}

bool HasPendingTrashMoves() {
  return PendingBundleTrashMoves().count.load(std::memory_order_acquire) != 0;
}

// Does the pending move of a name's folder, when there is one; answers whether it moved a
// folder.
bool SettlePendingTrashMove(const std::filesystem::path& folder) {
  if (!HasPendingTrashMoves()) return false;
  PendingTrashMoves& pending = PendingBundleTrashMoves();
  const std::lock_guard lock(pending.mutex);
  if (pending.folders.erase(folder.native()) == 0) return false;
  pending.count.store(pending.folders.size(), std::memory_order_release);
  return MoveCacheFolderToTrash(folder);
}

// Sets `text` to the file of a version of a valid name in the cache folder `folder`, in the room
// it has: a path would parse its text into parts, which the file's own calls never use. Any
// thread.
void SetCacheFileText(std::string* text, const std::filesystem::path& folder, std::string_view name,
                      const Hash128& hash) {
  *text = folder.native();
  if (!text->empty() && text->back() != '/') *text += '/';
  const std::size_t at = text->size();
  *text += name;
  for (std::size_t i = at; i < text->size(); ++i) {
    char& c = (*text)[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  }
  *text += '/';
  *text += hash.ToString();
  *text += BundleCache::kExtension;
}

// A version's cache file, its text made when first asked for: a load whose file passes its
// checks needs none. The folder, name and hash outlive it.
class CachedBundlePath {
 public:
  CachedBundlePath(const std::filesystem::path& folder, std::string_view name, const Hash128& hash)
      : _folder(&folder), _name(name), _hash(&hash) {}
  explicit CachedBundlePath(const std::filesystem::path& file) : _text(file.native()) {}

  const std::string& Text() {
    if (_folder != nullptr && _text.empty()) SetCacheFileText(&_text, *_folder, _name, *_hash);
    return _text;
  }

 private:
  const std::filesystem::path* _folder = nullptr;
  std::string_view _name;
  const Hash128* _hash = nullptr;
  std::string _text;
};

// Whether `lower` is `name` in lower case.
bool IsLowerCaseOf(std::string_view lower, std::string_view name) noexcept {
  if (lower.size() != name.size()) return false;
  for (std::size_t i = 0; i < name.size(); ++i) {
    const char c = name[i];
    if (lower[i] != (c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c)) return false;
  }
  return true;
}

// A cached file as its one read found it.
struct CachedBundleRead {
  enum class Kind { Read, Missing, Unreadable };
  Kind kind = Kind::Missing;
  std::vector<uint8_t> bytes;
};

// Any thread. A file that cannot be read is missing when nothing is at its path right after.
CachedBundleRead ReadCachedBundleFile(const std::string& path) noexcept {
  CachedBundleRead read;
  try {
    read.bytes = base::ReadFile(path, AssetBundle::kMaxFileBytes);
    read.kind = CachedBundleRead::Kind::Read;
  } catch (...) {
    read.bytes = {};
    std::error_code error;
    read.kind = std::filesystem::exists(std::filesystem::symlink_status(path, error))
                    ? CachedBundleRead::Kind::Unreadable
                    : CachedBundleRead::Kind::Missing;
  }
  return read;
}

// Main thread: the verdict on what the read found. A damaged file is removed ("Bundle {0} is
// damaged"), and `removed` set.
std::shared_ptr<AssetBundle> JudgeCachedBundle(std::string_view name, CachedBundlePath& path,
                                               CachedBundleRead read,
                                               const BundleFileHeader& expected, bool* removed) {
  *removed = false;
  if (read.kind == CachedBundleRead::Kind::Missing) return nullptr;
  std::optional<BundleFileContents> contents;
  if (read.kind == CachedBundleRead::Kind::Read) {
    try {
      std::string reason;
      contents = AssetBundleFile::Read(std::move(read.bytes), &reason);
    } catch (const std::exception&) {
      std::error_code error;
      if (!std::filesystem::exists(std::filesystem::symlink_status(path.Text(), error))) {
        return nullptr;
      }
      contents.reset();
    }
  }
  if (!contents || contents->Header != expected) {
    std::error_code error;
    std::filesystem::remove(path.Text(), error);
    *removed = true;
    Console::Error("Bundle " + std::string(name) + " is damaged");
    return nullptr;
  }
  return AssetBundle::LoadFromContents(std::move(*contents));
}

// What tells one file at a path from another: the same identity, the same bytes. The count of
// links tells a file removed or replaced at its path from one still there.
struct CachedFileIdentity {
  dev_t device = 0;
  ino_t inode = 0;
  nlink_t links = 0;
  off_t size = 0;
  int64_t modified = 0;  // ns
  int64_t changed = 0;   // ns

  static CachedFileIdentity Of(const struct stat& info) {
    return {info.st_dev,
            info.st_ino,
            info.st_nlink,
            info.st_size,
            int64_t{info.st_mtim.tv_sec} * 1'000'000'000 + info.st_mtim.tv_nsec,
            int64_t{info.st_ctim.tv_sec} * 1'000'000'000 + info.st_ctim.tv_nsec};
  }
  friend bool operator==(const CachedFileIdentity&, const CachedFileIdentity&) = default;
};

// A file open for reading, closed with it.
class OpenCachedFile {
 public:
  OpenCachedFile() = default;
  explicit OpenCachedFile(int fd) noexcept : _fd(fd) {}
  OpenCachedFile(OpenCachedFile&& other) noexcept : _fd(std::exchange(other._fd, -1)) {}
  OpenCachedFile& operator=(OpenCachedFile&& other) noexcept {
    if (this != &other) {
      Close();
      _fd = std::exchange(other._fd, -1);
    }
    return *this;
  }
  ~OpenCachedFile() { Close(); }

  bool IsOpen() const noexcept { return _fd >= 0; }
  int Fd() const noexcept { return _fd; }

 private:
  void Close() noexcept {
    if (_fd >= 0) ::close(_fd);
    _fd = -1;
  }

  int _fd = -1;
};

// Any thread. Reads a regular file as ReadCachedBundleFile does (no link followed, at most
// kMaxFileBytes), with the identity it had throughout the read, and hands the file out still
// open; false for anything else (no file, not regular, too large, changed while read, no memory)
// or once `stop` is set, the file then left to ReadCachedBundleFile.
bool ReadIdentifiedCachedBundleFile(const std::string& path, const std::atomic<bool>& stop,
                                    CachedBundleRead* read, CachedFileIdentity* identity,
                                    OpenCachedFile* file) noexcept {
  OpenCachedFile opened(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW));
  if (!opened.IsOpen()) return false;
  const int fd = opened.Fd();
  const auto readAll = [&]() -> bool {
    struct stat before {};
    if (::fstat(fd, &before) != 0 || !S_ISREG(before.st_mode) || before.st_size < 0 ||
        static_cast<uint64_t>(before.st_size) > AssetBundle::kMaxFileBytes) {
      return false;
    }
    try {
      read->bytes.resize(static_cast<std::size_t>(before.st_size));
    } catch (...) {
      return false;
    }
    // In steps, so that a stop does not wait for the whole of a large file.
    constexpr std::size_t kStep = std::size_t{1} << 20;
    std::size_t done = 0;
    while (done < read->bytes.size()) {
      if (stop.load(std::memory_order_relaxed)) return false;
      const ssize_t n =
          ::read(fd, read->bytes.data() + done, std::min(kStep, read->bytes.size() - done));
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return false;
      done += static_cast<std::size_t>(n);
    }
    struct stat after {};
    if (::fstat(fd, &after) != 0) return false;
    *identity = CachedFileIdentity::Of(before);
    return *identity == CachedFileIdentity::Of(after);
  };
  if (!readAll()) {
    read->bytes = {};
    return false;
  }
  read->kind = CachedBundleRead::Kind::Read;
  *file = std::move(opened);
  return true;
}

// How many read files a reader may hold open until they are taken: a few of the files this
// process may open, so that the other opens of the process (the cache's own reads above all,
// which would take a file they cannot open for a damaged one) do not run out.
std::size_t HeldCachedFilesLimit(std::size_t most) {
  rlimit limit{};
  if (::getrlimit(RLIMIT_NOFILE, &limit) != 0) return 0;
  if (limit.rlim_cur == RLIM_INFINITY) return most;
  return static_cast<std::size_t>(std::min<rlim_t>(most, limit.rlim_cur / 16));
}

// The innermost live ReadAhead of this thread.
thread_local BundleCache::ReadAhead* innermostReadAhead = nullptr;

}  // namespace

// Reads the files of its versions in order on a thread of its own, at most kAhead files and, but
// for a single file, kAheadBytes ahead of Take, which hands them out in the same order. A file
// the reader has not read when Take asks for it (or not within kReaderWait of a read begun) is
// left to the taker, so a reader that a loaded machine leaves waiting holds the checks up little.
// Made and used on one thread; the destructor stops the reader and joins it.
class BundleCache::ReadAhead::Reader {
 public:
  static constexpr std::size_t kAhead = kReadAheadFiles;
  static constexpr std::size_t kAheadBytes = std::size_t{16} << 20;
  static constexpr std::chrono::microseconds kReaderWait{200};

  // The versions before `first` are passed over. `dataPath` is the persistent data path of
  // `folder`; with `holdFiles`, the files read are held open until taken (a few at most), so
  // that Take tells from the open file whether it is still the one read.
  Reader(std::vector<CachedVersion> versions, std::filesystem::path folder, std::string dataPath,
         bool holdFiles, std::size_t first = 0)
      : _versions(std::move(versions)),
        _folder(std::move(folder)),
        _dataPath(std::move(dataPath)),
        _heldFilesLimit(holdFiles ? HeldCachedFilesLimit(kAhead) : 0),
        _claimed(first),
        _taken(first),
        _closing(RoomForFiles(_heldFilesLimit)),
        _thread([this] { Run(); }) {}
  ~Reader() {
    {
      const std::lock_guard lock(_mutex);
      _stopping.store(true, std::memory_order_relaxed);
    }
    _changed.notify_all();
    _thread.join();
  }
  Reader(const Reader&) = delete;
  Reader& operator=(const Reader&) = delete;

  // The read of version `name` (any case) and `hash`, when it is the next one or within kAhead
  // after it (those before are passed over) and the file at its path is still the one read; else
  // none, and the caller reads the file. The folder is Folder() then.
  std::optional<CachedBundleRead> Take(std::string_view name, const Hash128& hash) {
    if (Application::PersistentDataPath() != _dataPath) return std::nullopt;
    Slot taken;
    std::size_t index = 0;
    {
      std::unique_lock lock(_mutex);
      index = _taken;
      const std::size_t last = std::min(_versions.size(), _taken + kAhead);
      while (index < last &&
             (_versions[index].Hash != hash || !IsLowerCaseOf(_versions[index].Name, name))) {
        ++index;
      }
      if (index == last) return std::nullopt;
      for (; _taken < index; ++_taken) Drop(_taken);
      taken = TakeSlot(lock);
    }
    const bool still = taken.usable && IsStillAtItsPath(taken, _versions[index]);
    // Closed by the reader: a close costs this thread about as much as the check.
    if (taken.file.IsOpen()) _lastTaken = std::move(taken.file);
    if (!still) return std::nullopt;
    return std::move(taken.read);
  }

  // Whether the file of version `name` (any case) and `hash`, the next one or within kAhead after
  // it, has been read and is still the one read at its path (and so a regular file there); false
  // when that is not known. Nothing is taken or passed over.
  bool HasUnchangedRead(std::string_view name, const Hash128& hash) {
    if (Application::PersistentDataPath() != _dataPath) return false;
    const std::lock_guard lock(_mutex);
    const std::size_t last = std::min({_versions.size(), _taken + kAhead, _claimed});
    for (std::size_t index = _taken; index < last; ++index) {
      if (_versions[index].Hash != hash || !IsLowerCaseOf(_versions[index].Name, name)) continue;
      // A slot that is ready the reader leaves as it is.
      const Slot& slot = _slots[index % kAhead];
      return slot.ready && slot.usable && slot.file.IsOpen() &&
             IsStillAtItsPath(slot, _versions[index]);
    }
    return false;
  }

  // The next file, as its one read found it (read here when the reader has not), and its
  // version's index; at most as many calls as there are versions, and no Take among them.
  CachedBundleRead TakeNext(std::size_t* index) {
    Slot taken;
    {
      std::unique_lock lock(_mutex);
      *index = _taken;
      taken = TakeSlot(lock);
    }
    if (taken.usable) return std::move(taken.read);
    CachedBundlePath path(_folder, _versions[*index].Name, _versions[*index].Hash);
    return ReadCachedBundleFile(path.Text());
  }

  const std::filesystem::path& Folder() const { return _folder; }
  const CachedVersion& Version(std::size_t index) const { return _versions[index]; }

 private:
  struct Slot {
    CachedBundleRead read;
    CachedFileIdentity identity;
    OpenCachedFile file;       // the file read, when held open
    uint64_t folderMoves = 0;  // bundleFolderMoves before the file was opened
    bool usable = false;       // read whole, its identity unchanged throughout
    bool ready = false;
  };

  // Whether the file of a usable slot is still the one read at the version's path. The open file
  // shows one changed, removed or replaced since; it shows the file still where it was when no
  // folder has moved since its open, the folders' moves being counted once done. Without it, or
  // after a move, the file at the path is looked up.
  bool IsStillAtItsPath(const Slot& slot, const CachedVersion& version) const {
    struct stat now {};
    if (slot.file.IsOpen() &&
        slot.folderMoves == bundleFolderMoves.load(std::memory_order_acquire)) {
      return ::fstat(slot.file.Fd(), &now) == 0 && CachedFileIdentity::Of(now) == slot.identity;
    }
    CachedBundlePath path(_folder, version.Name, version.Hash);
    return ::lstat(path.Text().c_str(), &now) == 0 && CachedFileIdentity::Of(now) == slot.identity;
  }

  static std::vector<OpenCachedFile> RoomForFiles(std::size_t count) {
    std::vector<OpenCachedFile> files;
    files.reserve(count);
    return files;
  }

  // Takes the slot of the next file (an empty one when the reader has not read it), waking the
  // reader when it waits for room; `lock` holds the mutex, released while the slot is notified.
  // The file taken last is handed to the reader to close.
  Slot TakeSlot(std::unique_lock<std::mutex>& lock) {
    if (_lastTaken.IsOpen()) {
      if (_closing.size() < _closing.capacity()) {
        _closing.push_back(std::move(_lastTaken));
      } else {
        _lastTaken = OpenCachedFile();
      }
    }
    const std::size_t index = _taken;
    Slot& slot = _slots[index % kAhead];
    if (_claimed > index && !slot.ready) {
      // Begun by the reader: its read is waited for briefly, then left (a reader that the
      // machine left waiting mid-read holds nothing up).
      _takerWaiting = true;
      _changed.wait_for(lock, kReaderWait, [&slot] { return slot.ready; });
      _takerWaiting = false;
    }
    Slot taken;
    if (slot.ready) {
      taken = std::move(slot);
      _bufferedBytes -= taken.read.bytes.size();
      if (taken.file.IsOpen()) --_heldFiles;
      slot = Slot();
    }
    _claimed = std::max(_claimed, index + 1);
    ++_taken;
    // The reader is woken once an eighth of the room is free: woken at every file it would cost
    // this thread a wake-up each, and woken later the files left may not cover the time a
    // loaded machine takes to run it again.
    if (_readerWaiting && _claimed - _taken <= kAhead - kAhead / 8 &&
        _bufferedBytes <= kAheadBytes - kAheadBytes / 8) {
      lock.unlock();
      _changed.notify_all();
    }
    return taken;
  }

  // Passes over version `index`; the mutex held.
  void Drop(std::size_t index) {
    Slot& slot = _slots[index % kAhead];
    if (index < _claimed && slot.ready) {
      _bufferedBytes -= slot.read.bytes.size();
      if (slot.file.IsOpen()) --_heldFiles;
      slot = Slot();
    }
    _claimed = std::max(_claimed, index + 1);
  }

  void Run() noexcept {
    std::string path;  // of the file read, in the room of the one before
    std::vector<OpenCachedFile> closing;
    try {
      closing = RoomForFiles(_heldFilesLimit);
    } catch (...) {
      // The files taken are closed where they are taken.
    }
    while (true) {
      std::size_t index = 0;
      {
        std::unique_lock lock(_mutex);
        _readerWaiting = true;
        _changed.wait(lock, [this] {
          return _stopping.load(std::memory_order_relaxed) || _claimed == _versions.size() ||
                 (_claimed - _taken < kAhead &&
                  (_bufferedBytes < kAheadBytes || _claimed == _taken));
        });
        _readerWaiting = false;
        if (_stopping.load(std::memory_order_relaxed) || _claimed == _versions.size()) return;
        index = _claimed++;
        if (closing.capacity() == _closing.capacity()) closing.swap(_closing);
      }
      closing.clear();
      // The slot is free: Take moved its file out before it counted it taken.
      Slot slot;
      try {
        SetCacheFileText(&path, _folder, _versions[index].Name, _versions[index].Hash);
        slot.folderMoves = bundleFolderMoves.load(std::memory_order_acquire);
        slot.usable =
            ReadIdentifiedCachedBundleFile(path, _stopping, &slot.read, &slot.identity, &slot.file);
      } catch (...) {
        // No memory for the path: the taker reads the file itself.
        slot = Slot();
      }
      slot.ready = true;
      OpenCachedFile unheld;  // closed once the mutex is released
      bool wake = false;
      {
        const std::lock_guard lock(_mutex);
        // A file Take has passed over or left to its caller meanwhile is dropped.
        if (index < _taken) continue;
        if (slot.file.IsOpen()) {
          if (_heldFiles + _closing.size() < _heldFilesLimit) {
            ++_heldFiles;
          } else {
            unheld = std::move(slot.file);
          }
        }
        _bufferedBytes += slot.read.bytes.size();
        _slots[index % kAhead] = std::move(slot);
        wake = _takerWaiting;
      }
      if (wake) _changed.notify_all();
    }
  }

  const std::vector<CachedVersion> _versions;  // names in lower case
  const std::filesystem::path _folder;
  const std::string _dataPath;
  const std::size_t _heldFilesLimit;
  std::mutex _mutex;  // guards the slots, the counts and the flags below
  std::condition_variable _changed;
  std::array<Slot, kAhead> _slots;  // file i in slot i % kAhead, ready once read
  std::size_t _claimed;             // files the reader has begun or Take has passed
  std::size_t _taken;
  std::size_t _bufferedBytes = 0;  // of the files in slots
  std::size_t _heldFiles = 0;      // open in slots
  // Files taken, for the reader to close; as many as the files it may hold, with those in slots.
  std::vector<OpenCachedFile> _closing;
  OpenCachedFile _lastTaken;  // the taker's own
  bool _readerWaiting = false;
  bool _takerWaiting = false;
  std::atomic<bool> _stopping{false};  // set with the mutex held; read by reads in progress
  std::thread _thread;                 // last: runs over the fields above
};

BundleCache::ReadAhead::ReadAhead(std::vector<CachedVersion> versions)
    : _outer(innermostReadAhead) {
  std::erase_if(versions, [](const CachedVersion& v) { return !IsValidName(v.Name); });
  if (versions.size() > 1) {
    for (auto& version : versions) version.Name = LowerName(version.Name);
    _versions = std::move(versions);
    _dataPath = Application::PersistentDataPath();
    _folder = std::filesystem::path(_dataPath) / kFolderName;
  }
  innermostReadAhead = this;
}

BundleCache::ReadAhead::Reader* BundleCache::ReadAhead::ReaderFor(std::string_view name,
                                                                  const Hash128& hash) {
  if (_reader || _versions.size() < 2) return _reader.get();
  const auto found =
      std::find_if(_versions.begin(), _versions.end(), [&](const CachedVersion& version) {
        return version.Hash == hash && IsLowerCaseOf(version.Name, name);
      });
  if (found == _versions.end() || found + 1 == _versions.end()) return nullptr;
  const auto first = static_cast<std::size_t>(found - _versions.begin()) + 1;
  try {
    _reader = std::make_unique<Reader>(std::move(_versions), std::move(_folder),
                                       std::move(_dataPath), true, first);
  } catch (const std::exception&) {
    // No thread (or no memory) to be had: each is read when it is loaded.
  }
  _versions = {};
  return nullptr;
}

BundleCache::ReadAhead::~ReadAhead() { innermostReadAhead = _outer; }

bool BundleCache::IsValidName(std::string_view name) noexcept {
  if (name.empty() || name.size() > 128 || name == "." || name == "..") return false;
  for (std::size_t i = 0; i < name.size(); ++i) {
    if (!IsBundleNameChar(name[i], i == 0)) return false;
  }
  return true;
}

std::string BundleCache::LowerName(std::string_view name) {
  std::string lower(name);
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  }
  return lower;
}

std::filesystem::path BundleCache::Folder() {
  return std::filesystem::path(Application::PersistentDataPath()) / kFolderName;
}

std::optional<std::filesystem::path> BundleCache::PathOf(std::string_view name,
                                                         const Hash128& hash) {
  if (!IsValidName(name)) return std::nullopt;
  const auto folder = Folder();
  if (HasPendingTrashMoves()) SettlePendingTrashMove(folder / LowerName(name));
  std::string text;
  SetCacheFileText(&text, folder, name, hash);
  return std::filesystem::path(std::move(text));
}

bool BundleCache::IsVersionCached(std::string_view name, const Hash128& hash) {
  if (!IsValidName(name)) return false;
  if (HasPendingTrashMoves()) SettlePendingTrashMove(Folder() / LowerName(name));
  // A file the read-ahead has read, still there as it was.
  if (innermostReadAhead != nullptr && innermostReadAhead->_reader &&
      innermostReadAhead->_reader->HasUnchangedRead(name, hash)) {
    return true;
  }
  std::string path;
  SetCacheFileText(&path, Folder(), name, hash);
  std::error_code error;
  return std::filesystem::is_regular_file(std::filesystem::symlink_status(path, error));
}

bool BundleCache::ClearAllCachedVersions(std::string_view name) {
  if (!IsValidName(name)) return false;
  const auto folder = Folder() / LowerName(name);
  if (SettlePendingTrashMove(folder)) return true;
  return RemoveCacheFolderInPlace(folder);
}

std::optional<std::filesystem::path> BundleCache::MoveVersionAside(std::string_view name,
                                                                   const Hash128& hash) {
  const auto path = PathOf(name, hash);
  if (!path) return std::nullopt;
  std::filesystem::path aside = *path;
  aside += std::string(kSetAsideSuffix);
  std::error_code error;
  std::filesystem::rename(*path, aside, error);
  if (error) return std::nullopt;
  return aside;
}

bool BundleCache::MoveAllCachedVersionsToTrash(std::string_view name) {
  if (!IsValidName(name)) return false;
  const auto folder = Folder() / LowerName(name);
  if (SettlePendingTrashMove(folder)) return true;
  return MoveCacheFolderToTrash(folder);
}

bool BundleCache::MoveAllCachedVersionsToTrashLater(std::span<const std::string_view> names) {
  const auto folder = Folder();
  PendingTrashMoves& pending = PendingBundleTrashMoves();
  bool left = false;
  const std::lock_guard lock(pending.mutex);
  for (const std::string_view name : names) {
    if (!IsValidName(name)) continue;
    auto path = folder / LowerName(name);
    if (!pending.folders.insert(path.native()).second) continue;
    pending.order.push_back(std::move(path));
    left = true;
  }
  pending.count.store(pending.folders.size(), std::memory_order_release);
  return left;
}

std::size_t BundleCache::MovePendingToTrash() {
  PendingTrashMoves& pending = PendingBundleTrashMoves();
  std::size_t moved = 0;
  while (true) {
    const std::lock_guard lock(pending.mutex);
    if (pending.order.empty()) return moved;
    const std::filesystem::path folder = std::move(pending.order.front());
    pending.order.pop_front();
    // Moved already by an operation of its name.
    if (pending.folders.erase(folder.native()) == 0) continue;
    pending.count.store(pending.folders.size(), std::memory_order_release);
    if (MoveCacheFolderToTrash(folder)) ++moved;
  }
}

std::size_t BundleCache::RemovePending() {
  PendingTrashMoves& pending = PendingBundleTrashMoves();
  std::size_t removed = 0;
  while (true) {
    const std::lock_guard lock(pending.mutex);
    if (pending.order.empty()) return removed;
    const std::filesystem::path folder = std::move(pending.order.front());
    pending.order.pop_front();
    // Moved already by an operation of its name.
    if (pending.folders.erase(folder.native()) == 0) continue;
    pending.count.store(pending.folders.size(), std::memory_order_release);
    if (RemoveCacheFolderInPlace(folder)) ++removed;
  }
}

std::filesystem::path BundleCache::TrashFolder() { return Folder() / kTrashFolderName; }

bool BundleCache::HasTrash() {
  std::error_code error;
  const auto trash = TrashFolder();
  return std::filesystem::is_directory(std::filesystem::symlink_status(trash, error)) &&
         !std::filesystem::is_empty(trash, error) && !error;
}

std::uintmax_t BundleCache::EmptyTrash(const std::filesystem::path& cacheFolder) {
  bundleTrashMovedInto.store(false, std::memory_order_release);
  const auto trash = cacheFolder / kTrashFolderName;
  std::error_code error;
  if (!std::filesystem::is_directory(std::filesystem::symlink_status(trash, error))) return 0;
  std::uintmax_t removed = 0;
  for (std::filesystem::directory_iterator it(trash, error), end; !error && it != end;
       it.increment(error)) {
    std::error_code removal;
    const auto count = std::filesystem::remove_all(it->path(), removal);
    if (count != static_cast<std::uintmax_t>(-1)) removed += count;
  }
  return removed;
}

std::uintmax_t BundleCache::EmptyTrashIfMovedInto(const std::filesystem::path& cacheFolder) {
  if (!bundleTrashMovedInto.load(std::memory_order_acquire)) return 0;
  return EmptyTrash(cacheFolder);
}

std::shared_ptr<AssetBundle> BundleCache::LoadVerified(std::string_view name, const Hash128& hash,
                                                       const BundleFileHeader& expected) {
  if (!IsValidName(name)) return nullptr;
  std::optional<std::filesystem::path> folder;
  if (HasPendingTrashMoves()) {
    folder = Folder();
    SettlePendingTrashMove(*folder / LowerName(name));
  }
  bool removed = false;
  if (innermostReadAhead) {
    if (auto* reader = innermostReadAhead->ReaderFor(name, hash)) {
      if (auto read = reader->Take(name, hash)) {
        CachedBundlePath path(reader->Folder(), name, hash);
        return JudgeCachedBundle(name, path, std::move(*read), expected, &removed);
      }
    }
  }
  if (!folder) folder = Folder();
  CachedBundlePath path(*folder, name, hash);
  return JudgeCachedBundle(name, path, ReadCachedBundleFile(path.Text()), expected, &removed);
}

void BundleCache::LoadVerifiedAll(std::span<const VerifiedLoad> loads,
                                  const VerifiedLoadHandler& loaded) {
  std::vector<CachedVersion> versions;
  versions.reserve(loads.size());
  for (const auto& load : loads) {
    if (!IsValidName(load.Name)) continue;
    // The reader reads the cache folders directly.
    if (HasPendingTrashMoves()) SettlePendingTrashMove(Folder() / LowerName(load.Name));
    versions.push_back({LowerName(load.Name), load.Hash});
  }
  // A reader of its own, not a ReadAhead: the handlers' loads do not take from it.
  std::optional<ReadAhead::Reader> ahead;
  if (versions.size() > 1) {
    try {
      std::string dataPath = Application::PersistentDataPath();
      auto folder = std::filesystem::path(dataPath) / kFolderName;
      ahead.emplace(std::move(versions), std::move(folder), std::move(dataPath), false);
    } catch (const std::exception&) {
      // No thread (or no memory) to be had: each is read in turn.
    }
  }
  // Files this call removed as damaged: a later load of the same file may have been read before
  // the removal, so it reads the file again, as a call after the removal would.
  std::set<std::string> removedPaths;
  for (std::size_t i = 0; i < loads.size(); ++i) {
    const VerifiedLoad& load = loads[i];
    if (!IsValidName(load.Name)) {
      loaded(i, nullptr);
      continue;
    }
    std::optional<CachedBundlePath> path;
    CachedBundleRead read;
    if (ahead) {
      std::size_t index = 0;
      read = ahead->TakeNext(&index);
      path.emplace(ahead->Folder(), ahead->Version(index).Name, ahead->Version(index).Hash);
      if (!removedPaths.empty() && removedPaths.contains(path->Text())) {
        read = ReadCachedBundleFile(path->Text());
      }
    } else {
      path.emplace(*PathOf(load.Name, load.Hash));
      read = ReadCachedBundleFile(path->Text());
    }
    bool removed = false;
    auto bundle = JudgeCachedBundle(load.Name, *path, std::move(read), load.Expected, &removed);
    if (removed) removedPaths.insert(path->Text());
    loaded(i, std::move(bundle));
  }
}

}  // namespace platform::engine
