#include "platform/engine/bundle_cache.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "base/files.h"
#include "platform/engine/asset_bundle.h"
#include "platform/engine/asset_bundle_file.h"
#include "support/bundle_fixture.h"

namespace platform::engine {
namespace {

const Hash128 kReadAheadHash(0, 0, 156021, 3);

BundleFileHeader ReadAheadHeader(const std::string& name, uint32_t bundleVersion = 3) {
  BundleFileHeader header;
  header.Name = name;
  header.VersionKey = "1.89.0";
  header.BundleVersion = bundleVersion;
  return header;
}

std::vector<uint8_t> ReadAheadFile(const std::string& name, uint32_t bundleVersion = 3) {
  const std::string text = "text of " + name;
  return AssetBundleFile::Write(ReadAheadHeader(name, bundleVersion),
                                {{"assets/" + name + "/readme.txt", BundleAssetType::Text,
                                  std::vector<uint8_t>(text.begin(), text.end())}});
}

void WriteReadAheadFile(const std::string& name, const std::vector<uint8_t>& bytes) {
  const auto path = *BundleCache::PathOf(name, kReadAheadHash);
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
}

std::size_t EntriesOf(const char* folder) {
  std::size_t count = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder)) {
    ++count;
  }
  return count;
}

std::size_t ThreadsOfThisProcess() { return EntriesOf("/proc/self/task"); }
std::size_t FilesOpenInThisProcess() { return EntriesOf("/proc/self/fd"); }

// Counts the reads (IN_ACCESS) or the closes (IN_CLOSE_NOWRITE) of a file opened for reading,
// from the watch's start on. Opens are watched too: inotify folds an event into an identical one
// not yet read.
class ReadAheadFileWatch {
 public:
  ReadAheadFileWatch(const std::filesystem::path& path, uint32_t counted)
      : _fd(inotify_init1(IN_CLOEXEC | IN_NONBLOCK)), _counted(counted) {
    if (_fd >= 0) inotify_add_watch(_fd, path.c_str(), IN_OPEN | counted);
  }
  ~ReadAheadFileWatch() {
    if (_fd >= 0) close(_fd);
  }
  ReadAheadFileWatch(const ReadAheadFileWatch&) = delete;
  ReadAheadFileWatch& operator=(const ReadAheadFileWatch&) = delete;

  // Real I/O: waits at most ten seconds for `count` events counted in all.
  bool WaitFor(int count) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (_events < count && std::chrono::steady_clock::now() < until) {
      pollfd ready{_fd, POLLIN, 0};
      if (poll(&ready, 1, 100) <= 0) continue;
      alignas(inotify_event) char events[4096];
      const ssize_t n = read(_fd, events, sizeof events);
      for (ssize_t at = 0; at < n;) {
        const auto* event = reinterpret_cast<const inotify_event*>(events + at);
        if ((event->mask & _counted) != 0) ++_events;
        at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
      }
    }
    return _events >= count;
  }

 private:
  int _fd;
  uint32_t _counted;
  int _events = 0;
};

class BundleCacheTest : public bundles::test::BundleFixture {
 protected:
  // Each load's answer: the loaded bundle's name, or "-" for none.
  std::vector<std::string> LoadAll(const std::vector<BundleCache::VerifiedLoad>& loads,
                                   const BundleCache::VerifiedLoadHandler& also = {}) {
    std::vector<std::string> answers;
    BundleCache::LoadVerifiedAll(loads,
                                 [&](std::size_t index, const std::shared_ptr<AssetBundle>& b) {
                                   EXPECT_EQ(index, answers.size());
                                   answers.push_back(b ? b->Name() : "-");
                                   if (also) also(index, b);
                                 });
    return answers;
  }
};

// Every kind of cached file, written afresh for each way of loading them.
struct ReadAheadCase {
  std::string name;  // as asked
  enum class File { Good, FlippedBit, OtherVersion, Truncated, Folder, None } file;
  std::string answer;             // the loaded bundle's name, or "-"
  std::string headerName = name;  // the name the load expects in the file
};

const std::vector<ReadAheadCase>& ReadAheadCases() {
  using File = ReadAheadCase::File;
  static const std::vector<ReadAheadCase> cases = {
      {"UI_Icons", File::Good, "ui_icons"},
      {"shop", File::FlippedBit, "-"},
      {"map", File::OtherVersion, "-"},
      {"../escape", File::None, "-"},
      {"sounds", File::None, "-"},
      {"hud", File::Truncated, "-"},
      {"shop", File::None, "-"},  // the damaged file, already removed: no second line
      {"ui_icons", File::None, "-", "UI_Icons"},  // the same file, its bundle loaded already
      {"folder", File::Folder, "-"},
      {"tail", File::Good, "tail"},
  };
  return cases;
}

void WriteReadAheadCases() {
  using File = ReadAheadCase::File;
  for (const auto& c : ReadAheadCases()) {
    auto bytes = ReadAheadFile(c.name);
    switch (c.file) {
      case File::Good:
        break;
      case File::FlippedBit:
        bytes[bytes.size() / 2] ^= 0x01;
        break;
      case File::OtherVersion:
        bytes = ReadAheadFile(c.name, 4);
        break;
      case File::Truncated:
        bytes.resize(bytes.size() - 1);
        break;
      case File::Folder:
        std::filesystem::create_directories(*BundleCache::PathOf(c.name, kReadAheadHash));
        continue;
      case File::None:
        continue;
    }
    WriteReadAheadFile(c.name, bytes);
  }
}

TEST_F(BundleCacheTest, LoadingAllAnswersRemovesAndLogsAsLoadingEachInTurn) {
  std::vector<BundleCache::VerifiedLoad> loads;
  std::vector<std::string> expected;
  for (const auto& c : ReadAheadCases()) {
    loads.push_back({c.name, kReadAheadHash, ReadAheadHeader(c.headerName)});
    expected.push_back(c.answer);
  }

  WriteReadAheadCases();
  std::vector<std::string> oneByOne;
  for (const auto& load : loads) {
    const auto bundle = BundleCache::LoadVerified(load.Name, load.Hash, load.Expected);
    oneByOne.push_back(bundle ? bundle->Name() : "-");
  }
  const auto consoleOneByOne = console;
  const auto filesOneByOne = FilesInDataFolder();
  AssetBundle::UnloadAllAssetBundles(true);
  std::filesystem::remove_all(BundleCache::Folder());
  console.clear();

  WriteReadAheadCases();
  // The damaged "shop" is read twice before its first verdict removes it; the second load
  // still finds it gone, as a load after the removal would.
  ReadAheadFileWatch shopReads(*BundleCache::PathOf("shop", kReadAheadHash), IN_CLOSE_NOWRITE);
  EXPECT_EQ(LoadAll(loads,
                    [&](std::size_t index, const std::shared_ptr<AssetBundle>&) {
                      if (index == 0) {
                        ASSERT_TRUE(shopReads.WaitFor(2));
                      }
                    }),
            expected);
  EXPECT_EQ(oneByOne, expected);
  EXPECT_EQ(console, consoleOneByOne);
  EXPECT_EQ(ConsoleWith("is damaged"),
            (std::vector<std::string>{"Bundle shop is damaged", "Bundle map is damaged",
                                      "Bundle hud is damaged", "Bundle folder is damaged"}));
  EXPECT_EQ(ConsoleWith("already loaded"),
            std::vector<std::string>{"Bundle ui_icons is already loaded"});
  EXPECT_EQ(FilesInDataFolder(), filesOneByOne);
  EXPECT_EQ(
      FilesInDataFolder(),
      (std::vector<std::string>{"BundleCache/tail/00000000000000000002617500000003.bundle",
                                "BundleCache/ui_icons/00000000000000000002617500000003.bundle"}));
}

// The reader holds at most kReadAheadFiles files ahead of the one handed out, so what the
// handler of the first does to a file well beyond that happens before its read.
TEST_F(BundleCacheTest, AFileChangedOrRemovedDuringTheLoadsIsJudgedByItsOneRead) {
  const std::size_t count = BundleCache::kReadAheadFiles + 40;
  const std::size_t removedLate = count - 3;
  const std::size_t damagedLate = count - 2;
  const std::size_t removedEarly = 1;
  std::vector<BundleCache::VerifiedLoad> loads;
  for (std::size_t i = 0; i < count; ++i) {
    const std::string name = "b" + std::to_string(i);
    WriteReadAheadFile(name, ReadAheadFile(name));
    loads.push_back({name, kReadAheadHash, ReadAheadHeader(name)});
  }
  const auto pathOf = [&](std::size_t i) {
    return *BundleCache::PathOf(loads[i].Name, kReadAheadHash);
  };

  const auto answers = LoadAll(loads, [&](std::size_t index, const std::shared_ptr<AssetBundle>&) {
    if (index != 0) return;
    std::filesystem::remove(pathOf(removedEarly));
    std::filesystem::remove(pathOf(removedLate));
    WriteReadAheadFile(loads[damagedLate].Name, ReadAheadFile(loads[damagedLate].Name, 9));
  });

  ASSERT_EQ(answers.size(), count);
  for (std::size_t i = 0; i < count; ++i) {
    if (i == removedEarly || i == removedLate || i == damagedLate) continue;
    EXPECT_EQ(answers[i], loads[i].Name) << i;
  }
  // Read before or after its removal: loaded, or not cached; never damaged.
  EXPECT_TRUE(answers[removedEarly] == "b1" || answers[removedEarly] == "-")
      << answers[removedEarly];
  EXPECT_EQ(answers[removedLate], "-");
  EXPECT_EQ(answers[damagedLate], "-");
  EXPECT_EQ(ConsoleWith("is damaged"),
            std::vector<std::string>{"Bundle " + loads[damagedLate].Name + " is damaged"});
  EXPECT_FALSE(std::filesystem::exists(pathOf(damagedLate)));
}

TEST_F(BundleCacheTest, AHandlersExceptionEndsTheLoadsWithTheReader) {
  std::vector<BundleCache::VerifiedLoad> loads;
  for (int i = 0; i < 50; ++i) {
    const std::string name = "b" + std::to_string(i);
    WriteReadAheadFile(name, ReadAheadFile(name));
    loads.push_back({name, kReadAheadHash, ReadAheadHeader(name)});
  }
  // After a whole call, so that threads a runtime starts at the first thread (the thread
  // sanitizer's) are counted too.
  EXPECT_EQ(LoadAll({loads[48], loads[49]}), (std::vector<std::string>{"b48", "b49"}));
  const std::size_t threads = ThreadsOfThisProcess();
  std::vector<std::size_t> handled;
  EXPECT_THROW(
      BundleCache::LoadVerifiedAll(loads,
                                   [&](std::size_t index, const std::shared_ptr<AssetBundle>&) {
                                     handled.push_back(index);
                                     if (index == 3) throw std::runtime_error("stop");
                                   }),
      std::runtime_error);
  EXPECT_EQ(handled, (std::vector<std::size_t>{0, 1, 2, 3}));
  EXPECT_EQ(ThreadsOfThisProcess(), threads);
  EXPECT_EQ(AssetBundle::GetAllLoadedAssetBundles().size(), 6u);
  EXPECT_TRUE(ConsoleWith("is damaged").empty());
  EXPECT_EQ(FilesInDataFolder().size(), loads.size());
}

// LoadVerified under a ReadAhead answers, removes and logs as without one, whatever order the
// versions are asked in, and also for versions it does not hold.
TEST_F(BundleCacheTest, UnderAReadAheadEachLoadAnswersAsWithoutIt) {
  std::vector<BundleCache::VerifiedLoad> loads;
  std::vector<std::string> expected;
  for (const auto& c : ReadAheadCases()) {
    loads.push_back({c.name, kReadAheadHash, ReadAheadHeader(c.headerName)});
    expected.push_back(c.answer);
  }
  const auto loadEach = [&](const std::vector<std::size_t>& order) {
    std::vector<std::string> answers(loads.size());
    for (const std::size_t i : order) {
      const auto bundle =
          BundleCache::LoadVerified(loads[i].Name, loads[i].Hash, loads[i].Expected);
      answers[i] = bundle ? bundle->Name() : "-";
    }
    return answers;
  };
  std::vector<std::size_t> inOrder(loads.size());
  for (std::size_t i = 0; i < inOrder.size(); ++i) inOrder[i] = i;

  WriteReadAheadCases();
  EXPECT_EQ(loadEach(inOrder), expected);
  const auto consoleWithout = console;
  const auto filesWithout = FilesInDataFolder();

  struct OrderCase {
    const char* what;
    std::vector<std::size_t> order;
  };
  const std::vector<OrderCase> orders = {
      {"in order", inOrder},
      // The first asked passes over the two before it, which are then read as usual.
      {"out of order", {2, 0, 1, 3, 4, 5, 6, 7, 8, 9}},
      {"backwards", {9, 8, 7, 6, 5, 4, 3, 2, 1, 0}},
  };
  for (const auto& o : orders) {
    SCOPED_TRACE(o.what);
    AssetBundle::UnloadAllAssetBundles(true);
    std::filesystem::remove_all(BundleCache::Folder());
    console.clear();
    WriteReadAheadCases();
    std::vector<BundleCache::CachedVersion> versions;
    for (const auto& load : loads) versions.push_back({load.Name, load.Hash});
    versions.push_back({"not_asked", kReadAheadHash});
    const BundleCache::ReadAhead ahead(std::move(versions));
    std::vector<std::string> answers = loadEach(o.order);
    if (std::string(o.what) == "in order") {
      EXPECT_EQ(answers, expected);
      EXPECT_EQ(console, consoleWithout);
    } else {
      // Another order loads the same bundles; a repeated name answers in its own turn.
      EXPECT_EQ(ConsoleWith("is damaged").size(), 4u);
    }
    EXPECT_EQ(FilesInDataFolder(), filesWithout);
  }
}

// A file replaced or removed after the reader read it, or whose folder moved away, is judged as it
// is when its load comes.
TEST_F(BundleCacheTest, UnderAReadAheadAFileChangedAfterItsReadIsReadAgain) {
  std::vector<BundleCache::CachedVersion> versions;
  for (int i = 0; i < 8; ++i) {
    const std::string name = "b" + std::to_string(i);
    WriteReadAheadFile(name, ReadAheadFile(name));
    versions.push_back({name, kReadAheadHash});
  }
  const auto pathOf = [](const std::string& name) {
    return *BundleCache::PathOf(name, kReadAheadHash);
  };
  // The read-ahead holds the files it read open until they are taken: their reads are counted.
  ReadAheadFileWatch lastRead(pathOf("b7"), IN_ACCESS);
  // After a whole call, so that threads a runtime starts at the first thread are counted too.
  EXPECT_EQ(LoadAll({{"b0", kReadAheadHash, ReadAheadHeader("b0")},
                     {"b1", kReadAheadHash, ReadAheadHeader("b1")}}),
            (std::vector<std::string>{"b0", "b1"}));
  AssetBundle::UnloadAllAssetBundles(true);
  const std::size_t threads = ThreadsOfThisProcess();
  const std::size_t files = FilesOpenInThisProcess();
  // As a download request asks: whether cached, then the load.
  std::vector<bool> cached;
  const auto load = [&cached](const std::string& name) {
    cached.push_back(BundleCache::IsVersionCached(name, kReadAheadHash));
    const auto bundle = BundleCache::LoadVerified(name, kReadAheadHash, ReadAheadHeader(name));
    return bundle ? bundle->Name() : "-";
  };
  std::vector<std::string> answers;
  {
    const BundleCache::ReadAhead ahead(versions);
    EXPECT_EQ(ThreadsOfThisProcess(), threads) << "no reader before the first load";
    answers.push_back(load("b0"));
    // One reader at most; it ends once it has claimed every file, which may already be.
    EXPECT_LE(ThreadsOfThisProcess(), threads + 1);
    // Read in order, by the reader: once the last is read, all are.
    ASSERT_TRUE(lastRead.WaitFor(1));
    std::filesystem::remove(pathOf("b1"));
    // Replaced as a download's commit replaces it: another build, refused by its header.
    auto other = ReadAheadFile("b2", 9);
    base::WriteFileReplacing(pathOf("b2"), other);
    // Rewritten in place with another length.
    auto cut = ReadAheadFile("b3");
    cut.resize(cut.size() - 1);
    WriteReadAheadFile("b3", cut);
    // The file unchanged, its folder moved away: not cached any more.
    EXPECT_TRUE(BundleCache::MoveAllCachedVersionsToTrash("b4"));
    // Moved away, and another build written at the same path.
    EXPECT_TRUE(BundleCache::MoveAllCachedVersionsToTrash("b5"));
    WriteReadAheadFile("b5", ReadAheadFile("b5", 9));
    // Moved away by another thread.
    const std::string_view later[] = {"b6"};
    EXPECT_TRUE(BundleCache::MoveAllCachedVersionsToTrashLater(later));
    std::thread([] { EXPECT_EQ(BundleCache::MovePendingToTrash(), 1u); }).join();
    for (const std::string name : {"b1", "b2", "b3", "b4", "b5", "b6", "b7"}) {
      answers.push_back(load(name));
    }
  }
  EXPECT_EQ(answers, (std::vector<std::string>{"b0", "-", "-", "-", "-", "-", "-", "b7"}));
  EXPECT_EQ(cached, (std::vector<bool>{true, false, true, true, false, true, false, true}));
  EXPECT_EQ(ConsoleWith("is damaged"),
            (std::vector<std::string>{"Bundle b2 is damaged", "Bundle b3 is damaged",
                                      "Bundle b5 is damaged"}));
  EXPECT_EQ(ThreadsOfThisProcess(), threads) << "the reader ends with its read-ahead";
  EXPECT_EQ(FilesOpenInThisProcess(), files) << "the files read close with it";
}

// Only the innermost read-ahead of the thread that made it serves; the outer one still serves
// after it.
TEST_F(BundleCacheTest, TheInnermostReadAheadOfTheLoadingThreadServes) {
  std::vector<BundleCache::CachedVersion> outer;
  std::vector<BundleCache::CachedVersion> inner;
  for (int i = 0; i < 4; ++i) {
    const std::string name = "b" + std::to_string(i);
    WriteReadAheadFile(name, ReadAheadFile(name));
    (i < 2 ? outer : inner).push_back({name, kReadAheadHash});
  }
  const auto load = [](const std::string& name) {
    const auto bundle = BundleCache::LoadVerified(name, kReadAheadHash, ReadAheadHeader(name));
    return bundle ? bundle->Name() : "-";
  };
  const BundleCache::ReadAhead first(outer);
  EXPECT_EQ(load("b0"), "b0");
  {
    const BundleCache::ReadAhead second(inner);
    EXPECT_EQ(load("b2"), "b2");
    std::string other;
    std::thread([&] {
      const auto bundle = BundleCache::LoadVerified("b3", kReadAheadHash, ReadAheadHeader("b3"));
      other = bundle ? bundle->Name() : "-";
      if (bundle) bundle->Unload(true);
    }).join();
    EXPECT_EQ(other, "b3");
    EXPECT_EQ(load("b3"), "b3");
  }
  EXPECT_EQ(load("b1"), "b1");
  EXPECT_TRUE(ConsoleWith("is damaged").empty());
  EXPECT_EQ(FilesInDataFolder().size(), 4u);
}

// What an operation of a name answers while its folder's move is pending.
struct PendingMoveCase {
  const char* operation;
  std::function<bool()> run;  // true when it answers as for a folder moved away
};

TEST_F(BundleCacheTest, APendingMoveIsDoneByTheFirstOperationOfItsNameOrLater) {
  const BundleFileHeader header = ReadAheadHeader("Raised");
  const std::vector<PendingMoveCase> cases = {
      {"IsVersionCached", [] { return !BundleCache::IsVersionCached("Raised", kReadAheadHash); }},
      {"LoadVerified",
       [&] { return BundleCache::LoadVerified("Raised", kReadAheadHash, header) == nullptr; }},
      {"LoadVerifiedAll",
       [&] {
         std::vector<BundleCache::VerifiedLoad> loads = {
             {"Raised", kReadAheadHash, header}, {"kept", kReadAheadHash, ReadAheadHeader("kept")}};
         return LoadAll(loads) == std::vector<std::string>{"-", "kept"};
       }},
      {"PathOf, as a download's target",
       [] {
         return !std::filesystem::exists(
             BundleCache::PathOf("Raised", kReadAheadHash)->parent_path());
       }},
      {"ClearAllCachedVersions", [] { return BundleCache::ClearAllCachedVersions("Raised"); }},
      {"MoveAllCachedVersionsToTrash",
       [] { return BundleCache::MoveAllCachedVersionsToTrash("Raised"); }},
  };
  const auto raised = BundleCache::Folder() / "raised";
  const auto dropped = BundleCache::Folder() / "dropped";
  for (const PendingMoveCase& c : cases) {
    SCOPED_TRACE(c.operation);
    for (const std::string name : {"Raised", "dropped", "kept"}) {
      WriteReadAheadFile(name, ReadAheadFile(name));
    }
    const std::vector<std::string_view> names = {"Raised", "dropped", "../escape", "raised"};
    ASSERT_TRUE(BundleCache::MoveAllCachedVersionsToTrashLater(names));
    EXPECT_TRUE(std::filesystem::exists(raised)) << "moved at the call";

    EXPECT_TRUE(c.run());
    EXPECT_FALSE(std::filesystem::exists(raised));
    EXPECT_TRUE(std::filesystem::exists(dropped)) << "an operation moves its own name only";
    EXPECT_TRUE(ConsoleWith("is damaged").empty()) << "a folder moved away is no damage";
    // The rest, once: the name done already and the invalid one are not moved again.
    EXPECT_EQ(BundleCache::MovePendingToTrash(), 1u);
    EXPECT_EQ(BundleCache::MovePendingToTrash(), 0u);
    EXPECT_FALSE(std::filesystem::exists(dropped));
    EXPECT_TRUE(BundleCache::IsVersionCached("kept", kReadAheadHash));
    EXPECT_EQ(BundleCache::EmptyTrash(BundleCache::Folder()), 4u) << "two folders, a file each";
    AssetBundle::UnloadAllAssetBundles(true);
    std::filesystem::remove_all(BundleCache::Folder());
  }
  // Nothing valid to move leaves nothing pending.
  const std::vector<std::string_view> invalid = {"..", ".trash"};
  EXPECT_FALSE(BundleCache::MoveAllCachedVersionsToTrashLater(invalid));
}

// The trash's entries.
std::size_t TrashEntryCount() {
  std::error_code error;
  const std::filesystem::directory_iterator entries(BundleCache::TrashFolder(), error);
  return error ? 0 : static_cast<std::size_t>(std::distance(entries, {}));
}

TEST_F(BundleCacheTest, PendingFoldersAreRemovedWhereTheyLieAndOnlyAMovedOneGoesThroughTheTrash) {
  for (const std::string name : {"Raised", "dropped", "kept"}) {
    WriteReadAheadFile(name, ReadAheadFile(name));
  }
  BundleCache::EmptyTrash(BundleCache::Folder());  // what earlier moves of the process left
  // A crash's leftover, which only the start removes.
  const auto leftover = BundleCache::TrashFolder() / "old.1-0";
  std::filesystem::create_directories(leftover);
  EXPECT_EQ(BundleCache::EmptyTrashIfMovedInto(BundleCache::Folder()), 0u);
  EXPECT_TRUE(std::filesystem::exists(leftover)) << "a trash no move used is not read";

  const std::vector<std::string_view> names = {"Raised", "dropped", "absent"};
  ASSERT_TRUE(BundleCache::MoveAllCachedVersionsToTrashLater(names));
  // An operation of a pending name moves its folder aside at once.
  EXPECT_FALSE(BundleCache::IsVersionCached("Raised", kReadAheadHash));
  EXPECT_EQ(TrashEntryCount(), 2u);

  EXPECT_EQ(BundleCache::RemovePending(), 1u) << "dropped; Raised moved already, absent none";
  EXPECT_EQ(BundleCache::RemovePending(), 0u);
  EXPECT_FALSE(std::filesystem::exists(BundleCache::Folder() / "dropped"));
  EXPECT_EQ(TrashEntryCount(), 2u) << "dropped was removed in place, not moved";
  EXPECT_TRUE(BundleCache::IsVersionCached("kept", kReadAheadHash));

  EXPECT_EQ(BundleCache::EmptyTrashIfMovedInto(BundleCache::Folder()), 3u)
      << "Raised's folder and file, and the leftover";
  EXPECT_EQ(TrashEntryCount(), 0u);
  EXPECT_FALSE(BundleCache::HasTrash());
}

}  // namespace
}  // namespace platform::engine
