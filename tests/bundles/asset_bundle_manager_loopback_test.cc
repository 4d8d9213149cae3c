// The manager with its own loader against a CDN on loopback: real HTTP, real files, the engine's
// bundle cache; frames advance until a condition holds, waiting only for the I/O.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "bundles/asset_bundle_manager.h"
#include "json/json_main.h"
#include "platform/engine/application.h"
#include "platform/engine/asset_bundle_file.h"
#include "platform/engine/bundle_cache.h"
#include "platform/engine/bundle_download_request.h"
#include "platform/engine/game_object.h"
#include "platform/engine/main_thread_queue.h"
#include "platform/engine/resources.h"
#include "platform/engine/text_asset.h"
#include "support/bundle_fixture.h"
#include "support/log_capture.h"
#include "support/loopback_server.h"
#include "support/temp_folder.h"

namespace bundles {
namespace {

using test::MakeBundleEntry;
using test::MakeManifest;

class AssetBundleManagerLoopbackTest : public test::BundleFixture {
 protected:
  AssetBundleManagerLoopbackTest() {
    platform::engine::Application::SetVersion("1.89.0");
    platform::engine::Resources::Add("AssetBundles/assetBundles",
                                     std::make_shared<platform::engine::TextAsset>(
                                         R"({"BundlesByName":{},"SoundPackageByName":{}})"));
    server.ServeFiles("/cdn", cdnFolder.Path());
  }

  static BundleManifest CdnManifest() {
    return MakeManifest({
        MakeBundleEntry("ui_icons", {{"1.89.0", 7, {"ui/icon.txt"}, {"ui_common"}}}, true, false,
                        DownloadPriority::Regular, 0),
        MakeBundleEntry("ui_common", {{"1.89.0", 3, {"ui/atlas.txt"}}}, true, false,
                        DownloadPriority::High, 0),
        MakeBundleEntry("extras", {{"1.89.0", 1, {"extras/a.txt"}}}, false, false,
                        DownloadPriority::Low, 0),
    });
  }

  // Writes the CDN's file of each named bundle of `manager`'s table.
  void Publish(AssetBundleManager& manager, const std::vector<std::string>& names) {
    const BundleUrlBuilderWrapper at(cdnFolder.Path().string(), TextureCompressionType::ETC2);
    for (const auto& name : names) {
      const auto info = manager.Storage()->FindBundleInfo(name);
      const std::filesystem::path path = at.Build(*info);
      std::filesystem::create_directories(path.parent_path());
      const auto bytes = test::BundleFileFor(*info);
      std::ofstream(path, std::ios::binary)
          .write(reinterpret_cast<const char*>(bytes.data()),
                 static_cast<std::streamsize>(bytes.size()));
    }
  }

  std::shared_ptr<AssetBundleManager> StartManager(const std::string& objectName) {
    auto manager = host->CreateObject(objectName)->AddComponent<AssetBundleManager>();
    manager->Initialize(TextureCompressionType::ETC2, std::nullopt);
    for (auto layer : {LoadingLayer::Cached, LoadingLayer::Memory, LoadingLayer::Network}) {
      manager->SetMaxInProcessingFor(layer, 1);
    }
    manager->SetFailoverSettings({std::vector<int32_t>{0}, std::vector<int32_t>{180, 300}, 0, 1});
    return manager;
  }

  std::string Cdn() const { return server.BaseUrl() + "/cdn"; }

  // Frames until `done`, waiting for the engine's completions between frames (bounded).
  void RunUntil(const std::function<bool()>& done) {
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!done()) {
      if (std::chrono::steady_clock::now() > limit) {
        ADD_FAILURE() << "the loads did not end";
        return;
      }
      platform::engine::MainThreadQueue::Shared().WaitForActions(std::chrono::milliseconds(20));
      RunFrame();
    }
  }

  std::vector<std::string> BundlePathsRequested() const {
    std::vector<std::string> paths;
    for (const auto& request : server.Requests()) paths.push_back(request.path);
    return paths;
  }

  test_support::TempFolder cdnFolder;
  test_support::LoopbackServer server{{}};
};

constexpr const char* kLoopbackCommonPath =
    "/cdn/ui_common/1.89.0/3/Linux-ETC2/ui_common_1.89.0.bundle";
constexpr const char* kLoopbackIconsPath =
    "/cdn/ui_icons/1.89.0/7/Linux-ETC2/ui_icons_1.89.0.bundle";

TEST_F(AssetBundleManagerLoopbackTest,
       AFirstStartDownloadsTheRequiredOnceAndALaterOneUsesTheCache) {
  auto first = StartManager("Bundles");
  first->ProcessRemoteManifest(Cdn(), CdnManifest(), "hash-1");
  Publish(*first, {"ui_common", "ui_icons", "extras"});
  const auto required = first->LoadRequiredBundles();
  EXPECT_EQ(required->TotalBundles, 2);
  RunUntil([&] { return required->IsDone(); });
  ASSERT_TRUE(required->Errors().empty()) << required->Errors()[0].ToString();
  // The dependency first, each once, at a limit of one download at a time.
  EXPECT_EQ(BundlePathsRequested(),
            (std::vector<std::string>{kLoopbackCommonPath, kLoopbackIconsPath}));
  EXPECT_EQ(server.PeakFileRequestsInFlight(), 1u);
  for (const char* name : {"ui_common", "ui_icons"}) {
    const auto info = first->Storage()->FindBundleInfo(name);
    EXPECT_TRUE(platform::engine::BundleCache::IsVersionCached(name, info->GetHash128())) << name;
    EXPECT_TRUE(first->Storage()->HasInMemory(*info)) << name;
  }
  EXPECT_TRUE(first->Warmup()->IsDone());  // everything required is in memory
  EXPECT_EQ(server.Requests().size(), 2u);

  // The next start over the same data folder: the stored manifest, the cache, no request.
  first->Unload(false);
  auto next = StartManager("Next");
  EXPECT_EQ(next->GetManifestHash(), "hash-1");
  next->ProcessCachedRemoteManifest(Cdn());
  EXPECT_EQ(next->GetRequiredBundlesSize(), std::nullopt);
  const auto warmup = next->Warmup();
  RunUntil([&] { return warmup->IsDone(); });
  EXPECT_TRUE(warmup->Errors().empty());
  EXPECT_TRUE(next->IsBundleLoaded("ui/icon.txt"));
  EXPECT_TRUE(next->IsBundleLoaded("ui/atlas.txt"));
  EXPECT_EQ(server.Requests().size(), 2u);
}

TEST_F(AssetBundleManagerLoopbackTest, AMissingFileFailsTwiceAndEndsTheLayersOtherRequests) {
  auto manager = StartManager("Bundles");
  manager->ProcessRemoteManifest(Cdn(), CdnManifest(), "hash-1");
  Publish(*manager, {"ui_icons", "extras"});  // ui_common is missing on the CDN
  std::vector<LoadingFailedError> failed;
  manager->AddBundleFailed([&](const LoadingFailedError& e) { failed.push_back(e); });
  // Each download's failure names its attempt, for the progress lines.
  std::vector<std::string> attempts;
  auto downloadEvents = platform::engine::BundleDownloadRequest::Events.SubscribeScoped(
      [&](const platform::engine::DownloadEvent& event) {
        if (event.kind == platform::engine::DownloadEventKind::Failed) {
          attempts.push_back(event.name + " " + std::to_string(event.attempt) + "/" +
                             std::to_string(event.attempts));
        }
      });
  const auto required = manager->LoadRequiredBundles();
  const auto optional = manager->LoadBundle("extras", DownloadPriority::Low);
  RunUntil([&] { return required->IsDone() && optional->IsDone(); });

  EXPECT_EQ(attempts, (std::vector<std::string>{"ui_common 1/2", "ui_common 2/2"}));
  EXPECT_EQ(server.FileRequestCount(kLoopbackCommonPath), 2u);
  EXPECT_EQ(server.FileRequestCount(kLoopbackIconsPath), 0u);
  ASSERT_EQ(failed.size(), 1u);
  EXPECT_EQ(failed[0].ResponseCode, 404);
  EXPECT_EQ(failed[0].Message, "HTTP/1.1 404 Not Found");
  const auto errors = required->Errors();
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_EQ(errors[0], failed[0]);
  EXPECT_EQ(errors[1], failed[0]);
  ASSERT_EQ(optional->Errors().size(), 1u);
  EXPECT_EQ(optional->Errors()[0], failed[0]);
  EXPECT_FALSE(platform::engine::BundleCache::IsVersionCached(
      "ui_common", manager->Storage()->FindBundleInfo("ui_common")->GetHash128()));

  // Published afterwards, the next request loads it.
  Publish(*manager, {"ui_common"});
  const auto again = manager->LoadBundle("ui_icons", DownloadPriority::High);
  RunUntil([&] { return again->IsDone(); });
  EXPECT_TRUE(again->Errors().empty());
  EXPECT_TRUE(manager->IsBundleLoaded("ui/icon.txt"));
}

TEST_F(AssetBundleManagerLoopbackTest, ALaterAttemptWaitsItsIntervalOfFrameTime) {
  auto manager = StartManager("Bundles");
  manager->SetFailoverSettings(
      {std::vector<int32_t>{0, 2000}, std::vector<int32_t>{180, 300}, 0, 1});
  manager->ProcessRemoteManifest(Cdn(), CdnManifest(), "hash-1");  // nothing published
  const auto operation = manager->LoadBundle("extras", DownloadPriority::Low);
  const auto& active = manager->RequestProcessor()->NetworkLayer().Active();
  RunUntil([&] { return !active.empty() && active[0].Request->Attempt == 1; });
  const double retryFrom = host->TimeSinceStart();
  const std::string path = "/cdn/extras/1.89.0/1/Linux-ETC2/extras_1.89.0.bundle";
  // No request may leave during the interval: frames with no I/O to wait for.
  while (host->TimeSinceStart() - retryFrom < 1.9) RunFrame(0.05f);
  EXPECT_EQ(server.FileRequestCount(path), 1u);
  RunUntil([&] { return server.FileRequestCount(path) == 2; });
  EXPECT_GE(host->TimeSinceStart() - retryFrom, 2.0 - 1e-3);
  EXPECT_LT(host->TimeSinceStart() - retryFrom, 2.5);
  RunUntil([&] { return operation->IsDone(); });
  ASSERT_EQ(operation->Errors().size(), 1u);
  EXPECT_EQ(operation->Errors()[0].ResponseCode, 404);
}

// One attempt of one second against a CDN that answers after three: the attempt ends with the
// client's timeout text and no code, it is the only request, and nothing is left in the cache.
TEST_F(AssetBundleManagerLoopbackTest, AOneSecondTimeoutEndsTheOnlyAttemptAndLeavesNoFile) {
  auto manager = StartManager("Bundles");
  manager->SetFailoverSettings({std::vector<int32_t>{0}, std::vector<int32_t>{1}, 0, 1});
  manager->ProcessRemoteManifest(Cdn(), CdnManifest(), "hash-1");
  Publish(*manager, {"extras"});
  const std::string path = "/cdn/extras/1.89.0/1/Linux-ETC2/extras_1.89.0.bundle";
  server.ScriptFile(path, {.delay = std::chrono::seconds(3)});
  std::vector<LoadingFailedError> failed;
  manager->AddBundleFailed([&](const LoadingFailedError& e) { failed.push_back(e); });
  const auto operation = manager->LoadBundle("extras", DownloadPriority::Low);
  RunUntil([&] { return operation->IsDone(); });

  EXPECT_EQ(server.FileRequestCount(path), 1u);
  ASSERT_EQ(failed.size(), 1u);
  EXPECT_EQ(failed[0].Message, "The operation has timed out.");
  EXPECT_EQ(failed[0].ResponseCode, 0);
  ASSERT_EQ(operation->Errors().size(), 1u);
  EXPECT_EQ(operation->Errors()[0], failed[0]);
  std::vector<std::string> cached;
  const auto cache = dataFolder / "BundleCache";
  if (std::filesystem::exists(cache)) {
    for (const auto& item : std::filesystem::recursive_directory_iterator(cache)) {
      if (item.is_regular_file()) cached.push_back(item.path().string());
    }
  }
  EXPECT_TRUE(cached.empty()) << cached[0];
}

// Two downloads at once: when one bundle fails for good, the layer's running download is
// aborted and ended with that error, its part kept with the bytes it had; the next load of it
// asks only for the rest. The failing bundle's second attempt waits 30 s of frame time, so the
// other one holds its first bytes before the failure whatever the speed of the run.
TEST_F(AssetBundleManagerLoopbackTest,
       AFailureForGoodAbortsTheLayersRunningDownloadAndKeepsItsPart) {
  constexpr std::size_t kHeldAt = 50;
  auto manager = StartManager("Bundles");
  manager->SetMaxInProcessingFor(LoadingLayer::Network, 2);
  manager->SetFailoverSettings(
      {std::vector<int32_t>{0, 30000}, std::vector<int32_t>{180, 300}, 0, 1});
  manager->ProcessRemoteManifest(Cdn(), CdnManifest(), "hash-1");
  Publish(*manager, {"ui_icons"});  // ui_common is missing on the CDN
  const auto icons = manager->Storage()->FindBundleInfo("ui_icons");
  const auto iconsFile = cdnFolder.Path().string() + std::string(kLoopbackIconsPath).substr(4);
  ASSERT_GT(std::filesystem::file_size(iconsFile), kHeldAt);
  server.ScriptFile(kLoopbackIconsPath, {.holdAfter = kHeldAt});
  std::vector<LoadingFailedError> failed;
  manager->AddBundleFailed([&](const LoadingFailedError& e) { failed.push_back(e); });
  int commonFailures = 0;
  auto downloadEvents = platform::engine::BundleDownloadRequest::Events.SubscribeScoped(
      [&](const platform::engine::DownloadEvent& event) {
        if (event.kind == platform::engine::DownloadEventKind::Failed && event.name == "ui_common")
          ++commonFailures;
      });

  const auto required = manager->LoadRequiredBundles();
  const auto& active = manager->RequestProcessor()->NetworkLayer().Active();
  const auto iconsBytes = [&]() -> int64_t {
    for (const auto& running : active) {
      if (running.Request->BundleInfo()->Name() == "ui_icons")
        return running.Request->DownloadedBytes;
    }
    return -1;
  };
  // The second attempt's interval counts from the first failure: wait for both it and the bytes.
  RunUntil([&] { return iconsBytes() == static_cast<int64_t>(kHeldAt) && commonFailures == 1; });
  EXPECT_EQ(server.FileRequestCount(kLoopbackCommonPath), 1u);
  for (int second = 0; second <= 30 && !required->IsDone(); ++second) RunFrame(1.0f);
  RunUntil([&] { return required->IsDone(); });

  EXPECT_EQ(server.FileRequestCount(kLoopbackCommonPath), 2u);
  ASSERT_EQ(failed.size(), 1u);
  EXPECT_EQ(failed[0].ResponseCode, 404);
  ASSERT_EQ(required->Errors().size(), 2u);
  EXPECT_EQ(required->Errors()[0], failed[0]);
  EXPECT_EQ(required->Errors()[1], failed[0]);
  EXPECT_FALSE(manager->Storage()->HasInMemory(*icons));
  const std::filesystem::path part =
      platform::engine::BundleCache::PathOf("ui_icons", icons->GetHash128())->string() + ".part";
  ASSERT_TRUE(std::filesystem::exists(part));
  EXPECT_EQ(std::filesystem::file_size(part), kHeldAt);
  server.Release();

  // Published now, the next load fetches ui_common whole and only the rest of ui_icons.
  Publish(*manager, {"ui_common"});
  const auto again = manager->LoadBundle("ui_icons", DownloadPriority::High);
  RunUntil([&] { return again->IsDone(); });
  ASSERT_TRUE(again->Errors().empty()) << again->Errors()[0].ToString();
  EXPECT_TRUE(manager->Storage()->HasInMemory(*icons));
  // The two downloads run at once, so ui_icons' request may arrive before or after ui_common's.
  const auto requests = server.Requests();
  const auto lastIcons = std::find_if(requests.rbegin(), requests.rend(), [](const auto& request) {
    return request.path == kLoopbackIconsPath;
  });
  ASSERT_NE(lastIcons, requests.rend());
  EXPECT_EQ(server.FileRequestCount(kLoopbackIconsPath), 2u);
  EXPECT_EQ(lastIcons->Header("Range"), "bytes=" + std::to_string(kHeldAt) + "-");
  std::ifstream cached(*platform::engine::BundleCache::PathOf("ui_icons", icons->GetHash128()),
                       std::ios::binary);
  std::ifstream served(iconsFile, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(cached), {}),
            std::string(std::istreambuf_iterator<char>(served), {}));
}

// A forged build (a well-formed file with its own trailer, but other contents) of one bundle,
// published at the CDN or put in the cache; the real file is `Real`.
class ForgedBundleTest : public AssetBundleManagerLoopbackTest {
 protected:
  static constexpr const char* kCommonPath = kLoopbackCommonPath;

  std::shared_ptr<AssetBundleManager> StartWith(BundleManifest manifest) {
    auto manager = StartManager("Bundles");
    manager->ProcessRemoteManifest(Cdn(), std::move(manifest), "hash-1");
    info = manager->Storage()->FindBundleInfo("ui_common");
    return manager;
  }
  // The manifest of ui_common alone, its build's digest `digest`.
  static BundleManifest CommonManifest(std::string digest, std::string asset = "ui/atlas.txt") {
    BundleManifest manifest = MakeManifest(
        {MakeBundleEntry("ui_common", {{"1.89.0", 3, {std::move(asset)}}}, true, false)});
    manifest.BundlesByName["ui_common"].InfoByClientVersion["1.89.0"].Digest = std::move(digest);
    return manifest;
  }
  static std::vector<uint8_t> FileOf(const std::vector<platform::engine::BundleFileAsset>& assets) {
    return test::BundleFileFor("ui_common", "1.89.0", 3, assets);
  }
  static std::string DigestOf(const std::vector<uint8_t>& file) {
    std::string error;
    return platform::engine::AssetBundleFile::Read(file, &error)->DigestHex();
  }
  void PublishFile(const std::vector<uint8_t>& bytes) { server.PutFile(kCommonPath, bytes); }
  std::filesystem::path CachePath() const {
    return *platform::engine::BundleCache::PathOf("ui_common", info->GetHash128());
  }
  std::filesystem::path AsidePath() const { return CachePath().string() + ".bad"; }
  static std::vector<uint8_t> BytesAt(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  const std::vector<uint8_t> real =
      FileOf({{"ui/atlas.txt", platform::engine::BundleAssetType::Text, {'r', 'e', 'a', 'l'}}});
  const std::vector<uint8_t> forged =
      FileOf({{"ui/atlas.txt", platform::engine::BundleAssetType::Text, {'f', 'a', 'k', 'e'}}});
  BundleInfoPtr info;
};

// A cached build that carries another digest than the manifest's is moved aside, named in a Warn
// line, and downloaded again by the same load, which then succeeds; a forged download is refused
// before it is cached, on every attempt.
TEST_F(ForgedBundleTest, ABuildOfAnotherDigestIsMovedAsideFromTheCacheAndRefusedFromTheCdn) {
  auto manager = StartWith(CommonManifest(DigestOf(real)));
  test::PutInBundleCache(*info, forged);
  PublishFile(real);
  test_support::LogCapture logs;
  const auto healed = manager->LoadBundle("ui_common", DownloadPriority::High);
  RunUntil([&] { return healed->IsDone(); });
  EXPECT_TRUE(healed->Errors().empty()) << healed->Errors()[0].ToString();
  EXPECT_TRUE(manager->IsBundleLoaded("ui/atlas.txt"));
  EXPECT_EQ(server.FileRequestCount(kCommonPath), 1u);
  EXPECT_EQ(BytesAt(CachePath()), real);
  EXPECT_EQ(BytesAt(AsidePath()), forged);
  EXPECT_TRUE(logs.Contains(logging::LoggingLevel::Warn,
                            "Cached bundle ui_common does not load (its digest is not the "
                            "manifest's): moved aside to " +
                                AsidePath().string() + ", downloading it again"));

  manager->Unload(false);
  std::filesystem::remove(CachePath());
  auto next = StartWith(CommonManifest(DigestOf(real)));
  PublishFile(forged);
  const auto refused = next->LoadBundle("ui_common", DownloadPriority::High);
  RunUntil([&] { return refused->IsDone(); });
  ASSERT_EQ(refused->Errors().size(), 1u);
  EXPECT_FALSE(next->IsBundleLoaded("ui/atlas.txt"));
  EXPECT_EQ(server.FileRequestCount(kCommonPath), 3u) << "both attempts refused";
  EXPECT_FALSE(std::filesystem::exists(CachePath()));
}

// Without a digest in the manifest, a cached build whose scene does not read is moved aside and
// downloaded again; a downloaded one that does not read fails its load and is kept out of the
// cache.
TEST_F(ForgedBundleTest, ABuildWhoseSceneDoesNotReadIsMovedAsideAndDownloadedAgain) {
  using platform::engine::BundleAssetType;
  const auto sceneFile = [](std::string_view text) {
    return FileOf({{"ui/user_sector.scene", BundleAssetType::Scene, {text.begin(), text.end()}}});
  };
  auto manager = StartWith(CommonManifest("", "ui/user_sector.scene"));
  test::PutInBundleCache(*info, sceneFile("not a scene"));
  PublishFile(sceneFile(R"({"roots":[]})"));
  test_support::LogCapture logs;
  const auto healed = manager->LoadBundle("ui_common", DownloadPriority::High);
  RunUntil([&] { return healed->IsDone(); });
  EXPECT_TRUE(healed->Errors().empty()) << healed->Errors()[0].ToString();
  EXPECT_EQ(server.FileRequestCount(kCommonPath), 1u);
  EXPECT_EQ(BytesAt(AsidePath()), sceneFile("not a scene"));
  EXPECT_TRUE(logs.Contains(logging::LoggingLevel::Warn, "Cached bundle ui_common does not load"));

  manager->Unload(false);
  std::filesystem::remove(CachePath());
  auto next = StartWith(CommonManifest("", "ui/user_sector.scene"));
  PublishFile(sceneFile("not a scene"));
  const auto failed = next->LoadBundle("ui_common", DownloadPriority::High);
  RunUntil([&] { return failed->IsDone(); });
  ASSERT_FALSE(failed->Errors().empty());
  EXPECT_THAT(failed->Errors()[0].Message, ::testing::HasSubstr("The bundle does not load"));
  EXPECT_FALSE(std::filesystem::exists(CachePath()));
}

}  // namespace
}  // namespace bundles
