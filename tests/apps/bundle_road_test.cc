// The bundle road of the assembled application: the loading screen's steps (authenticate, the
// manifest, sign in, the required bundles, the warm-up) against the stand-in of the servers and a
// CDN on loopback that records every request, over real libcurl and the engine's bundle cache.
// Two hosts in turn over one data folder show the first and a later start. After the warm-up the
// road may take the loading screen's sound package step, the packages the sign-in offers coming
// from the same CDN. Frames run until a condition holds, waiting only on the engine's and the
// executor's queues between them.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/exceptions.h"
#include "bundles/asset_bundle_manager.h"
#include "bundles/bundle_info.h"
#include "bundles/bundle_manifest_storage.h"
#include "bundles/bundle_url_builder.h"
#include "core/app/services.h"
#include "game/models/common/bundles/bundle_service.h"
#include "game/models/network/signature_seed_provider.h"
#include "game/views/common/bundles/bundle_service.h"
#include "game/views/common/configs.h"
#include "json/json_main.h"
#include "json/value.h"
#include "platform/engine/asset_bundle_file.h"
#include "platform/engine/audio_engine.h"
#include "platform/engine/bundle_cache.h"
#include "platform/engine/console.h"
#include "platform/engine/data_asset.h"
#include "platform/engine/main_thread_queue.h"
#include "support/app_assembly.h"
#include "support/bundle_fixture.h"
#include "support/bundle_road_driver.h"
#include "support/log_capture.h"
#include "support/loopback_auth_server.h"
#include "support/loopback_game_server.h"
#include "support/loopback_server.h"
#include "support/temp_folder.h"

namespace game {
namespace {

using bundles::DownloadPriority;
using bundles::test::MakeBundleEntry;
using bundles::test::MakeManifest;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

constexpr const char* kRoadIdentity = "identity;q=1.0, *;q=0.0";
constexpr const char* kRoadSound = "ambient";

std::string RoadSoundFile(const std::string& version) {
  return std::string(kRoadSound) + "_" + version + ".pck";
}
std::string RoadSoundPath(const std::string& version) {
  return "/sounds/" + std::string(kRoadSound) + "/Linux/" + RoadSoundFile(version);
}

// The CDN's manifest: three required bundles (a shared dependency of lowest priority among
// them, a High one and a Regular one before it in the table), one optional, one local.
bundles::BundleManifest RoadManifest(int32_t iconsVersion = 7, bool withExtras = true) {
  std::vector<bundles::BundleEntry> entries{
      MakeBundleEntry("ui_icons", {{"1.89.0", iconsVersion, {"ui/icon.txt"}, {"ui_common"}}}, true,
                      false, DownloadPriority::Regular, 0),
      MakeBundleEntry("ui_hud", {{"1.89.0", 2, {"ui/hud.txt"}, {"ui_common"}}}, true, false,
                      DownloadPriority::High, 0),
      MakeBundleEntry("ui_common", {{"1.89.0", 3, {"ui/atlas.txt"}}}, true, false,
                      DownloadPriority::Low, 0),
      MakeBundleEntry("intro", {{"1.89.0", 1, {"intro/logo.txt"}}}, false, true,
                      DownloadPriority::Regular, 0),
  };
  if (withExtras) {
    entries.insert(entries.begin() + 3, MakeBundleEntry("extras", {{"1.89.0", 1, {"extras/a.txt"}}},
                                                        false, false, DownloadPriority::Low, 0));
  }
  return MakeManifest(std::move(entries));
}

std::string RoadCdnPath(const std::string& name, int32_t bundleVersion) {
  return "/cdn/" + name + "/1.89.0/" + std::to_string(bundleVersion) + "/Linux-ETC2/" + name +
         "_1.89.0.bundle";
}

std::vector<std::string> RoadFilesUnder(const std::filesystem::path& folder) {
  std::vector<std::string> files;
  for (const auto& item : std::filesystem::recursive_directory_iterator(folder)) {
    if (item.is_regular_file()) {
      files.push_back(std::filesystem::relative(item.path(), folder).generic_string());
    }
  }
  std::sort(files.begin(), files.end());
  return files;
}

// The first member named `key` anywhere in the tree, depth first; none when there is none.
const json::Value* RoadFindMember(const json::Value& value, const std::string& key) {
  if (value.GetKind() == json::Value::Kind::Object) {
    for (const auto& [name, member] : value.AsObject()) {
      if (name == key) return &member;
      if (const json::Value* found = RoadFindMember(member, key)) return found;
    }
  } else if (value.GetKind() == json::Value::Kind::Array) {
    for (const auto& item : value.AsArray()) {
      if (const json::Value* found = RoadFindMember(item, key)) return found;
    }
  }
  return nullptr;
}

std::string RoadFileText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class BundleRoadTest : public ::testing::Test {
 protected:
  // NOLINTBEGIN(concurrency-mt-unsafe): HOME changes while only the test thread runs.
  BundleRoadTest() {
    if (const char* home = std::getenv("HOME")) _home = home;
    ::setenv("HOME", homeFolder.Path().c_str(), 1);
    auth.SetSegmentAddress(game.SegmentAddress());
    // The user thread's own requests, which a slow run sends before the host quits: a fault of a
    // method without a handler carries no agreement token, and the client would forget the one
    // it accepted, so that the later host is asked again.
    for (const char* method : {"AutoRefresh", "ConfirmActivity", "DailyUpdates.Process"}) {
      game.Route(method);
    }
    cdn.ServeFiles("/cdn", cdnFolder.Path());
    cdn.ServeFiles("/sounds", cdnFolder / "sounds");
    MoveCdnTo(cdn.BaseUrl() + "/cdn");
    Publish(RoadManifest(), "hash-1");
  }

  ~BundleRoadTest() override {
    if (_home) {
      ::setenv("HOME", _home->c_str(), 1);
    } else {
      ::unsetenv("HOME");
    }
  }
  // NOLINTEND(concurrency-mt-unsafe)

  void TearDown() override {
    host.reset();
    EXPECT_TRUE(std::filesystem::is_empty(homeFolder.Path())) << "written under HOME";
  }

  // The manifest the stand-in offers from now on, each remote entry's size its file's, with
  // those files on the CDN (the local bundle is not published).
  // `large` names a bundle whose file gets a text asset of 4 MiB more.
  void Publish(bundles::BundleManifest manifest, std::string hash, const std::string& large = {}) {
    const bundles::BundleUrlBuilderWrapper at(cdnFolder.Path().string(),
                                              bundles::TextureCompressionType::ETC2);
    for (auto& [key, entry] : manifest.BundlesByName) {
      if (entry.IsLocal) continue;
      const auto info = InfoOf(entry);
      const std::filesystem::path path = at.Build(*info);
      std::filesystem::create_directories(path.parent_path());
      const auto bytes =
          entry.Name == large ? LargeBundleFile(*info) : bundles::test::BundleFileFor(*info);
      std::ofstream(path, std::ios::binary)
          .write(reinterpret_cast<const char*>(bytes.data()),
                 static_cast<std::streamsize>(bytes.size()));
      entry.Size = static_cast<int64_t>(bytes.size());
    }
    _manifest = std::move(manifest);
    _manifestText = json::ToJsonStr(_manifest);
    _manifestHash = std::move(hash);
    OfferManifest();
  }

  // The authentication offers the manifest and the CDN address as they are now. The offer holds
  // copies: the servers' threads never read the fixture's strings, which the test body changes
  // and which go before the servers at the end.
  void OfferManifest() {
    auth.SetManifestOffer([cdnUrl = _cdnUrl, text = _manifestText,
                           hash = _manifestHash](const std::optional<std::string>& knownHash) {
      EngineManifestDtoV2 manifest;
      manifest.CdnUrl = cdnUrl;
      manifest.ManifestHash = hash;
      if (knownHash != hash) manifest.ManifestSerialized = text;
      return std::optional(std::move(manifest));
    });
  }

  static std::vector<uint8_t> LargeBundleFile(const bundles::BundleInfo& info) {
    std::vector<platform::engine::BundleFileAsset> assets;
    for (const auto& asset : info.ClientVersionInfo().Assets) {
      const std::string url = info.ClientVersionInfo().BundlePath + "/" + asset;
      assets.push_back({url, platform::engine::BundleAssetType::Text,
                        std::vector<uint8_t>(url.begin(), url.end())});
    }
    assets.push_back({info.ClientVersionInfo().BundlePath + "/padding.txt",
                      platform::engine::BundleAssetType::Text,
                      std::vector<uint8_t>(std::size_t{4} << 20, 'x')});
    return bundles::test::BundleFileFor(
        info.Name(), info.ClientVersion().ToString(),
        static_cast<uint32_t>(info.ClientVersionInfo().BundleVersion), assets);
  }

  // A file of the sound package on the CDN, at its address path.
  void PublishSound(const std::string& version, const std::string& bytes) {
    const auto path =
        cdnFolder / ("sounds/" + std::string(kRoadSound) + "/Linux") / RoadSoundFile(version);
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
  }
  // The sign-ins answered from now on offer the sound package in these versions, from the CDN.
  void OfferSound(const std::vector<std::string>& versions) {
    std::string list;
    for (const auto& version : versions) list += (list.empty() ? "\"" : ",\"") + version + "\"";
    game.OfferSoundPackages(R"({"u":")" + cdn.BaseUrl() + R"(/sounds","p":[{"n":")" +
                            std::string(kRoadSound) + R"(","v":[)" + list + "]}]}");
  }
  std::vector<std::string> SoundRequests() const {
    std::vector<std::string> paths;
    for (const auto& request : cdn.Requests()) {
      if (request.path.starts_with("/sounds/")) paths.push_back(request.path);
    }
    return paths;
  }
  // The package files the running host's middleware holds.
  std::vector<std::string> MiddlewarePackages() {
    std::vector<std::string> files;
    for (const auto& [id, file] : host->Host().Audio().LoadedPackages()) files.push_back(file);
    return files;
  }

  // The CDN address the stand-in's logins name from now on.
  void MoveCdnTo(std::string cdnUrl) {
    _cdnUrl = std::move(cdnUrl);
    OfferManifest();
  }

  // The build of `entry` this client chooses (its one build).
  static std::shared_ptr<const bundles::BundleInfo> InfoOf(const bundles::BundleEntry& entry) {
    const auto& [version, build] = *entry.InfoByClientVersion.begin();
    return std::make_shared<const bundles::BundleInfo>(
        build, entry.Name, entry.Tag, bundles::AppVersion::Parse(version), entry.IsRequired,
        entry.IsLocal, entry.DownloadPriority, entry.Size);
  }
  std::shared_ptr<const bundles::BundleInfo> InfoOf(const std::string& name) const {
    for (const auto& [key, entry] : _manifest.BundlesByName) {
      if (entry.Name == name) return InfoOf(entry);
    }
    return nullptr;
  }
  // The cache file of the offered manifest's build of `name`; none when it is not cached.
  std::optional<std::filesystem::path> CachePathOf(const std::string& name) const {
    const auto info = InfoOf(name);
    if (!platform::engine::BundleCache::IsVersionCached(name, info->GetHash128())) {
      return std::nullopt;
    }
    return platform::engine::BundleCache::PathOf(name, info->GetHash128());
  }
  // The sum of the required remote bundles' sizes.
  int64_t RequiredBytes() const {
    int64_t total = 0;
    for (const auto& [key, entry] : _manifest.BundlesByName) {
      if (entry.IsRequired && !entry.IsLocal) total += entry.Size;
    }
    return total;
  }
  std::string ManifestText() const { return _manifestText; }

  // The data folder's files that are in no place of theirs: the bundle cache holds exactly
  // `cached` ("name/file"), the stores their folders, the rest its named files; no temporary or
  // partial file stays.
  std::vector<std::string> MisplacedFiles(const std::vector<std::string>& cached) const {
    std::vector<std::string> misplaced;
    std::vector<std::string> inCache;
    for (const auto& file : RoadFilesUnder(data.Path())) {
      if (file.starts_with("BundleCache/")) {
        inCache.push_back(file.substr(12));
      } else if (!file.starts_with("settings/") && !file.starts_with("cloud/") &&
                 !file.starts_with("crash-reports/") &&
                 file != bundles::FileSystemBundleManifestStorage::kManifestFileName &&
                 file != bundles::FileSystemBundleManifestStorage::kHashFileName &&
                 file != "device-id" && !(file.starts_with("static") && file.ends_with(".dat"))) {
        misplaced.push_back(file);
      }
    }
    if (inCache != cached) {
      misplaced.push_back("BundleCache: " + testing::PrintToString(inCache));
    }
    return misplaced;
  }
  // The cache file of `name` as the cache names it.
  std::string CacheEntry(const std::string& name) const {
    return name + "/" + CachePathOf(name)->filename().string();
  }

  // A new host over the shared data folder, signed in to the stand-in as the headless client is.
  void StartHost() {
    host.reset();
    auto configs = platform::engine::CreateInstance<Configs>();
    configs->BuildConfig.AppId = core::AppId::Velmora;
    configs->BuildConfig.ClientType = core::ClientType::Mobile;
    configs->LoginServers.AuthUrls[0] = auth.Url();
    configs->LoginServers.CurrentIndex = 0;
    EngineBackend::Refs refs;
    refs.allowInsecureGameServers = true;
    refs.signatureSeeds = test_support::LoopbackGameServer::ClientSeedSettings();
    host = std::make_unique<test::AppAssembly>(nullptr, std::move(configs), std::move(refs), "1.89",
                                               std::filesystem::path(), data.Path());
    _console.emplace(platform::engine::Console::MessageLogged.SubscribeScoped(
        [this](platform::engine::ConsoleMessageType, const std::string& message) {
          console.push_back(message);
        }));
  }

  // Frames until `done`, waiting on the executor's and the engine's queues between them; false
  // when the bound of wall time passed first (the waits are for loopback I/O only).
  bool RunFramesUntil(const std::function<bool()>& done,
                      std::chrono::milliseconds bound = std::chrono::seconds(60)) {
    const auto deadline = std::chrono::steady_clock::now() + bound;
    while (!done()) {
      if (std::chrono::steady_clock::now() >= deadline) return false;
      host->RunFrame();
      if (done()) break;
      host->executor->RunUntil(done, std::chrono::milliseconds(1));
      platform::engine::MainThreadQueue::Shared().WaitForActions(std::chrono::milliseconds(1));
    }
    return true;
  }

  // Starts a host and takes the road to its end at `layerLimit`, with the sound package step when
  // `soundPackages`; `eachFrame` runs after every frame of the road.
  std::shared_ptr<test_support::BundleRoadDriver> TakeTheRoad(
      int32_t layerLimit = 1, const std::function<void()>& eachFrame = nullptr,
      bool soundPackages = false) {
    StartHost();
    auto road = std::make_shared<test_support::BundleRoadDriver>(layerLimit, soundPackages);
    EXPECT_TRUE(RunFramesUntil(
        [&] { return host->backend->App() && host->State() == core::AppUpdateState::Loop; }));
    road->Start();
    EXPECT_TRUE(RunFramesUntil([&] {
      if (eachFrame) eachFrame();
      return road->Done();
    }));
    EXPECT_TRUE(road->Loaded()) << testing::PrintToString(road->Steps()) << " "
                                << base::ExceptionMessage(road->Error());
    return road;
  }

  // The assembled application's bundle manager.
  std::shared_ptr<bundles::AssetBundleManager> Manager() const {
    return host->startScene.app->GetComponent<BundleManagerSelector>()->GetAssetBundleManager();
  }

  std::vector<std::string> CdnPaths() const {
    std::vector<std::string> paths;
    for (const auto& request : cdn.Requests()) paths.push_back(request.path);
    return paths;
  }

  std::vector<std::string> ConsoleWith(const std::string& text) const {
    std::vector<std::string> found;
    for (const auto& line : console) {
      if (line.find(text) != std::string::npos) found.push_back(line);
    }
    return found;
  }

  // The known manifest hash each authentication sent ("kh"), "(none)" when it sent none.
  std::vector<std::string> KnownHashesSent() const {
    std::vector<std::string> hashes;
    for (const auto& request : auth.Requests("AuthenticateIncludeBundlesManifest")) {
      const json::Value value = json::Parse(request.body);
      const json::Value* found = RoadFindMember(value, "kh");
      hashes.push_back(found && found->GetKind() == json::Value::Kind::Text ? found->AsText()
                                                                            : "(none)");
    }
    return hashes;
  }

  test_support::TempFolder homeFolder;
  test_support::TempFolder data;
  test_support::TempFolder cdnFolder;
  test_support::LogCapture logs;
  test_support::LoopbackAuthServer auth;
  test_support::LoopbackGameServer game{auth.World()};
  test_support::LoopbackServer cdn{{}};
  std::vector<std::string> console;
  std::unique_ptr<test::AppAssembly> host;

 private:
  std::optional<std::string> _home;
  // What the authentication offers; Publish and MoveCdnTo change them and offer them anew.
  bundles::BundleManifest _manifest;
  std::string _manifestText;
  std::string _manifestHash;
  std::string _cdnUrl;
  std::optional<base::EventSubscription<platform::engine::ConsoleMessageType, const std::string&>>
      _console;
};

TEST_F(BundleRoadTest, AFirstStartDownloadsEachRequiredBundleOnceAndALaterHostOnlyItsCache) {
  const auto first = TakeTheRoad();
  EXPECT_EQ(first->KnownHash(), std::nullopt);
  EXPECT_THAT(first->Steps(), ElementsAre("Authenticate", "Manifest from the reply", "SignIn",
                                          "UserAgreement.Accept", "SignIn", "LoadRequired",
                                          "LoadRequired ok", "Warmup", "Warmup ok"));
  // At one download at a time: the shared dependency first, then the storage's order (High
  // before Regular, whatever the table's order); the optional and the local bundle are not asked.
  EXPECT_THAT(CdnPaths(), ElementsAre(RoadCdnPath("ui_common", 3), RoadCdnPath("ui_hud", 2),
                                      RoadCdnPath("ui_icons", 7)));
  EXPECT_EQ(cdn.PeakFileRequestsInFlight(), 1u);
  for (const auto& request : cdn.Requests()) {
    EXPECT_EQ(request.Header("Accept-Encoding"), kRoadIdentity) << request.path;
  }
  EXPECT_EQ(first->RequiredSize(), RequiredBytes());
  // The count handler: 0 first, then once per finished bundle.
  const auto required = first->Required();
  EXPECT_THAT(required.counts,
              ElementsAre(std::pair(0, 3), std::pair(1, 3), std::pair(2, 3), std::pair(3, 3)));
  EXPECT_EQ(required.starts, 1);
  EXPECT_EQ(required.oks, 1);
  EXPECT_EQ(required.completes, 1);
  for (size_t i = 1; i < required.progress.size(); ++i) {
    EXPECT_GT(std::fabs(required.progress[i].progress - required.progress[i - 1].progress), 1e-6f);
  }
  // Each body verified into the cache under its version's key, byte for byte the CDN's file.
  for (const auto& [name, version] :
       {std::pair("ui_common", 3), std::pair("ui_hud", 2), std::pair("ui_icons", 7)}) {
    const auto path = CachePathOf(name);
    ASSERT_TRUE(path) << name;
    EXPECT_EQ(RoadFileText(*path),
              RoadFileText(cdnFolder.Path().string() + RoadCdnPath(name, version).substr(4)))
        << name;
  }
  // Both manifest files as the stand-in sent them, the hash no older than the manifest (written
  // after it).
  const auto manifestFile =
      data / std::string(bundles::FileSystemBundleManifestStorage::kManifestFileName);
  const auto hashFile = data / std::string(bundles::FileSystemBundleManifestStorage::kHashFileName);
  EXPECT_EQ(RoadFileText(manifestFile), ManifestText());
  EXPECT_EQ(RoadFileText(hashFile), "hash-1");
  EXPECT_LE(std::filesystem::last_write_time(manifestFile),
            std::filesystem::last_write_time(hashFile));
  // The timing lines of each download, with their blanks (the stand-in's failover settings: the
  // first attempt's 180 s).
  EXPECT_THAT(
      ConsoleWith("[Bundle-L]"),
      ElementsAre("[Bundle-L]         'ui_common_1.89.0' ,   timeout:  180  s, bundle size: 0 KB.",
                  "[Bundle-L]         'ui_hud_1.89.0' ,   timeout:  180  s, bundle size: 0 KB.",
                  "[Bundle-L]         'ui_icons_1.89.0' ,   timeout:  180  s, bundle size: 0 KB."));
  const auto loaded = ConsoleWith("[Bundle-D]");
  ASSERT_EQ(loaded.size(), 3u);
  EXPECT_THAT(loaded[0],
              ::testing::StartsWith("[Bundle-D]         'ui_common_1.89.0' ,   loaded time "));
  EXPECT_THAT(loaded[2], ::testing::EndsWith(" ms."));
  // The warm-up found everything in memory: no request of its own.
  EXPECT_EQ(cdn.Requests().size(), 3u);
  const std::vector<std::string> cached{CacheEntry("ui_common"), CacheEntry("ui_hud"),
                                        CacheEntry("ui_icons")};
  EXPECT_THAT(MisplacedFiles(cached), ::testing::IsEmpty());

  // A new host over the same data folder.
  console.clear();
  logs.Clear();
  const auto next = TakeTheRoad();
  EXPECT_EQ(next->KnownHash(), "hash-1");
  EXPECT_THAT(KnownHashesSent(), ElementsAre("(none)", "hash-1"));
  EXPECT_THAT(next->Steps(), ElementsAre("Authenticate", "Stored manifest", "SignIn",
                                         "LoadRequired", "LoadRequired ok", "Warmup", "Warmup ok"));
  EXPECT_EQ(next->RequiredSize(), std::nullopt);
  EXPECT_EQ(cdn.Requests().size(), 3u);  // the CDN sees nothing of the second start
  // The cache loads end inside the warm-up's call: one count, at the end.
  EXPECT_THAT(next->Warmup().counts, ElementsAre(std::pair(3, 3)));
  EXPECT_EQ(next->Warmup().oks, 1);
  size_t cachedLines = 0;
  for (const auto& log : logs.Logs()) {
    if (log.Level == logging::LoggingLevel::Debug &&
        log.Message.starts_with("[Asset Bundles] Loaded") && log.Message.ends_with("(Cached).")) {
      ++cachedLines;
    }
  }
  EXPECT_EQ(cachedLines, 3u);
  EXPECT_THAT(MisplacedFiles(cached), ::testing::IsEmpty());
}

// The stored manifest goes with the address of the reply: a bundle missing from the cache comes
// from the CDN the later login names, and it alone counts in the required size.
TEST_F(BundleRoadTest, TheStoredManifestLoadsFromTheCdnOfTheLaterReply) {
  TakeTheRoad();
  ASSERT_TRUE(CachePathOf("ui_hud"));
  std::filesystem::remove(*CachePathOf("ui_hud"));
  test_support::LoopbackServer moved{{}};
  moved.ServeFiles("/cdn", cdnFolder.Path());
  MoveCdnTo(moved.BaseUrl() + "/cdn");

  const auto next = TakeTheRoad();
  EXPECT_THAT(next->Steps(), ::testing::Contains("Stored manifest"));
  EXPECT_EQ(next->RequiredSize(), InfoOf("ui_hud")->Size());
  std::vector<std::string> movedPaths;
  for (const auto& request : moved.Requests()) {
    movedPaths.push_back(request.path);
    EXPECT_EQ(request.Header("Accept-Encoding"), kRoadIdentity);
  }
  EXPECT_THAT(movedPaths, ElementsAre(RoadCdnPath("ui_hud", 2)));
  EXPECT_EQ(cdn.Requests().size(), 3u);
  EXPECT_TRUE(CachePathOf("ui_hud"));
  host.reset();  // before the moved CDN goes
}

TEST_F(BundleRoadTest, AChangedManifestReplacesTheRaisedBundleAndRemovesTheDroppedOne) {
  TakeTheRoad();
  // A view loads the optional bundle later on: it is cached too.
  auto extras = core::PullRequired<IBundleService>()->WatchProgress();
  bool extrasDone = false;
  extras->OnComplete([&] { extrasDone = true; });
  extras->Load("extras", DownloadPriority::Low);
  ASSERT_TRUE(RunFramesUntil([&] { return extrasDone; }));
  ASSERT_FALSE(extras->IsFailed());
  const auto oldIcons = CachePathOf("ui_icons");
  ASSERT_TRUE(oldIcons);
  ASSERT_TRUE(CachePathOf("extras"));
  const auto extrasFolder = CachePathOf("extras")->parent_path();
  const size_t before = cdn.Requests().size();

  // ui_icons is raised to bundle version 8, extras is dropped.
  Publish(RoadManifest(8, false), "hash-2");
  console.clear();
  const auto next = TakeTheRoad();
  EXPECT_EQ(next->KnownHash(), "hash-1");
  EXPECT_THAT(next->Steps(), ::testing::Contains("Manifest from the reply"));
  EXPECT_THAT(console, ::testing::Contains(
                           "[Asset Bundles] extras is obsolete, it will be removed from device."));
  EXPECT_FALSE(std::filesystem::exists(extrasFolder));
  EXPECT_FALSE(std::filesystem::exists(*oldIcons));
  EXPECT_TRUE(CachePathOf("ui_icons"));
  EXPECT_TRUE(CachePathOf("ui_common"));
  const auto paths = CdnPaths();
  EXPECT_THAT(
      std::vector<std::string>(paths.begin() + static_cast<std::ptrdiff_t>(before), paths.end()),
      ElementsAre(RoadCdnPath("ui_icons", 8)));
  EXPECT_EQ(
      RoadFileText(data / std::string(bundles::FileSystemBundleManifestStorage::kHashFileName)),
      "hash-2");
  EXPECT_THAT(
      MisplacedFiles({CacheEntry("ui_common"), CacheEntry("ui_hud"), CacheEntry("ui_icons")}),
      ::testing::IsEmpty());
}

// A cache file damaged on disk between two starts still counts as cached for the required size,
// but its verified load at the warm-up finds the damage: the file goes with the console error and
// the same request downloads the build afresh, byte for byte the CDN's, and the road ends ok.
TEST_F(BundleRoadTest, ACacheFileDamagedOnDiskIsRemovedAndDownloadedAgainAtTheNextStart) {
  TakeTheRoad();
  const auto damaged = CachePathOf("ui_hud");
  ASSERT_TRUE(damaged);
  const std::string good = RoadFileText(*damaged);
  {
    std::fstream file(*damaged, std::ios::binary | std::ios::in | std::ios::out);
    file.seekp(static_cast<std::streamoff>(good.size() / 2));
    file.put(static_cast<char>(good[good.size() / 2] ^ 0x20));
  }
  ASSERT_NE(RoadFileText(*damaged), good);
  const size_t before = cdn.Requests().size();
  console.clear();

  const auto next = TakeTheRoad();
  EXPECT_THAT(next->Steps(), ElementsAre("Authenticate", "Stored manifest", "SignIn",
                                         "LoadRequired", "LoadRequired ok", "Warmup", "Warmup ok"));
  EXPECT_EQ(next->RequiredSize(), std::nullopt);  // the size test trusts the cache's index
  EXPECT_THAT(ConsoleWith("is damaged"), ElementsAre("Bundle ui_hud is damaged"));
  const auto paths = CdnPaths();
  EXPECT_THAT(
      std::vector<std::string>(paths.begin() + static_cast<std::ptrdiff_t>(before), paths.end()),
      ElementsAre(RoadCdnPath("ui_hud", 2)));
  ASSERT_TRUE(CachePathOf("ui_hud"));
  EXPECT_EQ(RoadFileText(*CachePathOf("ui_hud")), good);
  EXPECT_TRUE(Manager()->Storage()->HasInMemory(*Manager()->Storage()->FindBundleInfo("ui_hud")));
  EXPECT_THAT(
      MisplacedFiles({CacheEntry("ui_common"), CacheEntry("ui_hud"), CacheEntry("ui_icons")}),
      ::testing::IsEmpty());
}

// A body without Content-Length: its request keeps the total bytes 0 while its loaded bytes grow
// to the file's length; the watcher reports it once at the progress of an unknown length. The CDN
// holds the body after its first bytes until the road has run a few frames over them, so the
// partial state is seen whatever the speed of the run.
TEST_F(BundleRoadTest, ABodyWithoutItsLengthKeepsNoTotalWhileItsBytesGrow) {
  constexpr int64_t kHeldAt = 64 * 1024;
  constexpr int kFramesHeld = 3;
  Publish(RoadManifest(), "hash-1", "ui_hud");
  const int64_t length = InfoOf("ui_hud")->Size();
  ASSERT_GT(length, kHeldAt);
  test_support::Behaviour noLength;
  noLength.noContentLength = true;
  noLength.holdAfter = static_cast<std::size_t>(kHeldAt);
  cdn.ScriptFile(RoadCdnPath("ui_hud", 2), noLength);
  std::vector<std::pair<int64_t, int64_t>> seen;  // {downloaded, total} while in the network layer
  int framesAtTheHold = 0;
  const auto road = TakeTheRoad(1, [&] {
    for (const auto& active : Manager()->RequestProcessor()->NetworkLayer().Active()) {
      if (active.Request->BundleInfo()->Name() == "ui_hud") {
        seen.emplace_back(active.Request->DownloadedBytes, active.Request->TotalBytes);
      }
    }
    if (framesAtTheHold < kFramesHeld && !seen.empty() && seen.back().first >= kHeldAt &&
        ++framesAtTheHold == kFramesHeld) {
      // The server may still be on its way into the hold after writing the first bytes.
      EXPECT_TRUE(cdn.WaitForHeld(1));
      cdn.Release();
    }
  });
  EXPECT_EQ(framesAtTheHold, kFramesHeld) << "the held body was not seen";
  ASSERT_FALSE(seen.empty());
  for (size_t i = 0; i < seen.size(); ++i) {
    if (i > 0) {
      EXPECT_GE(seen[i].first, seen[i - 1].first);
    }
    if (seen[i].first < length) {
      EXPECT_EQ(seen[i].second, 0) << seen[i].first;
    }
  }
  EXPECT_THAT(seen, ::testing::Contains(::testing::Pair(::testing::Gt(0), 0)));
  // The watcher's report of it: bytes without a total, at the progress of an unknown length.
  bool reportedUnsized = false;
  for (const auto& report : road->Required().progress) {
    reportedUnsized |= report.total == 0 && report.loaded > 0 && report.progress < 1.0f;
  }
  EXPECT_TRUE(reportedUnsized);
  ASSERT_TRUE(CachePathOf("ui_hud"));
  EXPECT_EQ(static_cast<int64_t>(std::filesystem::file_size(*CachePathOf("ui_hud"))), length);
}

// The client is 1.89. A first start fetches the offered package once into the data folder, where
// the middleware finds it; a later host over that folder fetches nothing; a newer fitting
// version offered later is fetched in place of the old file.
TEST_F(BundleRoadTest, TheSoundPackageIsFetchedOnceAndAgainOnlyForANewerVersion) {
  PublishSound("1.88", "package 1.88");
  PublishSound("1.89", "package 1.89");
  OfferSound({"1.88"});
  const auto first = TakeTheRoad(1, nullptr, true);
  EXPECT_THAT(first->Steps(),
              ElementsAre("Authenticate", "Manifest from the reply", "SignIn",
                          "UserAgreement.Accept", "SignIn", "LoadRequired", "LoadRequired ok",
                          "Warmup", "Warmup ok", "SoundPackages", "SoundPackages ok"));
  EXPECT_THAT(SoundRequests(), ElementsAre(RoadSoundPath("1.88")));
  for (const auto& request : cdn.Requests()) {
    EXPECT_EQ(request.Header("Accept-Encoding"), kRoadIdentity) << request.path;
  }
  const auto sounds = first->SoundPackages();
  EXPECT_EQ(sounds.starts, 1);
  EXPECT_THAT(sounds.counts, ElementsAre(std::pair(0, 1)));
  EXPECT_THAT(sounds.errors, ::testing::IsEmpty());
  EXPECT_EQ(sounds.oks, 1);
  EXPECT_EQ(RoadFileText(data / RoadSoundFile("1.88")), "package 1.88");
  EXPECT_THAT(MiddlewarePackages(), ElementsAre(RoadSoundFile("1.88")));
  EXPECT_THAT(host->Host().Audio().LoadedBanks(), ElementsAre("Common"));
  const std::vector<std::string> cached{CacheEntry("ui_common"), CacheEntry("ui_hud"),
                                        CacheEntry("ui_icons")};
  EXPECT_THAT(MisplacedFiles(cached), ElementsAre(RoadSoundFile("1.88")));

  // The same offer: the file on disk is loaded, not fetched nor reported as a download.
  const auto next = TakeTheRoad(1, nullptr, true);
  EXPECT_EQ(next->Steps().back(), "SoundPackages ok");
  EXPECT_THAT(SoundRequests(), ElementsAre(RoadSoundPath("1.88")));
  EXPECT_THAT(next->SoundPackages().counts, ::testing::IsEmpty());
  EXPECT_EQ(next->SoundPackages().oks, 1);
  EXPECT_THAT(MiddlewarePackages(), ElementsAre(RoadSoundFile("1.88")));

  // 1.89 now exists too (1.95 is above the client and never taken): the old file goes.
  OfferSound({"1.88", "1.95", "1.89"});
  const auto newer = TakeTheRoad(1, nullptr, true);
  EXPECT_EQ(newer->Steps().back(), "SoundPackages ok");
  EXPECT_THAT(SoundRequests(), ElementsAre(RoadSoundPath("1.88"), RoadSoundPath("1.89")));
  EXPECT_THAT(newer->SoundPackages().counts, ElementsAre(std::pair(0, 1)));
  EXPECT_EQ(RoadFileText(data / RoadSoundFile("1.89")), "package 1.89");
  EXPECT_THAT(MiddlewarePackages(), ElementsAre(RoadSoundFile("1.89")));
  EXPECT_THAT(MisplacedFiles(cached), ElementsAre(RoadSoundFile("1.89")));
}

// A package the CDN answers with 404: one error naming it and the code, then the step's ok; no
// file or part stays, the middleware is asked for the file and does not find it, and the bundles
// are in. The next start asks again and, once the CDN has the file, loads it.
TEST_F(BundleRoadTest, ASoundPackageAnswered404EndsItsStepWithAnErrorAndIsAskedForAgain) {
  OfferSound({"1.89"});
  const auto first = TakeTheRoad(1, nullptr, true);
  EXPECT_TRUE(first->Loaded());
  EXPECT_THAT(first->Steps(), ::testing::IsSupersetOf({"Warmup ok", "SoundPackages ok"}));
  const auto sounds = first->SoundPackages();
  ASSERT_EQ(sounds.errors.size(), 1u);
  EXPECT_EQ(sounds.errors[0].Path, kRoadSound);
  EXPECT_EQ(sounds.errors[0].ResponseCode, 404);
  EXPECT_THAT(sounds.errorsAtOk, ElementsAre(1u));  // the ok comes after the error
  EXPECT_TRUE(logs.Contains(
      logging::LoggingLevel::Error,
      "Sound package download failed: Code: 404, Url: " + cdn.BaseUrl() + RoadSoundPath("1.89")));
  EXPECT_THAT(SoundRequests(), ElementsAre(RoadSoundPath("1.89")));
  const std::vector<std::string> cached{CacheEntry("ui_common"), CacheEntry("ui_hud"),
                                        CacheEntry("ui_icons")};
  EXPECT_THAT(MisplacedFiles(cached), ::testing::IsEmpty());
  EXPECT_THAT(MiddlewarePackages(), ::testing::IsEmpty());
  bool notFound = false;
  for (const auto& call : host->Host().Audio().Calls()) {
    notFound |= call.op == "LoadFilePackage" && call.name == RoadSoundFile("1.89") &&
                call.result == platform::engine::AudioResult::FileNotFound;
  }
  EXPECT_TRUE(notFound);

  PublishSound("1.89", "package 1.89");
  const auto next = TakeTheRoad(1, nullptr, true);
  EXPECT_THAT(next->SoundPackages().errors, ::testing::IsEmpty());
  EXPECT_THAT(SoundRequests(), ElementsAre(RoadSoundPath("1.89"), RoadSoundPath("1.89")));
  EXPECT_EQ(RoadFileText(data / RoadSoundFile("1.89")), "package 1.89");
  EXPECT_THAT(MiddlewarePackages(), ElementsAre(RoadSoundFile("1.89")));
}
}  // namespace
}  // namespace game
