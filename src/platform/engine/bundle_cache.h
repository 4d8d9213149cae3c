#pragma once

// The engine's bundle cache in the persistent data folder: one verified bundle file per version,
// at "BundleCache/<lower-case name>/<Hash128 hex>.bundle". A name must be a plain bundle name
// (IsValidName); any other is never cached, found or cleared. A cached file is checked again at
// every load; a damaged one is removed with the console error "Bundle {0} is damaged" and counts
// as not cached. A name's folder may also be moved into the cache's trash in one rename and
// removed from there later (EmptyTrash, any thread), and that move may itself be left pending
// (MoveAllCachedVersionsToTrashLater): every operation of a pending name moves its folder first,
// so what the operations answer is as if it had moved at once, and a later job either moves the
// rest (MovePendingToTrash) or removes them where they lie (RemovePending), which spares each
// folder its rename and its second walk in the trash. Main thread only, but for EmptyTrash,
// EmptyTrashIfMovedInto, MovePendingToTrash and RemovePending; a ReadAhead (and LoadVerifiedAll)
// reads on a thread of its own, which has ended when it is destroyed (the call returns).

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/asset_bundle_file.h"
#include "platform/engine/hash128.h"

namespace platform::engine {

class AssetBundle;

class BundleCache {
 public:
  static constexpr std::string_view kFolderName = "BundleCache";
  static constexpr std::string_view kExtension = ".bundle";
  // Inside Folder(); no valid name begins with a dot.
  static constexpr std::string_view kTrashFolderName = ".trash";
  // Of a cached file moved aside (MoveVersionAside).
  static constexpr std::string_view kSetAsideSuffix = ".bad";

  BundleCache() = delete;

  // [A-Za-z0-9][A-Za-z0-9._-]{0,127}, and not "." or "..".
  static bool IsValidName(std::string_view name) noexcept;
  static std::string LowerName(std::string_view name);

  // "<persistent>/BundleCache".
  static std::filesystem::path Folder();
  // The file of that version; none for a name that is not valid.
  static std::optional<std::filesystem::path> PathOf(std::string_view name, const Hash128& hash);

  static bool IsVersionCached(std::string_view name, const Hash128& hash);
  // Removes the name's folder with every version in it; false when there was none or the name is
  // not valid.
  static bool ClearAllCachedVersions(std::string_view name);
  // Moves the file of that version aside, to its path with kSetAsideSuffix (replacing one moved
  // aside before): it is no longer cached, and kept for a look. The path it moved to; none when
  // the name is not valid or there was no file to move.
  static std::optional<std::filesystem::path> MoveVersionAside(std::string_view name,
                                                               const Hash128& hash);
  // As ClearAllCachedVersions, but the folder is moved into the trash in one rename (removed in
  // place only when it cannot be moved): nothing of it is found under the name any more, and
  // EmptyTrash removes it later.
  static bool MoveAllCachedVersionsToTrash(std::string_view name);

  // Leaves the moves of MoveAllCachedVersionsToTrash for the names' folders pending (invalid
  // names are passed over): MovePendingToTrash does them later, and until then any operation of
  // this class on one of the names does its move first. Answers whether any was left pending.
  static bool MoveAllCachedVersionsToTrashLater(std::span<const std::string_view> names);
  // Does every pending move, one at a time, each with the pending list's lock held so that the
  // main thread's operations of that name wait for it; any thread. Answers how many folders
  // moved.
  static std::size_t MovePendingToTrash();
  // As MovePendingToTrash, but each folder is removed where it lies, the pending list's lock held
  // across its removal; any thread. Answers how many folders were removed.
  static std::size_t RemovePending();

  // "<persistent>/BundleCache/.trash".
  static std::filesystem::path TrashFolder();
  // Whether the trash holds anything (folders cleared and not yet removed, or left by a crash).
  static bool HasTrash();
  // Removes everything in the trash of the cache folder `cacheFolder` (Folder() as the main
  // thread saw it), keeping the trash folder itself. Any thread; answers how many files and
  // folders were removed.
  static std::uintmax_t EmptyTrash(const std::filesystem::path& cacheFolder);
  // EmptyTrash, when a move of this process has put anything into a trash since the last
  // EmptyTrash began; otherwise the trash (a folder that keeps the room its entries took) is not
  // read at all. Any thread.
  static std::uintmax_t EmptyTrashIfMovedInto(const std::filesystem::path& cacheFolder);

  // The cached version loaded, when its file passes its checks and names `expected`; a file that
  // does not is removed ("Bundle {0} is damaged"). None also when not cached.
  static std::shared_ptr<AssetBundle> LoadVerified(std::string_view name, const Hash128& hash,
                                                   const BundleFileHeader& expected);

  // How many files a ReadAhead (and LoadVerifiedAll) reads at most ahead of the one checked.
  static constexpr std::size_t kReadAheadFiles = 256;

  // One cached version a ReadAhead reads.
  struct CachedVersion {
    std::string Name;
    Hash128 Hash;
  };
  // While one lives, the cache files of `versions` (valid names only) are read in order on a
  // thread of its own, at most kReadAheadFiles files (and, but for a single file, 16 MiB) ahead
  // of the one taken; the thread starts at the first LoadVerified of one of them, with those
  // after it, so a read-ahead whose versions are never loaded reads nothing. LoadVerified of one of
  // them on the thread that made it, in their order, takes that read when the file at its path is
  // still the one read (device, inode, links, size, modification and change times), else reads
  // the file itself: the answers, removals and console lines are those without it. The files read
  // are held open until taken (as many as a sixteenth of the process's open files allow), and the
  // check asks the open file, which shows it changed, removed or replaced; the file at the path is
  // looked up instead for a file not held, or once this process has moved a cache folder since
  // the file was opened. IsVersionCached of one of them whose file is held and found unchanged
  // answers true without taking it. A version asked out of their order passes over those before
  // it; one not among them is read as usual. The innermost live one serves. Made and destroyed on
  // one thread, innermost first; the destructor stops the reader and joins it.
  class ReadAhead {
   public:
    explicit ReadAhead(std::vector<CachedVersion> versions);
    ~ReadAhead();
    ReadAhead(const ReadAhead&) = delete;
    ReadAhead& operator=(const ReadAhead&) = delete;

   private:
    friend class BundleCache;
    class Reader;

    // The reader of `_versions`, made at the first load of one of them (`name` in any case) but
    // the last.
    Reader* ReaderFor(std::string_view name, const Hash128& hash);

    std::vector<CachedVersion> _versions;  // names in lower case; moved to the reader
    std::string _dataPath;                 // the persistent data path of `_folder`
    std::filesystem::path _folder;
    std::unique_ptr<Reader> _reader;  // none before, or without a thread
    ReadAhead* _outer;
  };

  // One cached version asked of LoadVerifiedAll.
  struct VerifiedLoad {
    std::string Name;
    Hash128 Hash;
    BundleFileHeader Expected;
  };
  // Called on the calling thread with each load's index and answer (none as LoadVerified
  // answers none); its exception ends the loads and propagates.
  using VerifiedLoadHandler =
      std::function<void(std::size_t index, std::shared_ptr<AssetBundle> bundle)>;
  // LoadVerified of each, in order, each answer handed to `loaded` before the next is checked,
  // under a ReadAhead of them: the same answers, removals and console lines as those calls one
  // after another. The files are read a few ahead on a second thread while this one checks them
  // (the SHA-256 above all), so reading and hashing overlap. The reader has ended when the call
  // returns or throws.
  static void LoadVerifiedAll(std::span<const VerifiedLoad> loads,
                              const VerifiedLoadHandler& loaded);
};

}  // namespace platform::engine
