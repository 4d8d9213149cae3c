/*
 * Loads asset bundles from a loopback CDN, from the bundle cache and from a local folder, and
 * checks the request, the storage, the logs and the files left on disk. Most tests publish a
 * manifest, make a request from the stored bundle info and step the loader's coroutine by hand,
 * with frames in between. Storage, failover settings and URL builders are shared with the loader,
 * so a test steers a load by changing them before it starts. The road test goes through the
 * request processor instead, and compares bundles requested together with the same bundles
 * requested one by one.
 */
#include "bundles/asset_bundle_loader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "base/files.h"
#include "bundles/asset_request_processor.h"
#include "platform/engine/asset_bundle.h"
#include "platform/engine/bundle_cache.h"
#include "platform/engine/main_thread_queue.h"
#include "support/bundle_fixture.h"
#include "support/log_capture.h"
#include "support/loopback_server.h"

namespace bundles {
namespace {

using test::BundleBuild;
using test::MakeBundleEntry;
using test::MakeManifest;

// Replaces a file that is already there. The stream is a temporary that closes at the end of its
// statement, so the file is complete on return.
void WriteLoaderFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
}

// Each test starts with an empty CDN folder and an empty local folder, and with a loader that
// knows the local URL builder. The remote builder is set by Publish or by the test itself, because
// it depends on the server's address and some tests need a bad one.
class AssetBundleLoaderTest : public test::BundleFixture {
 protected:
  AssetBundleLoaderTest() {
    storage->Initialize(AppVersion::Parse("1.89.0"));
    failover->SetSettings({std::vector<int32_t>{3000}, std::vector<int32_t>{180, 300}, 0, 10});
    loader.Initialize(storage, failover, TextureCompressionType::ETC2, "Linux");
    // Paths below /cdn on the server map to this folder, so a file written there can be requested
    // at once.
    server.ServeFiles("/cdn", cdnFolder.Path());
    loader.SetLocalUrlBuilder(std::make_shared<BundleUrlBuilderWrapper>(
        localFolder.Path().string(), TextureCompressionType::ETC2));
  }

  // Enters the entries, remote ones under the server's CDN, and publishes each remote build.
  void Publish(BundleManifest manifest, bool local = false) {
    if (local) {
      storage->ProcessLocalManifest(manifest);
    } else {
      auto cdn = std::make_shared<BundleUrlBuilderWrapper>(server.BaseUrl() + "/cdn",
                                                           TextureCompressionType::ETC2);
      // Storage and loader get the same builder, so both form the same address for a bundle.
      storage->ProcessRemoteManifest(manifest, cdn);
      loader.SetRemoteUrlBuilder(cdn);
    }
    for (const auto& [name, entry] : manifest.BundlesByName) {
      const auto info = storage->FindBundleInfo(entry.Name);
      // Entries the storage does not know are skipped, and so are names the cache refuses. A name
      // such as "../x" could otherwise lead the write out of the temporary folder.
      if (!info || !platform::engine::BundleCache::IsValidName(info->Name())) continue;
      // The builder that forms the URLs also forms the file path, here with a folder as its root.
      // File and address therefore agree without the layout being repeated.
      const BundleUrlBuilderWrapper at((local ? localFolder : cdnFolder).Path().string(),
                                       TextureCompressionType::ETC2);
      WriteLoaderFile(at.Build(*info), test::BundleFileFor(*info));
    }
  }

  // The request takes the info the storage holds now, so the manifest has to be processed first. A
  // nonzero attempt stands for a retry and takes part in the choice of delay.
  std::shared_ptr<BundleRequest> RequestFor(const std::string& name, int32_t attempt = 0) {
    auto request = std::make_shared<BundleRequest>(storage->FindBundleInfo(name));
    request->Attempt = attempt;
    return request;
  }

  // Steps the load as a bundle layer does, a frame between steps; waits for loopback I/O only.
  int RunLoad(const std::shared_ptr<BundleRequest>& request) {
    // Each MoveNext runs the load up to its next yield. The return value counts these yields.
    auto routine = loader.LoadAssetBundle(request);
    int steps = 0;
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (routine.MoveNext()) {
      ++steps;
      if (std::chrono::steady_clock::now() > limit) {
        ADD_FAILURE() << "the load did not end";
        break;
      }
      // A yielded wait is passed by running frames of 0.5 until it ends, so a delay is over in a
      // few frames. The loop then resumes the load directly, without blocking on the main thread
      // queue.
      if (const auto& wait = routine.Current().Wait()) {
        while (wait->IsWaiting()) RunFrame(0.5f);
        continue;
      }
      // With no wait to pass, the load depends on work from other threads. Blocking for up to 20
      // ms keeps the loop from spinning, and the frame then lets the engine go on.
      platform::engine::MainThreadQueue::Shared().WaitForActions(std::chrono::milliseconds(20));
      RunFrame();
    }
    return steps;
  }

  // Members are destroyed in reverse order, so the server is gone before the folders it reads
  // from.
  test_support::TempFolder cdnFolder;
  test_support::TempFolder localFolder;
  test_support::LoopbackServer server{{}};
  std::shared_ptr<AssetBundleStorage> storage = std::make_shared<AssetBundleStorage>();
  std::shared_ptr<BundlesFailover> failover = std::make_shared<BundlesFailover>();
  AssetBundleLoader loader;
  test_support::LogCapture logs;
};

// The parts below /cdn are the bundle name, the version, the number given with it in the manifest,
// the platform with its texture compression, and the file name. Entries made with {"1.89.0", 7}
// end up here.
constexpr const char* kLoaderIconsPath = "/cdn/ui_icons/1.89.0/7/Linux-ETC2/ui_icons_1.89.0.bundle";

TEST_F(AssetBundleLoaderTest, ARemoteBundleIsDownloadedRegisteredAndThenLoadedFromTheCache) {
  // The size of 123456 is given on purpose and is not that of the file, so that the load has a
  // mismatch to warn about.
  Publish(MakeManifest({MakeBundleEntry("ui_icons", {{"1.89.0", 7, {"icon.png"}}}, true, false,
                                        DownloadPriority::Regular, 123456)}));
  auto request = RequestFor("ui_icons");
  RunLoad(request);
  // gtest evaluates the streamed message only when the check fails, so the error is not read while
  // it is empty.
  EXPECT_FALSE(request->Error) << request->Error->ToString();
  EXPECT_FALSE(request->FromCache);
  EXPECT_EQ(request->Progress, 1.0f);
  EXPECT_GT(request->DownloadedBytes, 0);
  EXPECT_EQ(request->TotalBytes, request->DownloadedBytes);
  const auto info = storage->FindBundleInfo("ui_icons");
  EXPECT_TRUE(storage->HasInMemory(*info));
  // 123456 bytes are shown as 123 KB, so a kilobyte is 1000 bytes here; 1024 would give 120. The
  // first attempt takes the first timeout of the list, 180 s.
  EXPECT_EQ(ConsoleWith("[Bundle-L]"),
            std::vector<std::string>{
                "[Bundle-L]         'ui_icons_1.89.0' ,   timeout:  180  s, bundle size: 123 KB."});
  ASSERT_EQ(ConsoleWith("[Bundle-D]").size(), 1u);
  // The load time differs from run to run, so only the text before it is compared.
  EXPECT_TRUE(ConsoleWith("[Bundle-D]")[0].starts_with(
      "[Bundle-D]         'ui_icons_1.89.0' ,   loaded time "));
  // The header accepts no encoding but identity, so the body arrives as the very bytes of the
  // file.
  EXPECT_EQ(server.Requests().back().Header("Accept-Encoding"), "identity;q=1.0, *;q=0.0");
  // The manifest's size is not the file's: a warning only.
  EXPECT_TRUE(logs.Contains(logging::LoggingLevel::Warn, "the manifest says 123456"));

  // Unloading takes the bundle out of memory but leaves its cached file, which the second request
  // then finds.
  storage->Unload("ui_icons");
  auto cached = RequestFor("ui_icons");
  RunLoad(cached);
  EXPECT_FALSE(cached->Error);
  EXPECT_TRUE(cached->FromCache);
  EXPECT_TRUE(storage->HasInMemory(*info));
  EXPECT_TRUE(logs.Contains(logging::LoggingLevel::Debug,
                            std::string("[Asset Bundles] Loaded \"ui_icons\" from \"") +
                                server.BaseUrl() + kLoaderIconsPath + "\" (Cached)."));
  // Still one request after two loads: the cached one did not contact the server.
  EXPECT_EQ(server.FileRequestCount(kLoaderIconsPath), 1u);
}

TEST_F(AssetBundleLoaderTest, AnErrorStatusBecomesTheRequestsErrorWithPathCodeAndText) {
  auto manifest = MakeManifest({MakeBundleEntry("ui_icons", {{"1.89.0", 7}})});
  // The manifest goes straight to the storage instead of through Publish, so no file is written
  // and the server answers 404.
  storage->ProcessRemoteManifest(
      manifest, std::make_shared<BundleUrlBuilderWrapper>(server.BaseUrl() + "/cdn",
                                                          TextureCompressionType::ETC2));
  loader.SetRemoteUrlBuilder(storage->RemoteUrlBuilder());
  auto request = RequestFor("ui_icons");
  RunLoad(request);
  ASSERT_TRUE(request->Error);
  // The error names the bundle by its asset path, not by the URL, and carries the status line as
  // its text.
  EXPECT_EQ(*request->Error,
            (LoadingFailedError{"assets/bundles/ui_icons", 404, "HTTP/1.1 404 Not Found"}));
  EXPECT_TRUE(logs.Contains(logging::LoggingLevel::Warn,
                            "[Bundle-E]         [Asset Bundles] \"ui_icons\" was not loaded: 404 - "
                            "HTTP/1.1 404 Not Found"));
  EXPECT_TRUE(
      logs.Contains(logging::LoggingLevel::Error, "Asset bundle was not loaded with error"));
}

TEST_F(AssetBundleLoaderTest, ADamagedBodyIsDownloadedWithoutBundleAndTheNextAttemptSucceeds) {
  Publish(MakeManifest({MakeBundleEntry("ui_icons", {{"1.89.0", 7, {"a.txt", "b.txt"}}})}));
  // One byte of the body is altered on the way. The script is not taken back before the retry,
  // which relies on it touching a single response.
  server.ScriptFile(kLoaderIconsPath, {.flipAt = 40});
  auto request = RequestFor("ui_icons");
  RunLoad(request);
  ASSERT_TRUE(request->Error);
  // Status 200 with an empty text tells this case from a failed transfer: the download went
  // through, but its contents were refused.
  EXPECT_EQ(*request->Error, (LoadingFailedError{"assets/bundles/ui_icons", 200, ""}));
  EXPECT_TRUE(logs.Contains(logging::LoggingLevel::Warn,
                            "[Asset Bundles] ui_icons was downloaded but asset bundle is null"));
  // A damaged download must leave no file behind, or a later request could find it in the cache.
  EXPECT_TRUE(FilesInDataFolder().empty());

  auto retry = RequestFor("ui_icons", 1);
  RunLoad(retry);
  EXPECT_FALSE(retry->Error);
  EXPECT_TRUE(storage->HasInMemory(*storage->FindBundleInfo("ui_icons")));
}

TEST_F(AssetBundleLoaderTest, HostileNamesAndAddressesAreRefusedWithoutARequest) {
  auto manifest = MakeManifest(
      {MakeBundleEntry("../x", {{"1.89.0", 1}}), MakeBundleEntry("fine", {{"1.89.0", 1}})});
  // The hostile name is entered in the storage, but Publish writes no file for it.
  Publish(manifest);
  auto hostile = RequestFor("../x");
  RunLoad(hostile);
  ASSERT_TRUE(hostile->Error);
  EXPECT_EQ(hostile->Error->Message, "Invalid bundle name");

  // Each address is wrong in its own way: a host other than loopback, a scheme other than http, a
  // space within the host, and a user part before the @ that makes evil the real host.
  for (const char* base : {"http://example.com/cdn", "ftp://127.0.0.1/cdn", "http://127.0.0.1 /cdn",
                           "http://127.0.0.1@evil/cdn"}) {
    loader.SetRemoteUrlBuilder(
        std::make_shared<BundleUrlBuilderWrapper>(base, TextureCompressionType::ETC2));
    auto refused = RequestFor("fine");
    RunLoad(refused);
    ASSERT_TRUE(refused->Error) << base;
    EXPECT_EQ(refused->Error->Message, "Invalid bundle address") << base;
  }
  // An empty request list shows that the name and the addresses were refused before a connection
  // was made.
  EXPECT_TRUE(server.Requests().empty());
  EXPECT_TRUE(FilesInDataFolder().empty());

  // A cached build stays loadable behind a refused address.
  const auto fine = storage->FindBundleInfo("fine");
  // The loader still holds the last refused address from the loop. The load succeeds only if the
  // cache is consulted before the address is judged.
  test::PutInBundleCache(*fine, test::BundleFileFor(*fine));
  auto cached = RequestFor("fine");
  RunLoad(cached);
  EXPECT_FALSE(cached->Error);
  EXPECT_TRUE(cached->FromCache);
  EXPECT_TRUE(storage->HasInMemory(*fine));
  EXPECT_TRUE(server.Requests().empty());
}

TEST_F(AssetBundleLoaderTest, ABundleLoadedAlreadyUnderItsNameIsNoError) {
  Publish(MakeManifest({MakeBundleEntry("ui_icons", {{"1.89.0", 7}})}));
  std::string error;
  // Loads the bundle through the engine directly, so the engine knows the name while the storage
  // does not.
  auto loaded =
      platform::engine::AssetBundle::LoadFromContents(*platform::engine::AssetBundleFile::Read(
          test::BundleFileFor(*storage->FindBundleInfo("ui_icons")), &error));
  ASSERT_TRUE(loaded);
  auto request = RequestFor("ui_icons");
  RunLoad(request);
  EXPECT_FALSE(request->Error);
  // The request ends without an error, yet the storage does not take over the bundle that was
  // loaded elsewhere.
  EXPECT_FALSE(storage->HasInMemory(*storage->FindBundleInfo("ui_icons")));
  EXPECT_TRUE(
      logs.Contains(logging::LoggingLevel::Warn,
                    "[Asset Bundles] ui_icons bundle is already loaded and requested again"));
}

TEST_F(AssetBundleLoaderTest, ALaterAttemptWaitsItsDelayFirst) {
  // The first list holds the delays in milliseconds by attempt, so attempt 1 waits 2000.
  failover->SetSettings({std::vector<int32_t>{0, 2000}, std::vector<int32_t>{180, 300}, 0, 10});
  Publish(MakeManifest({MakeBundleEntry("ui_icons", {{"1.89.0", 7}})}));
  auto request = RequestFor("ui_icons", 1);
  // The routine is stepped by hand because RunLoad would run through the wait unseen.
  auto routine = loader.LoadAssetBundle(request);
  ASSERT_TRUE(routine.MoveNext());
  ASSERT_TRUE(routine.Current().Wait());
  // Nothing may be sent until the delay is over.
  EXPECT_TRUE(server.Requests().empty());
  RunFrame(1.0f);
  EXPECT_TRUE(routine.Current().Wait()->IsWaiting());
  // After 1.0 the wait still holds; 1.0 + 1.5 = 2.5 seconds is past the 2000 ms.
  RunFrame(1.5f);
  EXPECT_FALSE(routine.Current().Wait()->IsWaiting());
}

// What one road of requests for cached bundles left: each request's answer, the console's lines
// (load times cut) and the requests in the order the processor finished them, the cache's files
// and the CDN's requests. Where a download ends among the cache's loads is the loopback server's
// timing, so the lines and finishes keep their order only for the bundles the cache served; the
// rest are sorted.
struct CachedRoad {
  std::vector<std::string> answers;
  std::vector<std::string> cachedConsole;
  std::vector<std::string> downloadedConsole;
  std::vector<std::string> cachedFinished;
  std::vector<std::string> downloadedFinished;
  std::vector<std::string> files;
  std::vector<std::string> cdnRequests;
};

// Requests a set of bundles through the request processor as the manager does, together (one
// RequestBundles) or one RequestBundle each, over a cache holding good, damaged and missing
// builds; frames run until every request is ready.
class AssetBundleLoaderRoadTest : public AssetBundleLoaderTest {
 protected:
  CachedRoad RunCachedRoad(bool together);
};

// Sets up the cache, requests all the bundles in the given way, runs frames until each request is
// ready, and sorts what happened into the record. It can be called again within one test, because
// it first unloads the bundles and puts the cache back in its starting state.
CachedRoad AssetBundleLoaderRoadTest::RunCachedRoad(bool together) {
  const std::vector<std::string> names = {"good_a",  "good_b", "replaced", "damaged",
                                          "missing", "good_c", "good_d"};
  for (const auto& name : names) {
    const auto info = storage->FindBundleInfo(name);
    storage->Unload(name);
    auto bytes = test::BundleFileFor(*info);
    // Flipping one bit in the middle keeps the length the same, so a check of the size alone would
    // not notice the damage.
    if (name == "damaged") bytes[bytes.size() / 2] ^= 0x01;
    if (name == "missing") {
      // The previous run downloaded this bundle, so its cached file has to go for it to be missing
      // again.
      platform::engine::BundleCache::ClearAllCachedVersions(name);
    } else {
      test::PutInBundleCache(*info, bytes);
    }
  }
  console.clear();
  // The server's list also holds the requests of an earlier run. Only those from this index on
  // belong to this one.
  const std::size_t cdnBefore = server.Requests().size();

  auto holder = host->CreateObject("Bundles")->AddComponent<platform::engine::Component>();
  AssetRequestProcessor processor;
  // The loader is a member of the fixture, so the shared pointer gets a deleter that does nothing.
  processor.Initialize(*holder, storage,
                       std::shared_ptr<IAssetBundleLoader>(&loader, [](IAssetBundleLoader*) {}),
                       failover);
  CachedRoad road;
  std::vector<std::string> finished;
  processor.RequestProcessed.Subscribe(
      [&](BundleObjectRequest& r) { finished.push_back(r.BundleInfo()->Name()); });
  // What a handler may do between two loads: a later bundle's file replaced by a build that its
  // checks refuse, as a download's commit replaces it, once the road has routed it to the cache.
  processor.RequestStarted.Subscribe([&](BundleObjectRequest& r) {
    if (r.BundleInfo()->Name() != "replaced") return;
    // The file belongs to number 99 but is written to the path of the wanted build's hash. Only a
    // check of its contents can tell that it is the wrong one.
    auto refused = test::BundleFileFor("replaced", "1.89.0", 99);
    base::WriteFileReplacing(
        *platform::engine::BundleCache::PathOf("replaced", r.BundleInfo()->GetHash128()), refused);
  });
  std::vector<BundleInfoPtr> infos;
  for (const auto& name : names) infos.push_back(storage->FindBundleInfo(name));
  std::vector<std::shared_ptr<BundleRequest>> requests;
  if (together) {
    // Both ways use the same order and priority, so any difference in the outcome comes from the
    // grouping.
    requests = processor.RequestBundles(infos, DownloadPriority::High);
  } else {
    for (const auto& info : infos) {
      requests.push_back(processor.RequestBundle(info, DownloadPriority::High));
    }
  }
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!std::all_of(requests.begin(), requests.end(), [](const auto& r) { return r->Ready; })) {
    // On a timeout the failure is recorded and the loop left, so the state reached is still
    // collected for the comparison.
    if (std::chrono::steady_clock::now() > limit) {
      ADD_FAILURE() << "the loads did not end";
      break;
    }
    platform::engine::MainThreadQueue::Shared().WaitForActions(std::chrono::milliseconds(20));
    RunFrame();
  }
  std::vector<std::string> cached;
  for (const auto& request : requests) {
    const std::string& name = request->BundleInfo()->Name();
    // FromCache decides which lists the finishes and console lines below go to, so this list must
    // be full before they are sorted.
    if (request->FromCache) cached.push_back(name);
    road.answers.push_back(name + ": " + (request->Error ? request->Error->ToString() : "loaded") +
                           (request->FromCache ? " from the cache" : "") +
                           (storage->HasInMemory(*request->BundleInfo()) ? ", in memory" : ""));
  }
  const auto servedByTheCache = [&](const std::string& text, const std::string& before,
                                    const std::string& after) {
    // The text around the name keeps one bundle from matching another's line. A console line has
    // to hold a quote, the name and an underscore, as in 'good_a_1.89.0'; finished names are
    // compared bare.
    return std::any_of(cached.begin(), cached.end(), [&](const std::string& name) {
      return text.find(before + name + after) != std::string::npos;
    });
  };
  for (const auto& name : finished) {
    (servedByTheCache(name, "", "") ? road.cachedFinished : road.downloadedFinished)
        .push_back(name);
  }
  for (const auto& line : console) {
    const auto time = line.find("loaded time");
    // Cutting at the load time leaves text that is the same in both runs.
    const std::string cut = time == std::string::npos ? line : line.substr(0, time);
    (servedByTheCache(cut, "'", "_") ? road.cachedConsole : road.downloadedConsole).push_back(cut);
  }
  std::sort(road.downloadedFinished.begin(), road.downloadedFinished.end());
  std::sort(road.downloadedConsole.begin(), road.downloadedConsole.end());
  road.files = FilesInDataFolder();
  for (std::size_t i = cdnBefore; i < server.Requests().size(); ++i) {
    road.cdnRequests.push_back(server.Requests()[i].path);
  }
  processor.Unload();
  return road;
}

TEST_F(AssetBundleLoaderRoadTest, CachedBundlesRequestedTogetherAnswerAsRequestedOneByOne) {
  std::vector<BundleEntry> entries;
  for (const char* name :
       {"good_a", "good_b", "replaced", "damaged", "missing", "good_c", "good_d"}) {
    entries.push_back(MakeBundleEntry(name, {{"1.89.0", 7, {"a.txt"}}}));
  }
  Publish(MakeManifest(std::move(entries)));

  // Both runs share the storage, the cache and the published files. They can be compared only
  // because each begins by restoring the same starting state.
  const CachedRoad oneByOne = RunCachedRoad(false);
  const CachedRoad together = RunCachedRoad(true);

  EXPECT_EQ(together.answers, oneByOne.answers);
  EXPECT_EQ(together.cachedConsole, oneByOne.cachedConsole);
  EXPECT_EQ(together.downloadedConsole, oneByOne.downloadedConsole);
  EXPECT_EQ(together.cachedFinished, oneByOne.cachedFinished);
  EXPECT_EQ(together.downloadedFinished, oneByOne.downloadedFinished);
  // Cached bundles finish in the order they were requested, even with downloads among them.
  EXPECT_EQ(oneByOne.cachedFinished,
            (std::vector<std::string>{"good_a", "good_b", "good_c", "good_d"}));
  EXPECT_EQ(together.files, oneByOne.files);
  EXPECT_EQ(together.cdnRequests, oneByOne.cdnRequests);
  // The road itself: the cached builds from the cache, the refused ones removed with their line
  // and fetched again, the missing one fetched.
  EXPECT_EQ(
      oneByOne.answers,
      (std::vector<std::string>{
          "good_a: loaded from the cache, in memory", "good_b: loaded from the cache, in memory",
          "replaced: loaded, in memory", "damaged: loaded, in memory", "missing: loaded, in memory",
          "good_c: loaded from the cache, in memory", "good_d: loaded from the cache, in memory"}));
  // The console is cleared at the start of each run, so these two lines come from the run that
  // requested the bundles together.
  EXPECT_EQ(ConsoleWith("is damaged"),
            (std::vector<std::string>{"Bundle replaced is damaged", "Bundle damaged is damaged"}));
  // The three downloads are replaced, damaged and missing.
  EXPECT_EQ(oneByOne.cdnRequests.size(), 3u);
}

TEST_F(AssetBundleLoaderTest, LocalBundlesLoadFromTheShippedFolder) {
  Publish(MakeManifest(
              {MakeBundleEntry("ui_common", {{"1.89.0", 1}}, true, true),
               MakeBundleEntry("ui_extra", {{"1.89.0", 1}}, false, true, DownloadPriority::High)}),
          true);
  auto request = RequestFor("ui_common");
  RunLoad(request);
  EXPECT_FALSE(request->Error);
  EXPECT_TRUE(storage->HasInMemory(*storage->FindBundleInfo("ui_common")));

  // A missing file: warnings and an error line, but no error in the request.
  auto missingManifest = MakeManifest({MakeBundleEntry("gone", {{"1.89.0", 1}}, false, true)});
  // Entering the manifest without Publish leaves the bundle known to the storage but without a
  // file.
  storage->ProcessLocalManifest(missingManifest);
  auto missing = RequestFor("gone");
  RunLoad(missing);
  EXPECT_FALSE(missing->Error);
  EXPECT_TRUE(logs.Contains(logging::LoggingLevel::Warn,
                            "[Asset Bundles] LoadLocalBundle return NULL for gone"));
  EXPECT_TRUE(logs.Contains(logging::LoggingLevel::Warn,
                            "[Asset Bundles] LoadLocalBundle bundle exist in loaded list: False"));

  // Loads the local bundles that are not in memory yet: ui_extra succeeds, and gone is tried again
  // and only logged.
  loader.LoadLocalBundlesSync();
  EXPECT_TRUE(storage->HasInMemory(*storage->FindBundleInfo("ui_extra")));
  EXPECT_TRUE(
      logs.Contains(logging::LoggingLevel::Warn, "[Asset Bundles] \"gone\" was not loaded"));
  // Clearing the logs makes the last check speak for the second call alone.
  logs.Clear();
  loader.LoadLocalBundlesSync();
  // ui_common and ui_extra, each loaded once; the repeated call adds nothing.
  EXPECT_EQ(platform::engine::AssetBundle::GetAllLoadedAssetBundles().size(), 2u);
  EXPECT_FALSE(logs.Contains(logging::LoggingLevel::Debug, "Loading sync \"ui_extra\""));
}

}  // namespace
}  // namespace bundles
