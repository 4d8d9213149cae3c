/*
 * Runs the bundle manager against a scripted loader, so loads advance with the frames a test runs
 * and no CDN has to answer. Each test initializes the manager, which takes in the built-in
 * manifest, and then usually applies a remote manifest, from which the manager resolves urls,
 * names and dependencies. Loads pass to the loader, which records their order and, where scripted,
 * puts the bundle in the storage that the manager reads. The stored manifest and the bundle cache
 * outlive a manager, so some tests unload one and start again over the same data.
 */
#include "bundles/asset_bundle_manager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "base/exceptions.h"
#include "base/executor.h"
#include "json/json_main.h"
#include "platform/engine/application.h"
#include "platform/engine/asset_bundle.h"
#include "platform/engine/asset_bundle_file.h"
#include "platform/engine/bundle_cache.h"
#include "platform/engine/game_object.h"
#include "platform/engine/graphic.h"
#include "platform/engine/resources.h"
#include "platform/engine/text_asset.h"
#include "support/bundle_fixture.h"
#include "support/log_capture.h"
#include "support/queued_executor.h"
#include "support/scoped_service.h"
#include "support/scripted_bundle_loader.h"

namespace bundles {
namespace {

using platform::engine::Sprite;
using platform::engine::Texture;
using test::MakeBundleEntry;
using test::MakeManifest;

// The address is only a prefix for the built urls; the scripted loader takes the place of the
// download.
constexpr const char* kManagerCdn = "http://127.0.0.1:1/cdn";

// A file that does not open reads as an empty string, so a comparison with expected text fails
// instead of throwing. Binary mode keeps the bytes exactly as stored.
std::string ReadStoredText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Members are built in the order they are declared: the log capture first, then the loader, then
// the manager that receives it. The constructor's body runs after them, which is early enough
// because the built-in manifest is not looked up until Initialize.
class AssetBundleManagerTest : public test::BundleFixture {
 protected:
  AssetBundleManagerTest() {
    platform::engine::Application::SetVersion("1.89.0");
    // The two flags make this bundle required and built in. It stays known after a remote manifest
    // is applied, which is why a later warmup still finds it.
    PutBuiltInManifest(MakeManifest({
        MakeBundleEntry("shipped", {{"1.89.0", 1, {"shipped/logo.png"}}}, true, true),
    }));
  }

  static void PutBuiltInManifest(const BundleManifest& manifest) {
    platform::engine::Resources::Add(
        "AssetBundles/assetBundles",
        std::make_shared<platform::engine::TextAsset>(json::ToJsonStr(manifest)));
  }

  // The remote set: ui_icons needs ui_common; a scene bundle; an optional one.
  static BundleManifest RemoteManifest(int32_t iconsVersion = 7) {
    // The sizes differ so that a sum shows which bundles were counted: 48000 is ui_icons alone,
    // while both required ones would give 68480. Raising iconsVersion gives ui_icons another build
    // and leaves the other entries as they are.
    return MakeManifest({
        MakeBundleEntry("ui_common", {{"1.89.0", 3, {"ui/atlas.png"}}}, true, false,
                        DownloadPriority::High, 20480),
        MakeBundleEntry("ui_icons", {{"1.89.0", iconsVersion, {"ui/icon.png"}, {"ui_common"}}},
                        true, false, DownloadPriority::Regular, 48000),
        MakeBundleEntry("home", {{"1.89.0", 1, {"scenes/home.scene"}}}, false),
        MakeBundleEntry("extras", {{"1.89.0", 1, {"extras/a.png"}}}, false, false,
                        DownloadPriority::Low, 1000),
    });
  }

  // Leaves the manager holding the built-in and remote bundles together, with "hash-1" as the
  // manifest's hash. Nothing is loaded yet.
  void InitializeWithRemote() {
    manager->Initialize(TextureCompressionType::ETC2, std::nullopt);
    manager->ProcessRemoteManifest(kManagerCdn, RemoteManifest(), "hash-1");
  }

  // Answers from the manager's current table. A test that needs the previous build's hash must
  // take the info before it applies a newer manifest.
  BundleInfoPtr Info(const std::string& name) const {
    return manager->Storage()->FindBundleInfo(name);
  }

  // The bundle of `name` in memory with a 2x2 sprite at "ui/icon.png".
  void PutSpriteBundleInMemory(const std::string& name) {
    // Skips the loader: the file is built and parsed in memory and registered in the storage
    // directly. The asset's path starts with the bundle's own BundlePath, since that is the name
    // the lookup by url arrives at.
    const auto info = Info(name);
    std::string error;
    // The 2x2 image takes 16 bytes, four for each of its four pixels.
    auto contents = platform::engine::AssetBundleFile::Read(
        test::BundleFileFor(name, "1.89.0",
                            static_cast<uint32_t>(info->ClientVersionInfo().BundleVersion),
                            {{info->ClientVersionInfo().BundlePath + "/ui/icon.png",
                              platform::engine::BundleAssetType::Sprite,
                              platform::engine::AssetBundleFile::ImagePayload(
                                  2, 2, std::vector<uint8_t>(16, 200))}}),
        &error);
    // A failed ASSERT returns from this helper only; the calling test goes on.
    ASSERT_TRUE(contents) << error;
    manager->Storage()->RegisterLoadedBundle(
        *info, platform::engine::AssetBundle::LoadFromContents(*contents));
  }

  void IntoMemoryOnLoad(const std::vector<std::string>& names) {
    // The assignment replaces the bundle's whole script, so other settings such as steps must be
    // set after this call.
    for (const auto& name : names) loader->scripts[name] = {.intoMemory = true};
  }

  test_support::LogCapture logs;
  std::shared_ptr<test::ScriptedBundleLoader> loader =
      std::make_shared<test::ScriptedBundleLoader>();
  std::shared_ptr<AssetBundleManager> manager =
      host->CreateObject("Bundles")->AddComponent<AssetBundleManager>(loader);
};

TEST_F(AssetBundleManagerTest, InitializeSetsUpTheLoaderAndTheBuiltInBundles) {
  manager->Initialize(TextureCompressionType::ETC2, std::nullopt);
  EXPECT_EQ(loader->storage, manager->Storage());
  EXPECT_EQ(loader->compression, TextureCompressionType::ETC2);
  EXPECT_EQ(loader->platform, "Linux");
  ASSERT_NE(loader->localUrlBuilder, nullptr);
  // The path below the shipped folder is name, client version, bundle version, platform with
  // compression, then the file: shipped, 1.89.0, 1, Linux-ETC2, shipped_1.89.0.bundle.
  const auto expected = (platform::engine::TextAsset::Folder() / "AssetBundles").string() +
                        "/shipped/1.89.0/1/Linux-ETC2/shipped_1.89.0.bundle";
  EXPECT_EQ(loader->localUrlBuilder->Build(*Info("shipped")), expected);
  EXPECT_EQ(manager->FindBundle("shipped/logo.png"), "shipped");
  EXPECT_FALSE(manager->GetManifestHash().has_value());

  // With the resources cleared there is no built-in manifest to find. Initialize logs that and
  // returns normally, leaving a manager that does not know the shipped asset.
  platform::engine::Resources::Clear();
  auto bare = host->CreateObject("Bare")->AddComponent<AssetBundleManager>(loader);
  bare->Initialize(TextureCompressionType::ETC2, "/shipped/elsewhere");
  EXPECT_TRUE(logs.Contains(logging::LoggingLevel::Error, "Failed to load local bundles manifest"));
  EXPECT_FALSE(bare->IsAssetExist("shipped/logo.png"));
}

TEST_F(AssetBundleManagerTest, ABundleAndItsDependencyInOneCallAreRequestedOnceEach) {
  InitializeWithRemote();
  IntoMemoryOnLoad({"ui_common", "ui_icons"});
  // Three names come down to two bundles: the repeated ui_icons counts once, and ui_common, both
  // named and a dependency, counts once as well.
  const auto operation =
      manager->LoadBundles({"ui_icons", "ui_common", "ui_icons"}, false, DownloadPriority::Regular);
  ASSERT_NE(operation, nullptr);
  EXPECT_EQ(operation->TotalBundles, 2);
  RunFrames(10);
  EXPECT_TRUE(operation->IsDone());
  // The dependency goes first although ui_icons was named first.
  EXPECT_EQ(loader->loadOrder, (std::vector<std::string>{"ui_common", "ui_icons"}));
  EXPECT_TRUE(operation->Errors().empty());
  EXPECT_FALSE(logs.Contains(logging::LoggingLevel::Error, "not found"));
}

TEST_F(AssetBundleManagerTest, NamesAndUrlsOfNoBundleAreLoggedAndAnswerNothing) {
  InitializeWithRemote();
  EXPECT_EQ(manager->LoadBundle("nowhere", DownloadPriority::High), nullptr);
  EXPECT_TRUE(logs.Contains(logging::LoggingLevel::Error,
                            "[Asset Bundles] Bundle not found for name nowhere"));

  const auto partly =
      manager->LoadBundles({"nowhere", "extras", "gone"}, false, DownloadPriority::Low);
  // The error lists the whole request, including extras, which does exist. The known bundle is
  // loaded all the same, hence a total of 1.
  EXPECT_TRUE(logs.Contains(logging::LoggingLevel::Error,
                            "[Asset Bundles] Some of the requested bundles not found: "
                            "nowhere\nextras\ngone"));
  EXPECT_EQ(partly->TotalBundles, 1);

  EXPECT_EQ(manager->LoadAsset<Sprite>("ui/missing.png"), nullptr);
  EXPECT_EQ(manager->LoadScene("scenes/missing"), nullptr);
  EXPECT_EQ(manager->FindBundle("ui/missing.png"), std::nullopt);
  EXPECT_TRUE(logs.Contains(logging::LoggingLevel::Error,
                            "[Asset Bundles] Bundle not found for ui/missing.png"));
  // These two queries log a message of their own, with the url in brackets, and answer false.
  EXPECT_FALSE(manager->IsBundleDownloaded("ui/missing.png"));
  EXPECT_FALSE(manager->IsBundleLoaded("ui/missing.png"));
  EXPECT_TRUE(logs.Contains(logging::LoggingLevel::Error,
                            "[Asset Bundles] Bundle with path [ui/missing.png] not found!"));
  // Cleared so that the count below covers IsAssetExist alone, which answers without logging an
  // error, even for an unknown url. It also accepts a url without its extension.
  logs.Clear();
  EXPECT_FALSE(manager->IsAssetExist("ui/missing.png"));
  EXPECT_TRUE(manager->IsAssetExist("ui/icon"));
  EXPECT_EQ(logs.Count(logging::LoggingLevel::Error), 0u);
}

TEST_F(AssetBundleManagerTest, AssetsOfABundleInMemoryArriveInsideTheCall) {
  InitializeWithRemote();
  // ui_common is put in memory too because ui_icons depends on it.
  PutSpriteBundleInMemory("ui_common");
  PutSpriteBundleInMemory("ui_icons");
  EXPECT_TRUE(manager->IsBundleLoaded("ui/icon.png"));
  // Both bundles are in memory, so the operation is already done when it is returned and no frame
  // has to run.
  EXPECT_TRUE(manager->LoadBundle("ui_icons", DownloadPriority::Regular)->IsDone());

  const auto coroutine = manager->LoadAsset<Sprite>("ui/icon");  // the extension is found
  int finished = 0;
  coroutine->AddOnFinished([&](const std::shared_ptr<Sprite>&) { ++finished; });
  manager->RunCoroutine(coroutine);
  ASSERT_TRUE(coroutine->Result.has_value());
  EXPECT_EQ((*coroutine->Result)->Name(), "assets/bundles/ui_icons/ui/icon.png");
  EXPECT_EQ(finished, 1);

  EXPECT_NE(manager->LoadAssetSync<Sprite>("ui/icon.png"), nullptr);

  // An object of another type at the url: the load ends at once without a result.
  const auto wrongType = manager->LoadAsset<Texture>("ui/icon.png");
  // The finished handler is not called when the object has another type. The count therefore stays
  // at 1, from the sprite above, and callers have to check Result after IsDone.
  wrongType->AddOnFinished([&](const std::shared_ptr<Texture>&) { ++finished; });
  manager->RunCoroutine(wrongType);
  EXPECT_TRUE(wrongType->IsDone());
  EXPECT_FALSE(wrongType->Result.has_value());
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(manager->LoadAssetSync<Texture>("ui/icon.png"), nullptr);
}

TEST_F(AssetBundleManagerTest, AnAssetNotInMemoryCannotLoadSyncAndItsBundleStillArrives) {
  InitializeWithRemote();
  IntoMemoryOnLoad({"ui_common", "ui_icons"});
  // Set after IntoMemoryOnLoad, which would otherwise overwrite it. The extra steps keep the
  // dependency, and so the asset, out of memory during the sync call.
  loader->scripts["ui_common"].steps = 4;
  EXPECT_THROW(
      {
        try {
          // The inner catch checks the message and rethrows, so that EXPECT_THROW still sees the
          // exception and its type.
          manager->LoadAssetSync<Sprite>("ui/icon.png");
        } catch (const base::InvalidOperationException& e) {
          EXPECT_STREQ(e.what(), "Asset can not be loaded sync.");
          throw;
        }
      },
      base::InvalidOperationException);
  // The call that threw had already requested the bundle and its dependency, so running frames is
  // enough to bring both in.
  RunFrames(10);
  EXPECT_TRUE(manager->IsBundleLoaded("ui/icon.png"));
  EXPECT_TRUE(manager->IsBundleLoaded("ui/atlas.png"));

  // A scene load's result is its url once the bundle is in memory.
  loader->scripts["home"] = {.steps = 4, .intoMemory = true};
  const auto scene = manager->LoadScene("scenes/home.scene");
  manager->RunCoroutine(scene);
  // Four scripted steps cannot pass inside the call, so the coroutine is still waiting here.
  EXPECT_FALSE(scene->IsDone());
  RunFrames(5);
  EXPECT_EQ(scene->Result.value_or(""), "scenes/home.scene");
}

TEST_F(AssetBundleManagerTest, RequiredLoadsSkipTheDownloadedAndTheWarmupTakesWhatIsNotInMemory) {
  InitializeWithRemote();
  // ui_common is in the bundle cache from an earlier run.
  test::PutInBundleCache(*Info("ui_common"), test::BundleFileFor(*Info("ui_common")));
  EXPECT_TRUE(manager->IsBundleDownloaded("ui/atlas.png"));
  // Both remote required bundles are missing from memory, but ui_common is in the cache and its
  // 20480 is left out, which leaves 48000.
  EXPECT_EQ(manager->GetRequiredBundlesSize(), 48000);

  IntoMemoryOnLoad({"ui_common", "ui_icons", "shipped"});
  const auto required = manager->LoadRequiredBundles();
  // ui_icons and its dependency: the cached dependency is requested with it.
  EXPECT_EQ(required->TotalBundles, 2);
  RunFrames(10);
  EXPECT_TRUE(required->IsDone());
  // Forgets the required loads, so the order checked below is the warmup's alone.
  loader->loadOrder.clear();

  const auto warmup = manager->Warmup();
  RunFrames(10);
  EXPECT_TRUE(warmup->IsDone());
  // The warmup takes the built-in bundle, which the required load did not include. ui_common and
  // ui_icons are in memory by now, and home and extras are not required.
  EXPECT_EQ(loader->loadOrder, (std::vector<std::string>{"shipped"}));
  EXPECT_EQ(manager->GetRequiredBundlesSize(), std::nullopt);

  const auto nothing =
      manager->LoadBundles({"ui_common", "ui_icons"}, true, DownloadPriority::High);
  // With the flag set, bundles that are already there are dropped. When none remain the result is
  // a finished, empty operation, not null as for an unknown name.
  EXPECT_TRUE(nothing->IsDone());
  EXPECT_EQ(nothing->TotalBundles, 0);
}

TEST_F(AssetBundleManagerTest, RequiredSizeIsNoneWhenNothingWithASizeIsLeft) {
  manager->Initialize(TextureCompressionType::ETC2, std::nullopt);
  manager->ProcessRemoteManifest(
      kManagerCdn,
      MakeManifest({MakeBundleEntry("sizeless", {{"1.89.0", 1}}, true, false,
                                    DownloadPriority::Regular, 0)}),
      "hash-0");
  // A required bundle of size 0 is still to be loaded here, yet the answer is none and not 0. No
  // size therefore does not mean that nothing is left to load.
  EXPECT_EQ(manager->GetRequiredBundlesSize(), std::nullopt);
}

TEST_F(AssetBundleManagerTest, RemoteManifestsAreStoredAndAppliedFromTheDevice) {
  manager->Initialize(TextureCompressionType::ETC2, std::nullopt);
  // Nothing has been stored on the device yet, so there is no manifest to apply and the table
  // stays as it was.
  EXPECT_THROW(
      {
        try {
          manager->ProcessCachedRemoteManifest(kManagerCdn);
        } catch (const base::InvalidOperationException& e) {
          EXPECT_STREQ(e.what(), "No loaded manifest available.");
          throw;
        }
      },
      base::InvalidOperationException);
  EXPECT_FALSE(manager->IsAssetExist("ui/icon.png"));

  manager->ProcessRemoteManifest(kManagerCdn, RemoteManifest(), "hash-1");
  EXPECT_EQ(manager->GetManifestHash(), "hash-1");
  // Held past the later manifests: its hash still names the version 7 build after the table has
  // moved to version 8.
  const auto oldIcons = Info("ui_icons");
  test::PutInBundleCache(*oldIcons, test::BundleFileFor(*oldIcons));
  ASSERT_TRUE(manager->IsBundleDownloaded("ui/icon.png"));

  // A later start over the same folder applies the stored manifest with the reply's address.
  manager->Unload(false);
  auto next = host->CreateObject("Next")->AddComponent<AssetBundleManager>(loader);
  next->Initialize(TextureCompressionType::ETC2, std::nullopt);
  next->ProcessCachedRemoteManifest("http://127.0.0.1:2/cdn");
  EXPECT_EQ(next->GetManifestHash(), "hash-1");
  EXPECT_TRUE(next->IsBundleDownloaded("ui/icon.png"));
  // The port is the one passed to ProcessCachedRemoteManifest, not the first manager's: the CDN's
  // address comes from the call, not from the stored manifest.
  EXPECT_EQ(loader->remoteUrlBuilder->Build(*next->Storage()->FindBundleInfo("ui_icons")),
            "http://127.0.0.1:2/cdn/ui_icons/1.89.0/7/Linux-ETC2/ui_icons_1.89.0.bundle");

  // A raised bundle version clears the cached build of the previous one.
  next->ProcessRemoteManifest(kManagerCdn, RemoteManifest(8), "hash-2");
  EXPECT_EQ(next->GetManifestHash(), "hash-2");
  EXPECT_FALSE(platform::engine::BundleCache::IsVersionCached("ui_icons", oldIcons->GetHash128()));
  EXPECT_FALSE(next->IsBundleDownloaded("ui/icon.png"));
}

// The manifests come from the thread that made the manager only: another thread's call is refused
// and changes nothing.
TEST_F(AssetBundleManagerTest, AnotherThreadsManifestStepsAreRefusedAndChangeNothing) {
  // Written by the worker and read here without a lock; the join in the helper orders the two.
  std::vector<std::string> refusals;
  const auto refused = [&refusals](const std::function<void()>& call) {
    // The join also keeps the captured references alive while the thread runs. A call that is let
    // through adds no entry, so the count of three below catches it, while an exception of another
    // type would end the process.
    std::thread worker([&] {
      try {
        call();
      } catch (const base::InvalidOperationException& e) {
        refusals.push_back(e.Message());
      }
    });
    worker.join();
  };
  refused([&] { manager->Initialize(TextureCompressionType::ETC2, std::nullopt); });
  // Initialized properly in between, so the next two calls are refused for their thread and not
  // for a missing initialization.
  manager->Initialize(TextureCompressionType::ETC2, std::nullopt);
  refused([&] { manager->ProcessRemoteManifest(kManagerCdn, RemoteManifest(), "hash-1"); });
  refused([&] { manager->ProcessCachedRemoteManifest(kManagerCdn); });
  EXPECT_EQ(refusals, std::vector<std::string>(3, "Method must be called on Main Thread"));
  EXPECT_FALSE(manager->GetManifestHash());
  EXPECT_FALSE(manager->IsAssetExist("ui/icon.png"));
}

// Hand-written: the rebuilt built-in bundle is stored required and remote, as the rule left it.
constexpr const char* kStoredAfterTheRule =
    R"({"BundlesByName":{"shipped":{"n":"shipped","t":0,"i":{"1.89.0":{"v":2,"a":["shipped/logo.png"],"d":[],"b":"assets/bundles/shipped","h":""}},"r":1,"l":0,"p":0,"s":0},)"
    R"("ui_icons":{"n":"ui_icons","t":0,"i":{"1.89.0":{"v":8,"a":["ui/icon.png"],"d":[],"b":"assets/bundles/ui_icons","h":""}},"r":1,"l":0,"p":0,"s":48000}},"SoundPackageByName":{}})";

TEST_F(AssetBundleManagerTest, TheClearedBundlesLeaveBeforeTheNewPairIsWrittenAsTheRuleLeftIt) {
  // Must be in place before the first manifest is processed, because jobs handed to this executor
  // wait until RunUntilIdle. That lets the test look at the disk between the manifest call and the
  // write.
  const auto executor = std::make_shared<core::test::QueuedExecutor>();
  core::test::ScopedService<base::IExecutor> executorSlot{executor};
  InitializeWithRemote();
  // Puts the "hash-1" pair on the disk as the old state to compare with.
  executor->RunUntilIdle();
  const auto oldIcons = Info("ui_icons");
  test::PutInBundleCache(*oldIcons, test::BundleFileFor(*oldIcons));
  const auto data = std::filesystem::path(platform::engine::Application::PersistentDataPath());
  const auto iconsFolder = platform::engine::BundleCache::Folder() / "ui_icons";
  const std::string firstStored = ReadStoredText(data / "bundle_manifest.json");

  // The shipped bundle goes from version 1 to 2 and arrives as not required and built in. The
  // stored text has it the other way round, required and remote.
  const auto received = MakeManifest({
      MakeBundleEntry("shipped", {{"1.89.0", 2, {"shipped/logo.png"}}}, false, true),
      MakeBundleEntry("ui_icons", {{"1.89.0", 8, {"ui/icon.png"}}}, true, false,
                      DownloadPriority::Regular, 48000),
  });
  manager->ProcessRemoteManifest(kManagerCdn, received, "hash-2");
  // Until the executor runs, the old pair and the old folder stay on the disk; the manager and
  // the cache answer the new state.
  EXPECT_EQ(ReadStoredText(data / "bundle_manifest_hash.dat"), "hash-1");
  EXPECT_EQ(ReadStoredText(data / "bundle_manifest.json"), firstStored);
  EXPECT_TRUE(std::filesystem::exists(iconsFolder));
  EXPECT_EQ(manager->GetManifestHash(), "hash-2");

  // The pair's write, here the unload's flush before the executor's jobs, moves the folder
  // first.
  manager->Unload(false);
  // The order matters: if the new pair were written first, a stop in between would leave a
  // manifest of version 8 beside the old folder.
  EXPECT_FALSE(std::filesystem::exists(iconsFolder));
  EXPECT_EQ(ReadStoredText(data / "bundle_manifest_hash.dat"), "hash-2");
  EXPECT_EQ(ReadStoredText(data / "bundle_manifest.json"), kStoredAfterTheRule);
  executor->RunUntilIdle();
  // The folder was only moved aside at the flush; the executor's jobs delete it.
  EXPECT_FALSE(platform::engine::BundleCache::HasTrash());
  // Guards the comparison above: if both texts were equal, it could not tell the changed manifest
  // from the received one.
  EXPECT_NE(json::ToJsonStr(received), kStoredAfterTheRule) << "stored as received";
}

TEST_F(AssetBundleManagerTest, ABundleFailingForGoodRaisesBundleFailedAndListsTheError) {
  InitializeWithRemote();
  // The two entries, 180 and 300, allow two attempts.
  manager->SetFailoverSettings({std::nullopt, std::vector<int32_t>{180, 300}, 0, 10});
  // Failing twice uses up both attempts. With one failure the second attempt would succeed and no
  // event would be raised.
  loader->scripts["extras"] = {.steps = 1, .failingAttempts = 2};
  std::vector<LoadingFailedError> failed;
  const auto id =
      manager->AddBundleFailed([&](const LoadingFailedError& e) { failed.push_back(e); });
  const auto operation = manager->LoadBundle("extras", DownloadPriority::Low);
  RunFrames(5);
  EXPECT_EQ(loader->Attempts("extras"), 2);
  // One event for the bundle, not one for each attempt.
  ASSERT_EQ(failed.size(), 1u);
  EXPECT_EQ(failed[0].Message, "HTTP/1.1 404 Not Found");
  EXPECT_TRUE(operation->IsDone());
  ASSERT_EQ(operation->Errors().size(), 1u);
  EXPECT_EQ(operation->Errors()[0], failed[0]);
  manager->RemoveBundleFailed(id);

  // After an unload a new initialisation loads again.
  manager->Unload(true);
  // Unload leaves the manager usable, but it needs Initialize and a manifest again. The manifest
  // stored as "hash-1" serves here without being passed in.
  manager->Initialize(TextureCompressionType::ETC2, std::nullopt);
  manager->ProcessCachedRemoteManifest(kManagerCdn);
  // An empty script replaces the failing one, so this load succeeds.
  loader->scripts["extras"] = {};
  const auto again = manager->LoadBundle("extras", DownloadPriority::Low);
  RunFrames(5);
  EXPECT_TRUE(again->IsDone());
  EXPECT_TRUE(again->Errors().empty());
  EXPECT_EQ(failed.size(), 1u);
}

}  // namespace
}  // namespace bundles
