/*
 * Exercises the bundle manifest from its JSON text to the two files, manifest and hash, that keep
 * it between runs. A hash is given out only when the manifest that goes with it is usable, so the
 * two are saved and deleted as a pair. A deferred save is held in the storage as a pending pair
 * that reads see at once, until an executor job, a flush, a direct save or a deletion settles it.
 * The tests look from both sides, at the raw files and through a second storage on the same
 * folder. The last ones cover obsolete cache folders and the built-in manifest.
 */
#include "bundles/bundle_manifest_storage.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/executor.h"
#include "json/json_main.h"
#include "platform/engine/bundle_cache.h"
#include "platform/engine/console.h"
#include "platform/engine/resources.h"
#include "platform/engine/text_asset.h"
#include "support/bundle_fixture.h"
#include "support/log_capture.h"
#include "support/queued_executor.h"
#include "support/scoped_service.h"
#include "support/temp_folder.h"

namespace bundles {
namespace {

namespace fs = std::filesystem;

// Compared character for character after a round trip, so spacing, key order and the 0/1 form of
// the flags all count.
constexpr const char* kStoredText =
    R"({"BundlesByName":{"ui_common":{"n":"ui_common","t":0,"i":{"1.89.0":{"v":3,"a":["atlas.png"],"d":[],"b":"assets/bundles/ui_common","h":"9f86d081884c7d659a2feaa0c55ad015a3bf4f1b2b0b822cd15d6c15b0f00a08"}},"r":1,"l":0,"p":100,"s":20480}},"SoundPackageByName":{}})";

// Reads the bytes as they lie on disk, past any storage. A file that can't be opened reads as an
// empty string.
std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

TEST(BundleManifestTest, TheStoredFormKeepsKeysNumbersAndOrder) {
  auto manifest = json::FromJsonStr<BundleManifest>(kStoredText);
  ASSERT_TRUE(manifest);
  const BundleEntry& entry = manifest->BundlesByName[std::string("ui_common")];
  EXPECT_TRUE(entry.IsRequired);
  EXPECT_EQ(entry.DownloadPriority, DownloadPriority::High);
  EXPECT_EQ(entry.Size, 20480);
  EXPECT_EQ(json::ToJsonStr(*manifest), kStoredText);

  // Entries keep the order they came in; a priority that is no member is kept as its number.
  const std::string order =
      R"({"BundlesByName":{"z":{"n":"z","t":0,"i":{},"r":0,"l":1,"p":7,"s":0},)"
      R"("a":{"n":"a","t":2,"i":{},"r":0,"l":0,"p":-100,"s":0}},"SoundPackageByName":{}})";
  EXPECT_EQ(json::ToJsonStr(*json::FromJsonStr<BundleManifest>(order)), order);
}

TEST(BundleManifestTest, ALoadFailureReadsPathCodeAndMessage) {
  EXPECT_EQ((LoadingFailedError{"ui/icons", 404, "HTTP/1.1 404 Not Found"}).ToString(),
            "[ui/icons] (404): HTTP/1.1 404 Not Found");
  EXPECT_EQ((LoadingFailedError{"ui/icons", std::nullopt, "timeout"}).ToString(),
            "[ui/icons] (): timeout");
}

// The storage is built from the folder's path, so folder has to be declared first. Destruction
// runs in reverse, the storage before its folder.
class FileSystemBundleManifestStorageTest : public ::testing::Test {
 protected:
  test_support::TempFolder folder;
  FileSystemBundleManifestStorage storage{folder.Path()};
};

TEST_F(FileSystemBundleManifestStorageTest, TheManifestAndItsHashAreStoredAsGiven) {
  EXPECT_EQ(storage.LoadManifest(), std::nullopt);
  EXPECT_EQ(storage.LoadManifestHash(), std::nullopt);
  storage.SaveManifest(*json::FromJsonStr<BundleManifest>(kStoredText), "abc123");
  EXPECT_EQ(ReadText(folder / "bundle_manifest.json"), kStoredText);
  EXPECT_EQ(ReadText(folder / "bundle_manifest_hash.dat"), "abc123");
  // Masked to the permission bits, the mode must be exactly owner read and write: group and others
  // get nothing.
  EXPECT_EQ((fs::status(folder / "bundle_manifest.json").permissions() & fs::perms::all),
            fs::perms::owner_read | fs::perms::owner_write);

  // A second storage object stands for a later run: what it answers has to come from the files.
  FileSystemBundleManifestStorage nextRun{folder.Path()};
  ASSERT_TRUE(nextRun.LoadManifest());
  EXPECT_EQ(json::ToJsonStr(*nextRun.LoadManifest()), kStoredText);
  EXPECT_EQ(nextRun.LoadManifestHash(), "abc123");

  nextRun.DeleteManifest();
  EXPECT_FALSE(fs::exists(folder / "bundle_manifest.json"));
  EXPECT_FALSE(fs::exists(folder / "bundle_manifest_hash.dat"));
}

TEST_F(FileSystemBundleManifestStorageTest, AnUnreadableManifestIsMovedAsideWithItsHash) {
  // Also JSON of another shape, which holds none of the manifest's keys: read as an empty
  // manifest and kept with its hash, it would never be sent again.
  for (const char* text : {R"({"BundlesByName":{"a":)", "null", "[1]", R"({"x":[1,2,3]})", "{}"}) {
    SCOPED_TRACE(text);
    std::ofstream(folder / "bundle_manifest.json") << text;
    std::ofstream(folder / "bundle_manifest_hash.dat") << "old";
    test_support::LogCapture logs;
    // The hash is asked for first, so its refusal can't depend on an earlier LoadManifest having
    // found the bad text.
    EXPECT_EQ(storage.LoadManifestHash(), std::nullopt);
    EXPECT_EQ(storage.LoadManifest(), std::nullopt);
    EXPECT_TRUE(logs.Contains(logging::LoggingLevel::Warn, "could not be read: moved aside"));
    // The text survives under the .bad name, and each round replaces what the round before left
    // there.
    EXPECT_EQ(ReadText(folder / "bundle_manifest.json.bad"), text);
    EXPECT_FALSE(fs::exists(folder / "bundle_manifest.json"));
    EXPECT_FALSE(fs::exists(folder / "bundle_manifest_hash.dat"));
  }
  // A new manifest is stored again.
  storage.SaveManifest(BundleManifest(), "new");
  EXPECT_EQ(storage.LoadManifestHash(), "new");
  // An empty manifest of the record's own keys stays.
  for (const char* text : {R"({"BundlesByName":{}})", R"({"SoundPackageByName":{},"y":1})"}) {
    SCOPED_TRACE(text);
    std::ofstream(folder / "bundle_manifest.json", std::ios::trunc) << text;
    std::ofstream(folder / "bundle_manifest_hash.dat", std::ios::trunc) << "kept";
    // A new storage, since the one above has just saved a pair and the files were then changed
    // behind its back.
    FileSystemBundleManifestStorage nextRun{folder.Path()};
    EXPECT_EQ(nextRun.LoadManifestHash(), "kept");
    ASSERT_TRUE(nextRun.LoadManifest());
    // One known key is enough to count as a manifest, and the unknown "y" is passed over.
    EXPECT_EQ(nextRun.LoadManifest()->BundlesByName.Count(), 0);
  }
}

TEST_F(FileSystemBundleManifestStorageTest, FoldersInThePairsPlacesAreMovedAsideAndNamed) {
  storage.SaveManifest(*json::FromJsonStr<BundleManifest>(kStoredText), "abc123");
  // The file has to go first: create_directories can't make a folder where a regular file stands.
  fs::remove(folder / "bundle_manifest_hash.dat");
  // The inner folder makes this one non-empty, so neither a plain fs::remove nor renaming a file
  // over it could clear the place.
  fs::create_directories(folder / "bundle_manifest_hash.dat" / "inner");
  test_support::LogCapture logs;

  FileSystemBundleManifestStorage nextRun{folder.Path()};
  EXPECT_EQ(nextRun.LoadManifestHash(), std::nullopt);  // the server sends the pair again
  EXPECT_TRUE(logs.Contains(logging::LoggingLevel::Warn,
                            (folder / "bundle_manifest_hash.dat.unreadable").string()));
  EXPECT_TRUE(fs::is_directory(folder / "bundle_manifest_hash.dat.unreadable" / "inner"));

  fs::remove(folder / "bundle_manifest.json");
  fs::create_directories(folder / "bundle_manifest.json" / "inner");
  // The same obstacle on the saving side: the folder is moved out of the way and the save still
  // completes.
  nextRun.SaveManifest(*json::FromJsonStr<BundleManifest>(kStoredText), "def456");
  EXPECT_EQ(ReadText(folder / "bundle_manifest.json"), kStoredText);
  EXPECT_EQ(ReadText(folder / "bundle_manifest_hash.dat"), "def456");
  EXPECT_TRUE(logs.Contains(logging::LoggingLevel::Warn,
                            (folder / "bundle_manifest.json.unreadable").string()));
}

// The manifest the hash's check parsed is what the next read gets only while the file is the one
// it parsed; whatever replaced or removed it meanwhile is read as it stands.
TEST_F(FileSystemBundleManifestStorageTest, TheReadAfterTheHashCheckSeesAFileReplacedMeanwhile) {
  const std::string other =
      R"({"BundlesByName":{"intro":{"n":"intro","t":0,"i":{},"r":0,"l":1,"p":0,"s":0}},)"
      R"("SoundPackageByName":{}})";
  struct Case {
    const char* name;
    std::function<void()> meanwhile;
    std::optional<std::string> read;  // the text of the manifest read; none for no manifest
  };
  const std::vector<Case> cases{
      {"unchanged", [] {}, kStoredText},
      {"saved by another storage",
       [&] {
         // Goes through a separate storage, so the one under test isn't told that the manifest it
         // parsed is out of date.
         FileSystemBundleManifestStorage(folder.Path())
             .SaveManifest(*json::FromJsonStr<BundleManifest>(other), "def456");
       },
       other},
      {"replaced by unreadable text",
       [&] {
         std::ofstream(folder / "replacement") << R"({"BundlesByName":)";
         // Renaming puts a different file at the path, where writing in place would only change
         // the content of the same one.
         fs::rename(folder / "replacement", folder / "bundle_manifest.json");
       },
       std::nullopt},
      {"removed", [&] { fs::remove(folder / "bundle_manifest.json"); }, std::nullopt},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.name);
    // Starts the case from a good pair, whatever the case before left behind.
    FileSystemBundleManifestStorage(folder.Path())
        .SaveManifest(*json::FromJsonStr<BundleManifest>(kStoredText), "abc123");
    // This call parses the manifest to vouch for the hash, and the result may be kept for the next
    // read.
    ASSERT_EQ(storage.LoadManifestHash(), "abc123");
    test.meanwhile();
    const auto read = storage.ReadManifest();
    ASSERT_EQ(read != nullptr, test.read.has_value());
    if (read) {
      EXPECT_EQ(json::ToJsonStr(*read), *test.read);
    }
    // Released by the read: the next one reads the file again.
    const auto again = storage.LoadManifest();
    EXPECT_EQ(again ? std::optional(json::ToJsonStr(*again)) : std::nullopt, test.read);
  }
}

// A later save is what every read answers at once; the executor's job writes the newest pending
// pair, and nothing a flush, a save at the call or a deletion has superseded.
TEST_F(FileSystemBundleManifestStorageTest, ALaterSaveIsReadAtOnceAndWrittenOnTheExecutor) {
  // A deferred save takes a shared pointer to a const manifest, so the manifest can outlive the
  // call until a job writes it.
  const auto manifestOf = [](const std::string& text) {
    return std::make_shared<const BundleManifest>(*json::FromJsonStr<BundleManifest>(text));
  };
  const std::string empty = json::ToJsonStr(BundleManifest());
  // No executor: written at the call.
  storage.SaveManifestLater(manifestOf(kStoredText), "abc123");
  EXPECT_EQ(ReadText(folder / "bundle_manifest_hash.dat"), "abc123");

  const auto executor = std::make_shared<core::test::QueuedExecutor>();
  // From here on a deferred save has an executor to go to, and its jobs wait for RunUntilIdle.
  core::test::ScopedService<base::IExecutor> executorSlot{executor};
  storage.SaveManifestLater(manifestOf(empty), "def456");
  // The files still hold the old pair, while the three reads below already answer with the pending
  // one.
  EXPECT_EQ(ReadText(folder / "bundle_manifest.json"), kStoredText);
  EXPECT_EQ(ReadText(folder / "bundle_manifest_hash.dat"), "abc123");
  EXPECT_EQ(storage.LoadManifestHash(), "def456");
  EXPECT_EQ(json::ToJsonStr(*storage.ReadManifest()), empty);
  EXPECT_EQ(json::ToJsonStr(*storage.LoadManifest()), empty);
  storage.SaveManifestLater(manifestOf(kStoredText), "ghi789");
  // Two saves queued two jobs, but only the newest pair counts: "ghi789" is what ends up on disk,
  // not "def456".
  EXPECT_EQ(executor->RunUntilIdle(), 2u);
  EXPECT_EQ(ReadText(folder / "bundle_manifest.json"), kStoredText);
  EXPECT_EQ(ReadText(folder / "bundle_manifest_hash.dat"), "ghi789");
  EXPECT_EQ(FileSystemBundleManifestStorage(folder.Path()).LoadManifestHash(), "ghi789");

  // Flushed at once; the queued job then writes nothing over a pair saved after the flush.
  storage.SaveManifestLater(manifestOf(empty), "jkl012");
  storage.Flush();
  EXPECT_EQ(ReadText(folder / "bundle_manifest_hash.dat"), "jkl012");
  EXPECT_EQ(ReadText(folder / "bundle_manifest.json"), empty);
  // Saved through another storage, so the first one can't know of it. The leftover job has to find
  // nothing pending, or "jkl012" would overwrite "mno345".
  FileSystemBundleManifestStorage(folder.Path()).SaveManifest(*manifestOf(kStoredText), "mno345");
  executor->RunUntilIdle();
  EXPECT_EQ(ReadText(folder / "bundle_manifest_hash.dat"), "mno345");

  // A save at the call and a deletion drop what is pending.
  storage.SaveManifestLater(manifestOf(empty), "pqr678");
  storage.SaveManifest(*manifestOf(kStoredText), "stu901");
  executor->RunUntilIdle();
  EXPECT_EQ(ReadText(folder / "bundle_manifest_hash.dat"), "stu901");
  storage.SaveManifestLater(manifestOf(empty), "vwx234");
  storage.DeleteManifest();
  EXPECT_EQ(storage.LoadManifestHash(), std::nullopt);
  // If the pair were still pending, this job would bring the deleted files back.
  executor->RunUntilIdle();
  EXPECT_FALSE(fs::exists(folder / "bundle_manifest.json"));
  EXPECT_FALSE(fs::exists(folder / "bundle_manifest_hash.dat"));
}

class StoredPairAndCleanUpTest : public test::BundleFixture {};

TEST_F(StoredPairAndCleanUpTest, ThePairIsWrittenOnceTheObsoleteFoldersAreGone) {
  using platform::engine::BundleCache;
  const auto executor = std::make_shared<core::test::QueuedExecutor>();
  core::test::ScopedService<base::IExecutor> executorSlot{executor};
  const auto manifest = std::make_shared<const BundleManifest>();
  // The first round writes through the queued job, the second through a flush; what must hold
  // afterwards differs only in the trash.
  for (const bool flushed : {false, true}) {
    SCOPED_TRACE(flushed ? "flushed on the calling thread" : "written on the executor");
    for (const char* name : {"raised", "dropped"}) {
      fs::create_directories(BundleCache::Folder() / name);
      std::ofstream(BundleCache::Folder() / name / "0.bundle") << "x";
    }
    const std::vector<std::string_view> obsolete = {"raised", "dropped"};
    // The removal is only put off here: "dropped" is still in place below, even after the save has
    // been queued.
    ASSERT_TRUE(BundleCache::MoveAllCachedVersionsToTrashLater(obsolete));
    FileSystemBundleManifestStorage storage{dataFolder.Path()};
    storage.SaveManifestLater(manifest, flushed ? "flushed" : "later");
    EXPECT_TRUE(fs::exists(BundleCache::Folder() / "dropped"));
    if (flushed) {
      storage.Flush();
    } else {
      // A single job does both the removal and the write, so no second job can write the pair
      // ahead of the clean-up.
      EXPECT_EQ(executor->RunUntilIdle(), 1u);
    }
    EXPECT_EQ(ReadText(dataFolder.Path() / "bundle_manifest_hash.dat"),
              flushed ? "flushed" : "later");
    EXPECT_FALSE(fs::exists(BundleCache::Folder() / "raised"));
    EXPECT_FALSE(fs::exists(BundleCache::Folder() / "dropped"));
    // The executor removes them where they lie; the calling thread only moves them aside.
    EXPECT_EQ(BundleCache::HasTrash(), flushed);
    // After a flush the queued job may still be waiting. Draining it and emptying the trash keeps
    // both from outliving the round.
    executor->RunUntilIdle();
    BundleCache::EmptyTrash(BundleCache::Folder());
  }
}

TEST(LocalManifestStorageTest, TheBuiltInManifestIsTheTextAssetOrAConsoleError) {
  std::vector<std::string> errors;
  // The handler writes to the local vector by reference, so it has to be unsubscribed before the
  // test ends.
  auto handler = platform::engine::Console::MessageLogged.Subscribe(
      [&](platform::engine::ConsoleMessageType type, const std::string& text) {
        if (type == platform::engine::ConsoleMessageType::Error) errors.push_back(text);
      });
  EXPECT_EQ(LocalManifestStorage::GetLocalBundleManifest(), std::nullopt);
  EXPECT_EQ(errors,
            (std::vector<std::string>{
                "Missing local bundles manifest at path: Resources/AssetBundles/assetBundles"}));
  // The key leaves out the "Resources/" prefix that the error message shows.
  platform::engine::Resources::Add("AssetBundles/assetBundles",
                                   std::make_shared<platform::engine::TextAsset>(kStoredText));
  auto manifest = LocalManifestStorage::GetLocalBundleManifest();
  ASSERT_TRUE(manifest);
  EXPECT_EQ(manifest->BundlesByName.Count(), 1);
  // The asset was registered through a static call, so left in place it could be found by later
  // tests.
  platform::engine::Resources::Clear();
  platform::engine::Console::MessageLogged.Unsubscribe(handler);
  // Still the one error from the failed load: the successful load adds none.
  EXPECT_EQ(errors.size(), 1u);
}

}  // namespace
}  // namespace bundles
