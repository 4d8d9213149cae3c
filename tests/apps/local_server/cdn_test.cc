#include "apps/local_server/cdn.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "apps/local_server/http_server.h"
#include "apps/local_server/player_state.h"
#include "apps/local_server/world_store.h"
#include "base/file_writer.h"
#include "base/files.h"
#include "bundles/asset_bundle_manager.h"
#include "bundles/bundle_manifest.h"
#include "game/views/common/bundles/bundle_service.h"
#include "game/views/common/sound/sound_packages.h"
#include "json/json_main.h"
#include "platform/engine/application.h"
#include "platform/engine/asset_bundle.h"
#include "platform/engine/asset_bundle_file.h"
#include "platform/engine/bundle_cache.h"
#include "platform/engine/bundle_download_request.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/main_thread_queue.h"
#include "platform/engine/resources.h"
#include "platform/engine/scene_manager.h"
#include "platform/engine/text_asset.h"
#include "support/bundle_fixture.h"
#include "support/log_capture.h"
#include "support/queued_executor.h"
#include "support/temp_folder.h"

namespace local_server {
namespace {

// The request path, with its leading slash. Where a test needs the file on disk it uses
// kCdnIconsPath + 1 to skip that slash, because joining an absolute path to a folder with / would
// discard the folder.
constexpr const char* kCdnIconsPath = "/cdn/ui_icons/1.89.0/1/Linux-ETC2/ui_icons_1.89.0.bundle";

// Walks the manifest and finds for each bundle the file that a client would ask for, then compares
// size, name and number of assets with what the file really holds. The order of names matters too:
// the two UI bundles, then the scenes, then extras.
TEST(CdnTest, TheBundleSetLiesAtItsAddressPathsAndTheManifestDescribesIt) {
  test_support::TempFolder data;
  const Cdn cdn(data.Path());
  const auto manifest = json::FromJsonStr<bundles::BundleManifest>(cdn.ManifestText());
  ASSERT_TRUE(manifest);
  std::vector<std::string> names;
  for (const auto& [name, entry] : manifest->BundlesByName) {
    names.push_back(name);
    const auto& build = entry.InfoByClientVersion[std::string("1.89.0")];
    const auto file = data.Path() / "local-cdn" / "cdn" / name / "1.89.0" /
                      std::to_string(build.BundleVersion) / "Linux-ETC2" /
                      (name + "_1.89.0.bundle");
    ASSERT_TRUE(std::filesystem::exists(file)) << file;
    EXPECT_EQ(entry.Size, static_cast<int64_t>(std::filesystem::file_size(file)));
    std::string error;
    auto contents = platform::engine::AssetBundleFile::Read(base::ReadFile(file, 1 << 20), &error);
    ASSERT_TRUE(contents) << error;
    EXPECT_EQ(contents->Header.Name, name);
    EXPECT_EQ(contents->Entries.size(), build.Assets.size());
  }
  // Two UI bundles, at least one scene and extras. The iterator arithmetic below relies on this
  // minimum.
  ASSERT_GE(names.size(), 4u);
  EXPECT_EQ(names.front(), "ui_common");
  EXPECT_EQ(names[1], "ui_icons");
  EXPECT_EQ(names.back(), "extras");
  // Between them one scene bundle for each scene of the world, a new player's at least: not
  // required, holding its scene.
  const PlayerState fresh = NewPlayerState(1, 1798455600000);
  // A scene's template FileId is also the name of its bundle, so a fresh player's sector and PvE
  // scenes list the bundles that must exist.
  std::vector<std::string> playersScenes = {fresh.Scenes.Sector.Template.FileId};
  for (const auto& scene : fresh.Scenes.PveScenes) playersScenes.push_back(scene.Template.FileId);
  for (const auto& scene : playersScenes) {
    // The search covers only the scene bundles, without the first two names and the last. Its end,
    // names.end() - 1, therefore means not found, although it points at extras.
    EXPECT_NE(std::find(names.begin() + 2, names.end() - 1, scene), names.end() - 1) << scene;
  }
  for (auto name = names.begin() + 2; name != names.end() - 1; ++name) {
    const auto& entry = manifest->BundlesByName[*name];
    EXPECT_FALSE(entry.IsRequired) << *name;
    EXPECT_EQ(entry.InfoByClientVersion[std::string("1.89.0")].Assets,
              std::vector<std::string>{*name + ".scene"});
  }
  const auto& icons = manifest->BundlesByName[std::string("ui_icons")];
  EXPECT_TRUE(icons.IsRequired);
  EXPECT_EQ(icons.InfoByClientVersion[std::string("1.89.0")].Dependencies,
            std::vector<std::string>{"ui_common"});
  EXPECT_EQ(manifest->BundlesByName[std::string("ui_common")].DownloadPriority,
            bundles::DownloadPriority::High);
  EXPECT_FALSE(manifest->BundlesByName[std::string("extras")].IsRequired);
  EXPECT_EQ(cdn.ManifestHash().size(), 64u);

  // A second start keeps the folder; the same manifest and hash.
  const auto stamp =
      std::filesystem::last_write_time(data.Path() / "local-cdn" / (kCdnIconsPath + 1));
  const Cdn again(data.Path());
  EXPECT_EQ(again.ManifestHash(), cdn.ManifestHash());
  EXPECT_EQ(std::filesystem::last_write_time(data.Path() / "local-cdn" / (kCdnIconsPath + 1)),
            stamp);
}

// The queued executor runs nothing until RunUntilIdle, so the test can look at the folder while
// every write is still waiting.
TEST(CdnTest, ASetBuiltOnAWriterIsServedAtOnceAndMarkedWholeOnlyOnceEveryFileLanded) {
  const auto executor = std::make_shared<core::test::QueuedExecutor>();
  const auto writer = base::FileWriter::Create(executor);
  // The description file marks a complete set, so it may appear only after the bundles' own writes
  // have succeeded.
  const auto description = [](const test_support::TempFolder& data) {
    return data.Path() / "local-cdn" / "description";
  };
  test_support::TempFolder data;
  const Cdn cdn(data.Path(), writer);
  EXPECT_FALSE(std::filesystem::exists(data.Path() / "local-cdn" / (kCdnIconsPath + 1)));
  // Served and described from what is queued, as the set built at the call is.
  test_support::TempFolder reference;
  // The reference set is built without a writer, so its files are on disk when its constructor
  // returns and can be compared with the queued set.
  EXPECT_EQ(cdn.ManifestText(), Cdn(reference.Path()).ManifestText());
  const auto served = cdn.Serve("GET", kCdnIconsPath, std::nullopt, std::nullopt);
  EXPECT_EQ(served.status, 200);
  const auto bytes = base::ReadFile(reference.Path() / "local-cdn" / (kCdnIconsPath + 1), 1 << 20);
  EXPECT_EQ(served.body, std::string(bytes.begin(), bytes.end()));

  executor->RunUntilIdle();
  EXPECT_TRUE(std::filesystem::exists(description(data)));
  // The same bytes must be served before and after the files land, so a client cannot notice the
  // change from queue to disk.
  EXPECT_EQ(cdn.Serve("GET", kCdnIconsPath, std::nullopt, std::nullopt).body, served.body);

  // A build with a file that fails is not marked whole: the next start builds it again.
  test_support::TempFolder failing;
  const Cdn broken(failing.Path(), writer);
  // Taking the folder away while the writes are queued makes the icons' write fail, as the run
  // below then carries it out.
  std::filesystem::remove_all(failing.Path() / "local-cdn" / "cdn" / "ui_icons");
  executor->RunUntilIdle();
  EXPECT_FALSE(std::filesystem::exists(description(failing)));
  // With no description to vouch for the folder, this start builds the set again, and without a
  // writer it does so before returning.
  const Cdn rebuilt(failing.Path());
  EXPECT_TRUE(std::filesystem::exists(failing.Path() / "local-cdn" / (kCdnIconsPath + 1)));
  EXPECT_TRUE(std::filesystem::exists(description(failing)));
}

TEST(CdnTest, RangesValidatorsAndRefusedNames) {
  test_support::TempFolder data;
  const Cdn cdn(data.Path());
  const auto whole = cdn.Serve("GET", kCdnIconsPath, std::nullopt, std::nullopt);
  ASSERT_EQ(whole.status, 200);
  std::string etag;
  for (const auto& [name, value] : whole.headers) {
    // The headers are a plain list of pairs, so the tag has to be searched for by name.
    if (name == "ETag") etag = value;
  }
  ASSERT_FALSE(etag.empty());

  // The last argument is the tag the client holds for its partial copy. If it still matches, the
  // rest of the file is sent with 206, here from byte 100 on.
  const auto tail = cdn.Serve("GET", kCdnIconsPath, "bytes=100-", etag);
  EXPECT_EQ(tail.status, 206);
  EXPECT_EQ(tail.body, whole.body.substr(100));
  // Offsets count from zero, so a start equal to the size is the first one past the end: a file of
  // 10 bytes has no byte 10.
  const auto past = cdn.Serve("GET", kCdnIconsPath,
                              "bytes=" + std::to_string(whole.body.size()) + "-", std::nullopt);
  EXPECT_EQ(past.status, 416);
  // A tag that no longer matches cancels the range and brings the whole file. Joining the new tail
  // to an old beginning would give a broken bundle.
  const auto changed = cdn.Serve("GET", kCdnIconsPath, "bytes=100-", "\"old\"");
  EXPECT_EQ(changed.status, 200);
  EXPECT_EQ(changed.body, whole.body);

  const auto sound =
      cdn.Serve("GET", "/sounds/ambient/Linux/ambient_1.89.pck", std::nullopt, std::nullopt);
  EXPECT_EQ(sound.status, 200);
  EXPECT_EQ(sound.body.size(), 4096u);
  // Of the 4096 bytes, those from offset 4000 on remain, which is 96.
  EXPECT_EQ(cdn.Serve("GET", "/sounds/ambient/Linux/ambient_1.89.pck", "bytes=4000-", std::nullopt)
                .body.size(),
            96u);

  // Names with .. or an empty part, folders, a version that is not offered and a foreign root all
  // get the same 404. One of them would otherwise lead to a file beside the CDN's folder.
  for (const char* path :
       {"/sounds/../cdn/ui_icons", "/sounds/ambient/Linux/ambient_1.80.pck", "/sounds/",
        "/cdn/../local-server-world.json", "/cdn/ui_icons/..", "/cdn/ui_icons/1.89.0", "/cdn/",
        "/cdn//x", "/cdn/ui_icons/1.89.0/1/Linux-ETC2/", "/other"}) {
    EXPECT_EQ(cdn.Serve("GET", path, std::nullopt, std::nullopt).status, 404) << path;
  }
}

class CdnServingTest : public bundles::test::BundleFixture {
 protected:
  // The CDN is attached before the server starts, so the first request can already be served.
  CdnServingTest() {
    server.ServeCdn(std::make_shared<Cdn>(serverData.Path()));
    server.Start();
  }

  // Holds the server's files only. The client's downloads go to the fixture's data folder, which
  // lets tests list that folder without meeting the originals.
  test_support::TempFolder serverData;
  WorldStore world{NewWorld()};
  HttpServer server{world};
};

TEST_F(CdnServingTest, TheClientsDownloadResumesAgainstTheStandIn) {
  const std::string url = "http://127.0.0.1:" + std::to_string(server.Port()) + kCdnIconsPath;
  httplib::Client client("127.0.0.1", server.Port());
  client.set_read_timeout(5);  // real I/O: a bounded wait
  const auto head = client.Head(kCdnIconsPath);
  ASSERT_TRUE(head);
  EXPECT_EQ(head->status, 200);
  const auto full = client.Get(kCdnIconsPath);
  ASSERT_TRUE(full);
  const auto ranged = client.Get(kCdnIconsPath, {{"Range", "bytes=10-"}});
  ASSERT_TRUE(ranged);
  EXPECT_EQ(ranged->status, 206);
  EXPECT_EQ(ranged->body, full->body.substr(10));
  // HEAD has to announce the same length that GET then delivers.
  EXPECT_EQ(head->get_header_value("Content-Length"), std::to_string(full->body.size()));

  // The header that the finished file is expected to carry; it matches the name, version and build
  // in the path.
  platform::engine::BundleFileHeader expected;
  expected.Name = "ui_icons";
  expected.VersionKey = "1.89.0";
  expected.BundleVersion = 1;
  // One hash is used for both the cache path and the request. That is how the request finds the
  // partial file placed there by hand.
  const platform::engine::Hash128 hash(0, 0, 1, 1);
  // A part of the file, noted as the stand-in's, is resumed.
  const auto target = *platform::engine::BundleCache::PathOf("ui_icons", hash);
  std::filesystem::create_directories(target.parent_path());
  std::string etag = full->get_header_value("ETag");
  base::WriteFileReplacing(target.string() + ".part",
                           base::BytesOf(std::string_view(full->body).substr(0, 50)));
  // The note records the address, the tag and the full size, one per line. They tell the request
  // which file the 50 bytes came from.
  base::WriteFileReplacing(
      target.string() + ".part.note",
      base::BytesOf(url + "\n" + etag + "\n" + std::to_string(full->body.size()) + "\n"));
  platform::engine::BundleDownloadRequest request(url, "ui_icons", hash, expected);
  request.Send();
  // The loop needs a deadline since real network I/O may never finish. Each turn waits up to 100
  // ms for work posted to the main thread and then runs it; without Drain the request could not
  // complete here.
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!request.IsDone() && std::chrono::steady_clock::now() < limit) {
    platform::engine::MainThreadQueue::Shared().WaitForActions(std::chrono::milliseconds(100));
    platform::engine::MainThreadQueue::Shared().Drain();
  }
  ASSERT_TRUE(request.IsDone());
  EXPECT_EQ(request.Error(), "");
  // 206 together with 50 shows that the first 50 bytes were kept and only the rest was fetched. A
  // 200 would mean a fresh download.
  EXPECT_EQ(request.ResponseCode(), 206);
  EXPECT_EQ(request.ResumedFrom(), 50);
  EXPECT_TRUE(request.assetBundle());
}

// The client's bundle service over its real manager and loader, against the stand-in's CDN.
class CdnBundleServiceTest : public CdnServingTest {
 protected:
  CdnBundleServiceTest() {
    platform::engine::Application::SetVersion("1.89.0");
    // The built-in manifest is empty, so the bundles known to the tests come from the manifest set
    // below.
    platform::engine::Resources::Add("AssetBundles/assetBundles",
                                     std::make_shared<platform::engine::TextAsset>(
                                         R"({"BundlesByName":{},"SoundPackageByName":{}})"));
    manager->Initialize(bundles::TextureCompressionType::ETC2, std::nullopt);
    manager->SetFailoverSettings({std::vector<int32_t>{0}, std::vector<int32_t>{180, 300}, 0, 1});
    service->Initialize().Wait();
    // Opened on the folder that the server already filled, so its text and hash are those of the
    // files being served.
    const Cdn cdn(serverData.Path());
    service->SetManifest("http://127.0.0.1:" + std::to_string(server.Port()) + "/cdn",
                         cdn.ManifestText(), cdn.ManifestHash());
  }

  // Loads the bundle through a watched loading; the first error's text, or "ok".
  std::string Load(const std::string& name) {
    return Watched(*service, [&name](game::ILoggedBundlesLoading& loading) {
      loading.Load(name, bundles::DownloadPriority::High);
    });
  }

  // Starts a watched loading of `on` and runs frames until it ended: the first error's text, or
  // "ok".
  std::string Watched(game::BundleService& on,
                      const std::function<void(game::ILoggedBundlesLoading&)>& start) {
    // Both callbacks write here through a reference and the loop polls it. The loading is a local
    // too, so it stays alive while frames run. If neither callback comes within 60 seconds the
    // result is "no end", which no caller mistakes for success.
    std::optional<std::string> outcome;
    auto loading = on.WatchProgress();
    loading->OnOk([&] { outcome = "ok"; });
    loading->OnError([&](const bundles::LoadingFailedError& e) { outcome = e.ToString(); });
    start(*loading);
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!outcome && std::chrono::steady_clock::now() < limit) {
      platform::engine::MainThreadQueue::Shared().WaitForActions(std::chrono::milliseconds(20));
      RunFrame();
    }
    return outcome.value_or("no end");
  }

  // The member initializers run before the constructor's body and in this order: the service needs
  // the manager, and the body then initializes both.
  std::shared_ptr<bundles::AssetBundleManager> manager =
      host->CreateObject("App")->AddComponent<bundles::AssetBundleManager>();
  std::shared_ptr<game::BundleService> service = std::make_shared<game::BundleService>(manager);
};

TEST_F(CdnBundleServiceTest, TheHomeSectorsSceneBundleIsFetchedVerifiedAndHoldsItsScene) {
  const std::string sector = NewPlayerState(1, 1798455600000).Scenes.Sector.Template.FileId;
  // The manifest lists the asset by its path; the file holds it under the bundle's path.
  const std::string asset = sector + ".scene";
  const std::string sceneUrl = "assets/bundles/" + sector + "/" + asset;
  // Asked before the load as well, so that the same question afterwards proves this load brought
  // the bundle.
  EXPECT_FALSE(service->IsBundleDownloaded(asset));
  ASSERT_EQ(Load(sector), "ok");
  EXPECT_TRUE(service->IsBundleDownloaded(asset));
  std::shared_ptr<platform::engine::AssetBundle> loaded;
  // The service returns no bundle from a load, so the test picks it out of the engine's loaded
  // ones by the name in its header.
  for (const auto& bundle : platform::engine::AssetBundle::GetAllLoadedAssetBundles()) {
    if (bundle->Header().Name == sector) loaded = bundle;
  }
  ASSERT_TRUE(loaded);
  EXPECT_EQ(loaded->GetAllScenePaths(), std::vector<std::string>{sceneUrl});
  // The engine registers the description and loads the scene by its name.
  platform::engine::SceneManager scenes(*host);
  scenes.RegisterSceneDescription(sector, *loaded->LoadText(sceneUrl), sceneUrl);
  EXPECT_TRUE(scenes.HasScene(sector));
}

TEST_F(CdnBundleServiceTest, ASceneBundleAlteredOnTheCdnFailsItsCheckAndIsNotCached) {
  const std::string sector = NewPlayerState(1, 1798455600000).Scenes.Sector.Template.FileId;
  const auto file = serverData.Path() / "local-cdn" / "cdn" / sector / "1.89.0" / "1" /
                    "Linux-ETC2" / (sector + "_1.89.0.bundle");
  auto bytes = base::ReadFile(file, 1 << 20);
  // XOR with a value other than zero is sure to change the byte, and the length stays the same.
  // The download therefore completes normally and only a check of the contents can catch it.
  bytes[bytes.size() / 2] ^= 0x5A;
  base::WriteFileReplacing(file, bytes);
  // The whole file arrives (200) and the check refuses it.
  EXPECT_EQ(Load(sector).rfind("[assets/bundles/" + sector + "] (200)", 0), 0u);
  EXPECT_FALSE(service->IsBundleDownloaded(sector + ".scene"));
  // The service's answer alone is not enough. The cache is asked too, under the hash the manifest
  // gives, because a bad file stored there would be used on the next start.
  EXPECT_FALSE(platform::engine::BundleCache::IsVersionCached(
      sector, manager->Storage()->FindBundleInfo(sector)->GetHash128()));
}

TEST_F(CdnBundleServiceTest, ALaterStartTakesItsRequiredBundlesFromTheCacheWithoutTheCdn) {
  ASSERT_EQ(Watched(*service, [](game::ILoggedBundlesLoading& loading) { loading.LoadRequired(); }),
            "ok");
  // The state after the first start, compared at the end to show that the second start neither
  // added nor removed a file.
  const std::vector<std::string> firstFiles = FilesInDataFolder();
  for (const char* stored : {"bundle_manifest.json", "bundle_manifest_hash.dat"}) {
    EXPECT_NE(std::find(firstFiles.begin(), firstFiles.end(), stored), firstFiles.end()) << stored;
  }
  // Unloading first matters for the later list of loaded bundles, which covers the whole engine
  // and must show only what the second service loaded.
  service->Unload();
  server.Stop();  // any request from here on fails

  // A new manager and service over the same data folder, with the stored manifest.
  test_support::LogCapture logs;
  auto later = host->CreateObject("App again")->AddComponent<bundles::AssetBundleManager>();
  later->Initialize(bundles::TextureCompressionType::ETC2, std::nullopt);
  later->SetFailoverSettings({std::vector<int32_t>{0}, std::vector<int32_t>{180, 300}, 0, 1});
  auto laterService = std::make_shared<game::BundleService>(later);
  // The stored manifest has to be read before its hash is compared below. No SetManifest is called
  // on this service.
  laterService->Initialize().Wait();
  const Cdn cdn(serverData.Path());
  EXPECT_EQ(laterService->GetManifestHash(), cdn.ManifestHash());
  laterService->LoadCachedManifest("http://127.0.0.1:" + std::to_string(server.Port()) + "/cdn");
  // No size is reported for the required bundles, which the first service left in the cache.
  EXPECT_EQ(laterService->GetRequiredBundlesSize(), std::nullopt);
  ASSERT_EQ(Watched(*laterService, [](game::ILoggedBundlesLoading& loading) { loading.Warmup(); }),
            "ok");
  std::vector<std::string> loaded;
  for (const auto& bundle : platform::engine::AssetBundle::GetAllLoadedAssetBundles()) {
    loaded.push_back(bundle->Header().Name);
  }
  // Sorted so that the comparison does not depend on the order in which the bundles were loaded.
  std::sort(loaded.begin(), loaded.end());
  EXPECT_EQ(loaded, (std::vector<std::string>{"ui_common", "ui_icons"}));
  for (const char* name : {"ui_common", "ui_icons"}) {
    bool cached = false;
    for (const auto& entry : logs.Logs()) {
      // One and the same entry must name the bundle in quotes and end with the cache mark; two
      // separate entries would prove nothing about this bundle.
      cached =
          cached || (entry.Message.find(std::string("\"") + name + "\"") != std::string::npos &&
                     entry.Message.ends_with("(Cached)."));
    }
    EXPECT_TRUE(cached) << name;
  }
  EXPECT_EQ(FilesInDataFolder(), firstFiles);
}

// Adds nothing of its own; the test needs a component on which to start the loading routine.
class CdnSoundPackagesRunner final : public platform::engine::Component {};

TEST_F(CdnServingTest, TheSoundPackageLoadsFromTheStandIn) {
  game::SoundPackageSettings settings;
  settings.SoundPackageDownloadUrl =
      "http://127.0.0.1:" + std::to_string(server.Port()) + "/sounds";
  game::SoundPackageInfo info;
  info.Name = "ambient";
  // The CDN offers only 1.89 of these two, so the test passes only if that version is requested.
  info.Versions = std::vector<std::string>{"1.80", "1.89"};
  settings.SoundPackages = std::vector<game::SoundPackageInfo>{info};
  game::SoundPackages packages(host->Audio());
  packages.Initialize(settings, nullptr);
  auto runner = host->CreateObject("Sound")->AddComponent<CdnSoundPackagesRunner>();
  bool finished = false;
  runner->StartRoutine(packages.Load(nullptr, [&] { finished = true; }));
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!finished && std::chrono::steady_clock::now() < limit) {
    platform::engine::MainThreadQueue::Shared().WaitForActions(std::chrono::milliseconds(20));
    RunFrame();
  }
  ASSERT_TRUE(finished);
  // The id shows that the audio side accepted the package, not merely that the routine ended.
  EXPECT_TRUE(packages.Packages()[0].PackageId);
  EXPECT_EQ(FilesInDataFolder(), std::vector<std::string>{"ambient_1.89.pck"});
}

TEST_F(CdnServingTest, ALoginCarriesTheManifestUnlessTheDeviceKnowsItsHash) {
  httplib::Client client("127.0.0.1", server.Port());
  client.set_read_timeout(5);  // real I/O: a bounded wait
  const httplib::Headers headers{{"client-ver", "1023"},
                                 {"server-method", "AuthenticateIncludeBundlesManifest"}};
  // This login sends no known hash, so the reply carries the CDN's address under "u" and the
  // manifest itself under "m".
  const auto first = client.Post("/auth", headers, R"({"a":1,"c":"1023","s":{"u":{}},"o":{}})",
                                 "application/json");
  ASSERT_TRUE(first);
  const std::string base = "http://127.0.0.1:" + std::to_string(server.Port()) + "/cdn";
  EXPECT_NE(first->body.find("\"u\":\"" + base + "\""), std::string::npos) << first->body;
  EXPECT_NE(first->body.find("\"m\":"), std::string::npos);
  const Cdn cdn(serverData.Path());
  // The same login with the current hash under "kh". The reply repeats the hash and leaves out
  // "m", which spares the device a manifest it already has.
  const auto known =
      client.Post("/auth", headers,
                  R"({"a":1,"c":"1023","s":{"u":{}},"o":{"kh":")" + cdn.ManifestHash() + R"("}})",
                  "application/json");
  ASSERT_TRUE(known);
  EXPECT_NE(known->body.find("\"h\":\"" + cdn.ManifestHash() + "\""), std::string::npos)
      << known->body;
  EXPECT_EQ(known->body.find("\"m\":"), std::string::npos);
}

}  // namespace
}  // namespace local_server
