/*
 * Tests the bundle service together with a real bundle manager whose loader follows scripts, so
 * the number of steps, the progress and the failures of a load are fixed by each test. The fixture
 * initialises the service with a shipped manifest; a test then applies a server manifest, starts
 * loads through watchers and runs frames to move them on. Covered are restarting the service,
 * refused manifests, failover settings, the order of watcher callbacks, and asset loads with and
 * without their bundle in memory.
 */
#include "game/views/common/bundles/bundle_service.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/exceptions.h"
#include "bundles/bundle_manifest_storage.h"
#include "json/json_main.h"
#include "platform/engine/application.h"
#include "platform/engine/asset_bundle.h"
#include "platform/engine/asset_bundle_file.h"
#include "platform/engine/game_object.h"
#include "platform/engine/graphic.h"
#include "platform/engine/resources.h"
#include "platform/engine/text_asset.h"
#include "support/bundle_fixture.h"
#include "support/scripted_bundle_loader.h"

namespace game {
namespace {

using bundles::DownloadPriority;
using bundles::LoadingLayer;
using bundles::test::MakeBundleEntry;
using bundles::test::MakeManifest;

constexpr const char* kServiceCdn = "http://127.0.0.1:1/cdn";

// Three bundles for the tests to load. The first flag marks a bundle as required, so LoadRequired
// takes ui_common and ui_icons and leaves extras alone. ui_icons also lists ui_common as a
// dependency.
std::string ServiceManifestText() {
  return json::ToJsonStr(MakeManifest({
      MakeBundleEntry("ui_common", {{"1.89.0", 3, {"ui/atlas.png"}}}, true, false,
                      DownloadPriority::High, 20480),
      MakeBundleEntry("ui_icons", {{"1.89.0", 7, {"ui/icon.png"}, {"ui_common"}}}, true, false,
                      DownloadPriority::Regular, 48000),
      MakeBundleEntry("extras", {{"1.89.0", 1, {"extras/a.png"}}}, false),
  }));
}

class BundleServiceTest : public bundles::test::BundleFixture {
 protected:
  BundleServiceTest() {
    // The members below are already built when this body runs. The version has to match the one in
    // the manifest entries, and the shipped manifest has to be among the resources before
    // Initialize, which takes it in.
    platform::engine::Application::SetVersion("1.89.0");
    platform::engine::Resources::Add(
        "AssetBundles/assetBundles",
        std::make_shared<platform::engine::TextAsset>(json::ToJsonStr(MakeManifest(
            {MakeBundleEntry("shipped", {{"1.89.0", 1, {"shipped/logo.png"}}}, true, true)}))));
    service->Initialize().Wait();
  }

  // Gives the service the three-bundle manifest under the hash "hash-1", which later checks use to
  // tell whether this manifest is still the current one. The manifest is also stored, so a
  // restarted service can load it from the cache.
  void ApplyManifest() { service->SetManifest(kServiceCdn, ServiceManifestText(), "hash-1"); }

  // Every bundle loads into memory in `steps` steps.
  void LoadsTakeSteps(int steps) {
    // Replaces the whole script of each bundle, so a test that wants to alter one field, such as
    // the progress per step, must do so after this call.
    for (const char* name : {"ui_common", "ui_icons", "extras", "shipped"}) {
      loader->scripts[name] = {.steps = steps, .intoMemory = true};
    }
  }

  // The order of these members matters: the manager is added to app with the loader, and the
  // service is built on the manager, so each needs the ones above it.
  std::shared_ptr<platform::engine::GameObject> app = host->CreateObject("App");
  std::shared_ptr<bundles::test::ScriptedBundleLoader> loader =
      std::make_shared<bundles::test::ScriptedBundleLoader>();
  std::shared_ptr<bundles::AssetBundleManager> manager =
      app->AddComponent<bundles::AssetBundleManager>(loader);
  std::shared_ptr<BundleService> service = std::make_shared<BundleService>(manager);
};

TEST_F(BundleServiceTest, TheServiceInitialisesTheSameManagerAtEveryStart) {
  EXPECT_FALSE(service->IsUninitialized());
  EXPECT_TRUE(manager->IsAssetExist("shipped/logo.png"));
  EXPECT_EQ(loader->compression, bundles::TextureCompressionType::ETC2);
  ApplyManifest();
  LoadsTakeSteps(1);
  auto watcher = service->WatchProgress();
  watcher->LoadRequired();
  RunFrames(5);
  EXPECT_EQ(service->GetAllLoadedBundlesNames(),
            (std::vector<std::string>{"ui_common", "ui_icons"}));

  // Ending the service empties the loaded bundles on both sides, in the service's own list and in
  // the manager's storage.
  service->Uninitialize().Wait();
  EXPECT_TRUE(service->IsUninitialized());
  EXPECT_TRUE(service->GetAllLoadedBundlesNames().empty());
  EXPECT_TRUE(manager->Storage()->LoadedBundles().empty());

  service->Initialize().Wait();
  EXPECT_FALSE(service->IsUninitialized());
  // No manifest is set after the restart. The hash and the assets come back from what
  // ApplyManifest stored before the end.
  service->LoadCachedManifest(kServiceCdn);
  EXPECT_EQ(service->GetManifestHash(), "hash-1");
  EXPECT_TRUE(manager->IsAssetExist("ui/icon.png"));
}

TEST_F(BundleServiceTest, TheEndReleasesAWatcherWhoseLoadingNeverCompletes) {
  ApplyManifest();
  // Far more steps than the frames run here, so the load is still under way when the service ends.
  LoadsTakeSteps(1000);
  auto watcher = service->WatchProgress();
  watcher->LoadRequired();
  RunFrames(2);
  // Observes the watcher without owning it. Once the test drops its own pointer, only the running
  // operation keeps it alive, and ending the service must let go of that.
  std::weak_ptr<ILoggedBundlesLoading> watched = watcher;
  watcher.reset();
  EXPECT_FALSE(watched.expired());  // its operation keeps it until it completes
  service->Uninitialize().Wait();
  EXPECT_TRUE(watched.expired());
}

// One manifest that SetManifest must refuse. Text and hash are optional because an absent one and
// an empty one are separate cases with the same outcome.
struct ManifestRefusal {
  const char* name;
  std::optional<std::string> text;
  std::optional<std::string> hash;
  std::string message;  // empty: the reader's own error
};

class BundleServiceManifestTest : public BundleServiceTest,
                                  public ::testing::WithParamInterface<ManifestRefusal> {};

TEST_P(BundleServiceManifestTest, AManifestWithoutTextOrHashIsRefusedBeforeTheManager) {
  ApplyManifest();
  const ManifestRefusal& c = GetParam();
  // For a missing text or hash the message is the name of the argument. The second handler takes
  // any other exception, but passes only for the case with an empty message, the broken JSON.
  try {
    service->SetManifest("http://127.0.0.1:9/cdn", c.text, c.hash);
    ADD_FAILURE() << "accepted";
  } catch (const base::ArgumentException& e) {
    EXPECT_EQ(e.what(), c.message);
  } catch (const std::exception& e) {
    EXPECT_TRUE(c.message.empty()) << e.what();
  }
  // A refusal leaves the earlier state whole: the old hash, and the stored manifest with its three
  // bundles.
  EXPECT_EQ(service->GetManifestHash(), "hash-1");
  EXPECT_EQ(bundles::FileSystemBundleManifestStorage().LoadManifest()->BundlesByName.Count(), 3);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BundleServiceManifestTest,
    ::testing::Values(ManifestRefusal{"NoText", std::nullopt, "hash-2", "manifestSerialized"},
                      ManifestRefusal{"EmptyText", "", "hash-2", "manifestSerialized"},
                      ManifestRefusal{"NoHash", ServiceManifestText(), std::nullopt,
                                      "manifestHash"},
                      ManifestRefusal{"EmptyHash", ServiceManifestText(), "", "manifestHash"},
                      ManifestRefusal{"NotJson", "{\"BundlesByName\":", "hash-2", ""}),
    [](const ::testing::TestParamInfo<ManifestRefusal>& info) { return info.param.name; });

// The shipped manifest taken in by Initialize does not count as a cached one: loading still
// throws, and the hash is absent rather than empty.
TEST_F(BundleServiceTest, ACachedManifestIsNeededToLoadOne) {
  EXPECT_THROW(service->LoadCachedManifest(kServiceCdn), base::InvalidOperationException);
  EXPECT_EQ(service->GetManifestHash(), std::nullopt);
}

TEST_F(BundleServiceTest, FailoverSettingsComeFromTheServersWithTheirDefaults) {
  // Nothing is set, so every value that reaches the loader is a default.
  NetworkFailoverSettings none;
  service->SetFailoverSettings(none);
  const auto& defaults = loader->failover->Settings();
  EXPECT_EQ(defaults.Timeouts, (std::vector<int32_t>{180, 300}));
  EXPECT_EQ(defaults.Intervals, (std::vector<int32_t>{3000}));
  EXPECT_EQ(defaults.MinInternetSpeedSupported, 0);
  EXPECT_EQ(defaults.MaxParallelProcessingCount, 10);
  EXPECT_EQ(loader->failover->MaxAttempts(), 1);

  // All four values differ from the defaults above, so one that was not passed on would show.
  NetworkFailoverSettings given;
  given.BundleTimeouts = std::vector<int32_t>{60};
  given.BundleRequestIntervals = std::vector<int32_t>{500, 800};
  given.MinInternetSpeedSupported = 1000000;
  given.MaxParallelProcessingCount = 4;
  service->SetFailoverSettings(given);
  const auto& set = loader->failover->Settings();
  EXPECT_EQ(set.Timeouts, (std::vector<int32_t>{60}));
  EXPECT_EQ(set.Intervals, (std::vector<int32_t>{500, 800}));
  EXPECT_EQ(set.MinInternetSpeedSupported, 1000000);
  EXPECT_EQ(set.MaxParallelProcessingCount, 4);
}

TEST_F(BundleServiceTest, AWatchedLoadingReportsCountsProgressAndItsEnd) {
  ApplyManifest();
  // Only the two required bundles count, 68480 together; extras is left out.
  EXPECT_EQ(service->GetRequiredBundlesSize(), 20480 + 48000);
  // With one network load at a time the bundles finish one after the other, which makes the counts
  // below come in a fixed order.
  service->SetMaxInProcessingFor(LoadingLayer::Network, 1);
  LoadsTakeSteps(4);
  // ui_icons' progress moves below the threshold twice before it moves past it.
  loader->scripts["ui_icons"].progressPerStep = 5e-7f;

  // The callbacks hold these two lists by reference, so they must outlive the loading.
  std::vector<std::string> calls;
  std::vector<float> progress;
  auto watcher = service->WatchProgress();
  watcher->OnStart([&] { calls.emplace_back("start"); })
      .OnProgress([&](int32_t loaded, int32_t total) {
        calls.push_back(std::to_string(loaded) + "/" + std::to_string(total));
      })
      .OnLoadingProgress([&](float p, int64_t, int64_t) { progress.push_back(p); })
      .OnError([&](const bundles::LoadingFailedError&) { calls.emplace_back("error"); })
      .OnOk([&] { calls.emplace_back("ok"); })
      .OnComplete([&] { calls.emplace_back("complete"); });
  watcher->LoadRequired();
  watcher.reset();  // the loading keeps its watcher
  RunFrames(20);

  EXPECT_EQ(calls, (std::vector<std::string>{"start", "0/2", "1/2", "2/2", "ok", "complete"}));
  // A reported progress is either 0 or at least about three steps; 1.4e-6 leaves a margin below
  // 1.5e-6 for float rounding.
  for (float p : progress) EXPECT_FALSE(p > 0.0f && p < 1.4e-6f) << p;
  EXPECT_FALSE(progress.empty());
  // Once the required bundles are loaded there is no size at all, not a size of 0.
  EXPECT_EQ(service->GetRequiredBundlesSize(), std::nullopt);
  // Undoes the limit of 1 set above and brings back 10.
  service->ResetSetMaxInProcessing(LoadingLayer::Network);
  EXPECT_EQ(manager->RequestProcessor()->NetworkLayer().MaxInProcessing, 10);
}

TEST_F(BundleServiceTest, AFailedLoadingCallsTheErrorWithTheFirstErrorThenComplete) {
  ApplyManifest();
  // Five failing attempts are scripted, yet the error callback runs once, followed by the
  // completion and no ok.
  loader->scripts["extras"] = {.steps = 2, .failingAttempts = 5};
  std::vector<std::string> calls;
  auto watcher = service->WatchProgress();
  watcher->OnError([&](const bundles::LoadingFailedError& e) { calls.push_back(e.Message); })
      .OnOk([&] { calls.emplace_back("ok"); })
      .OnComplete([&] { calls.emplace_back("complete"); });
  watcher->Load("extras", DownloadPriority::High);
  RunFrames(10);
  EXPECT_EQ(calls, (std::vector<std::string>{"HTTP/1.1 404 Not Found", "complete"}));
  EXPECT_TRUE(watcher->IsFailed());

  // A loading done at once reports its start and its count and completes inside the call; a
  // name the manifest does not list fails inside the call.
  calls.clear();
  // Puts the bundle into the storage without the loader, so the load below has nothing to wait
  // for. All its callbacks come before Load returns, and the count begins at "1/1" with no "0/1".
  bundles::test::PutInMemory(*manager->Storage(), *manager->Storage()->FindBundleInfo("ui_common"));
  auto atOnce = service->WatchProgress();
  atOnce->OnStart([&] { calls.emplace_back("start"); })
      .OnProgress([&](int32_t loaded, int32_t total) {
        calls.push_back(std::to_string(loaded) + "/" + std::to_string(total));
      })
      .OnOk([&] { calls.emplace_back("ok"); })
      .OnComplete([&] { calls.emplace_back("complete"); });
  atOnce->Load("ui_common", DownloadPriority::High);
  EXPECT_EQ(calls, (std::vector<std::string>{"start", "1/1", "ok", "complete"}));
  calls.clear();
  auto none = service->WatchProgress();
  none->OnError([&](const bundles::LoadingFailedError& e) { calls.push_back(e.ToString()); })
      .OnOk([&] { calls.emplace_back("ok"); })
      .OnComplete([&] { calls.emplace_back("complete"); });
  none->Load("nowhere", DownloadPriority::High);
  EXPECT_EQ(calls, (std::vector<std::string>{"[nowhere] (): The bundle is not in the manifest",
                                             "complete"}));
  EXPECT_TRUE(none->IsFailed());
  // The failure was reported in full inside the call; these frames show that no callback comes a
  // second time.
  RunFrames(2);
  EXPECT_EQ(calls.size(), 2U);
}

TEST_F(BundleServiceTest, AssetLoadsStartAtOnceAndTheSyncLoadNeedsTheBundleInMemory) {
  ApplyManifest();
  // A url the manifest does not list gives a null operation. One that is listed but not in memory
  // makes the synchronous load throw instead of waiting.
  EXPECT_EQ(service->LoadAsset<platform::engine::Sprite>("ui/missing.png"), nullptr);
  EXPECT_FALSE(service->IsBundleReadyToLoadSync("ui/missing.png"));
  EXPECT_FALSE(service->IsBundleReadyToLoadSync("ui/icon.png"));
  EXPECT_THROW(service->LoadAssetSync<platform::engine::Sprite>("ui/icon.png"),
               base::InvalidOperationException);

  // The bundle with a sprite at the url, in memory.
  const auto info = manager->Storage()->FindBundleInfo("ui_icons");
  std::string error;
  // The asset's path in the file is the url with the bundle's folder in front: "ui/icon.png"
  // becomes "assets/bundles/ui_icons/ui/icon.png". The image is a single pixel of four bytes.
  auto contents = platform::engine::AssetBundleFile::Read(
      bundles::test::BundleFileFor(
          "ui_icons", "1.89.0", 7,
          {{"assets/bundles/ui_icons/ui/icon.png", platform::engine::BundleAssetType::Sprite,
            platform::engine::AssetBundleFile::ImagePayload(1, 1, std::vector<uint8_t>(4, 9))}}),
      &error);
  ASSERT_TRUE(contents) << error;
  manager->Storage()->RegisterLoadedBundle(
      *info, platform::engine::AssetBundle::LoadFromContents(*contents));
  // ui_icons depends on ui_common, so the dependency goes into memory as well before readiness is
  // asked.
  bundles::test::PutInMemory(*manager->Storage(), *manager->Storage()->FindBundleInfo("ui_common"));
  EXPECT_TRUE(service->IsBundleReadyToLoadSync("ui/icon.png"));
  const auto started = service->LoadAsset<platform::engine::Sprite>("ui/icon.png");
  // The result is there without a frame having run, because the bundle was already in memory.
  ASSERT_TRUE(started->Result.has_value());
  EXPECT_NE(service->LoadAssetSync<platform::engine::Sprite>("ui/icon.png"), nullptr);
}

TEST_F(BundleServiceTest, TheSelectorGivesTheManagerOfItsObjectAddingOneOnce) {
  auto selector = app->AddComponent<BundleManagerSelector>();
  EXPECT_EQ(selector->GetAssetBundleManager(), manager);
  // This object has no manager, so the first call adds one and the second returns the same one. On
  // app the selector found the fixture's manager and added nothing.
  auto other = host->CreateObject("Other")->AddComponent<BundleManagerSelector>();
  const auto added = other->GetAssetBundleManager();
  ASSERT_NE(added, nullptr);
  EXPECT_NE(added, manager);
  EXPECT_EQ(other->GetAssetBundleManager(), added);
  EXPECT_EQ(TextureCompressionExtension::GetTextureCompression(),
            bundles::TextureCompressionType::ETC2);
}

}  // namespace
}  // namespace game
