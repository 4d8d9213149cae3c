// The bundle library's costs over many bundles:
//   BM_VerifyCachedBundles/2000: the cache's verified load of 2,000 cached files of 32 KB (open,
//     header and table checks, SHA-256 trailer) as one LoadVerifiedAll, the reads overlapped with
//     the checks on a second thread (wall time), against BM_Sha256Baseline/2000, EVP SHA-256 of
//     the same bytes already in memory, and BM_VerifyCachedBundlesOneByOne/2000, LoadVerified of
//     each in turn;
//   BM_WarmupCachedBundles/2000: AssetBundleManager::Warmup of 2,000 required remote bundles whose
//     versions are cached (32 KB each), the application's road: the request processor, the
//     loader, the engine's bundle download answering from the cache, each bundle registered and
//     held (wall time), against the same BM_Sha256Baseline/2000;
//   BM_ObsoleteDiff/5000: the obsolete-bundle clean-up over a stored manifest of 5,000 entries
//     and a new one that raises 10 % of the bundle versions, drops 5 % and adds 5 % (the cache
//     folder empty, so only the diff and the folder look-ups are timed);
//   BM_RequiredSize/5000: the required set of 5,000 bundles, its size and what it lacks, with the
//     cache's version test (a third of them cached);
//   BM_ManifestApply/5000: BundleService::SetManifest of the new manifest's text over the stored
//     old one and a cache holding every old version (parse, the remote rule, the clean-up, the
//     stored pair handed to the executor) after the stored hash was asked for (untimed, as before
//     the authentication), against BM_ManifestParseOnly/5000, the parse of the same text. The
//     process's executor is registered, so the obsolete folders are removed and the pair written
//     on its threads after the step, as in the application; BM_ManifestApplyInline/5000 is the
//     same step without an executor, so that all of that work is timed in the call.

#include <benchmark/benchmark.h>
#include <openssl/evp.h>
#include <stdlib.h>

#include <array>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "base/executor.h"
#include "base/files.h"
#include "base/thread_pool_executor.h"
#include "bundles/asset_bundle_manager.h"
#include "bundles/asset_bundle_storage.h"
#include "bundles/bundle_manifest.h"
#include "bundles/bundle_manifest_storage.h"
#include "core/app/service_cache.h"
#include "game/views/common/bundles/bundle_service.h"
#include "json/json_main.h"
#include "platform/engine/application.h"
#include "platform/engine/asset_bundle.h"
#include "platform/engine/asset_bundle_file.h"
#include "platform/engine/bundle_cache.h"
#include "platform/engine/game_object.h"
#include "platform/engine/host.h"
#include "platform/engine/resources.h"
#include "platform/engine/text_asset.h"

namespace {

using bundles::AppVersion;
using bundles::BundleEntry;
using bundles::BundleManifest;

// A data folder of the process, removed at exit.
class BenchDataFolder {
 public:
  BenchDataFolder() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "bundles-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) std::abort();
    _path = pattern;
    platform::engine::Application::SetPersistentDataPath(_path.string());
  }
  ~BenchDataFolder() {
    std::error_code error;
    std::filesystem::remove_all(_path, error);
  }
  const std::filesystem::path& Path() const { return _path; }

 private:
  std::filesystem::path _path;
};

BenchDataFolder& BenchFolder() {
  static BenchDataFolder folder;
  return folder;
}

std::string BenchName(int64_t i) { return "bundle_" + std::to_string(i); }

platform::engine::BundleFileHeader BenchHeader(int64_t i) {
  platform::engine::BundleFileHeader header;
  header.Name = BenchName(i);
  header.VersionKey = "1.89.0";
  header.BundleVersion = 1;
  return header;
}

const platform::engine::Hash128 kBenchHash(0, 0, AppVersion{1, 89, 0}.Hash(), 1);

// The cached files of 32 KB, written once; their bytes kept for the baseline.
const std::vector<std::vector<uint8_t>>& CachedBundleFiles(int64_t count) {
  static std::vector<std::vector<uint8_t>> files;
  if (static_cast<int64_t>(files.size()) >= count) return files;
  BenchFolder();
  for (int64_t i = static_cast<int64_t>(files.size()); i < count; ++i) {
    std::vector<uint8_t> payload(32 * 1024 - 200, static_cast<uint8_t>(i));
    auto bytes = platform::engine::AssetBundleFile::Write(
        BenchHeader(i), {{"assets/bundles/" + BenchName(i) + "/blob.txt",
                          platform::engine::BundleAssetType::Text, std::move(payload)}});
    const auto path = *platform::engine::BundleCache::PathOf(BenchName(i), kBenchHash);
    std::filesystem::create_directories(path.parent_path());
    base::WriteFileReplacing(path, bytes);
    files.push_back(std::move(bytes));
  }
  return files;
}

int64_t TotalBytes(const std::vector<std::vector<uint8_t>>& files, int64_t count) {
  int64_t total = 0;
  for (int64_t i = 0; i < count; ++i) total += static_cast<int64_t>(files[i].size());
  return total;
}

// The first cached bundle loaded once, untimed; false when it does not load.
bool FirstCachedBundleLoads() {
  auto bundle =
      platform::engine::BundleCache::LoadVerified(BenchName(0), kBenchHash, BenchHeader(0));
  if (!bundle) return false;
  bundle->Unload(true);
  return true;
}

// LoadVerifiedAll: the files read on a second thread while the calling one checks them, timed by
// the wall clock.
void BM_VerifyCachedBundles(benchmark::State& state) {
  const int64_t count = state.range(0);
  const auto& files = CachedBundleFiles(count);
  if (!FirstCachedBundleLoads()) {
    state.SkipWithError("a cached bundle did not load");
    return;
  }
  std::vector<platform::engine::BundleCache::VerifiedLoad> loads;
  for (int64_t i = 0; i < count; ++i) loads.push_back({BenchName(i), kBenchHash, BenchHeader(i)});
  for (auto _ : state) {
    platform::engine::BundleCache::LoadVerifiedAll(
        loads, [](std::size_t, const std::shared_ptr<platform::engine::AssetBundle>& bundle) {
          benchmark::DoNotOptimize(bundle.get());
          bundle->Unload(true);
        });
  }
  state.SetBytesProcessed(state.iterations() * TotalBytes(files, count));
}
BENCHMARK(BM_VerifyCachedBundles)->Arg(2000)->Unit(benchmark::kMillisecond)->UseRealTime();

// LoadVerified of each in turn, on one thread; with `readAhead`, under a ReadAhead of them all,
// as the application's warm-up asks the cache for its set: the files read on the read-ahead's
// thread, each checked on this one.
void RunVerifyCachedBundlesInTurn(benchmark::State& state, bool readAhead) {
  const int64_t count = state.range(0);
  const auto& files = CachedBundleFiles(count);
  if (!FirstCachedBundleLoads()) {
    state.SkipWithError("a cached bundle did not load");
    return;
  }
  std::vector<platform::engine::BundleCache::CachedVersion> versions;
  if (readAhead) {
    for (int64_t i = 0; i < count; ++i) versions.push_back({BenchName(i), kBenchHash});
  }
  for (auto _ : state) {
    std::optional<platform::engine::BundleCache::ReadAhead> ahead;
    if (readAhead) ahead.emplace(versions);
    for (int64_t i = 0; i < count; ++i) {
      auto bundle =
          platform::engine::BundleCache::LoadVerified(BenchName(i), kBenchHash, BenchHeader(i));
      benchmark::DoNotOptimize(bundle.get());
      bundle->Unload(true);
    }
  }
  state.SetBytesProcessed(state.iterations() * TotalBytes(files, count));
}

void BM_VerifyCachedBundlesOneByOne(benchmark::State& state) {
  RunVerifyCachedBundlesInTurn(state, false);
}
BENCHMARK(BM_VerifyCachedBundlesOneByOne)->Arg(2000)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_VerifyCachedBundlesReadAhead(benchmark::State& state) {
  RunVerifyCachedBundlesInTurn(state, true);
}
BENCHMARK(BM_VerifyCachedBundlesReadAhead)->Arg(2000)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Sha256Baseline(benchmark::State& state) {
  const int64_t count = state.range(0);
  const auto& files = CachedBundleFiles(count);
  EVP_MD* sha256 = EVP_MD_fetch(nullptr, "SHA256", nullptr);
  std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
  unsigned int length = 0;
  if (EVP_Digest(files[0].data(), files[0].size(), digest.data(), &length, sha256, nullptr) != 1) {
    state.SkipWithError("SHA-256 failed");
    return;
  }
  for (auto _ : state) {
    for (int64_t i = 0; i < count; ++i) {
      EVP_Digest(files[i].data(), files[i].size(), digest.data(), &length, sha256, nullptr);
      benchmark::DoNotOptimize(digest.data());
    }
  }
  EVP_MD_free(sha256);
  state.SetBytesProcessed(state.iterations() * TotalBytes(files, count));
}
BENCHMARK(BM_Sha256Baseline)->Arg(2000)->Unit(benchmark::kMillisecond);

// Three version keys, eight assets and up to two dependencies per entry.
BundleEntry BenchEntry(int64_t i, int32_t bundleVersion) {
  BundleEntry entry;
  entry.Name = BenchName(i);
  entry.IsRequired = i % 4 == 0;
  entry.DownloadPriority = static_cast<bundles::DownloadPriority>(i % 3 == 0 ? 100 : 0);
  entry.Size = 32 * 1024;
  for (const char* key : {"1.80.0", "1.85.0", "1.89.0"}) {
    bundles::BundleClientVersionInfo build;
    build.BundleVersion = bundleVersion;
    for (int a = 0; a < 8; ++a) build.Assets.push_back("ui/asset_" + std::to_string(a) + ".png");
    for (int64_t d = 1; d <= 2 && d <= i; ++d) build.Dependencies.push_back(BenchName(i - d));
    build.BundlePath = "assets/bundles/" + entry.Name;
    entry.InfoByClientVersion.Set(key, std::move(build));
  }
  return entry;
}

struct BenchManifests {
  BundleManifest old;
  BundleManifest fresh;
};

BenchManifests MakeBenchManifests(int64_t count) {
  BenchManifests manifests;
  for (int64_t i = 0; i < count; ++i) {
    manifests.old.BundlesByName.Set(BenchName(i), BenchEntry(i, 1));
    if (i % 20 == 0) continue;  // dropped: 5 %
    manifests.fresh.BundlesByName.Set(BenchName(i), BenchEntry(i, i % 10 == 1 ? 2 : 1));
  }
  for (int64_t i = count; i < count + count / 20; ++i) {
    manifests.fresh.BundlesByName.Set(BenchName(i), BenchEntry(i, 1));
  }
  return manifests;
}

void BM_ObsoleteDiff(benchmark::State& state) {
  BenchFolder();
  const auto manifests = MakeBenchManifests(state.range(0));
  bundles::AssetBundleStorage storage;
  storage.Initialize(AppVersion{1, 89, 0});
  for (auto _ : state) storage.CleanupObsoleteBundles(&manifests.old, manifests.fresh);
}
BENCHMARK(BM_ObsoleteDiff)->Arg(5000)->Unit(benchmark::kMillisecond);

void BM_RequiredSize(benchmark::State& state) {
  const int64_t count = state.range(0);
  CachedBundleFiles(count / 3);
  auto manifests = MakeBenchManifests(count);
  bundles::AssetBundleStorage storage;
  storage.Initialize(AppVersion{1, 89, 0});
  storage.ProcessRemoteManifest(manifests.old,
                                std::make_shared<bundles::BundleUrlBuilderWrapper>(
                                    "https://cdn.invalid", bundles::TextureCompressionType::ETC2));
  if (storage.GetRequiredBundleInfos().empty()) {
    state.SkipWithError("no required bundle");
    return;
  }
  for (auto _ : state) {
    int64_t size = 0;
    for (const auto& info : storage.GetRequiredBundleInfos()) {
      if (!storage.HasDownloaded(*info)) size += info->Size();
    }
    benchmark::DoNotOptimize(size);
  }
}
BENCHMARK(BM_RequiredSize)->Arg(5000)->Unit(benchmark::kMillisecond);

// The engine host the manager components live on, made once over the bench's data folder, with
// an empty built-in manifest.
platform::engine::Host& BenchHost() {
  static platform::engine::Host* host = [] {
    platform::engine::HostOptions options;
    options.applicationVersion = "1.89.0";
    options.persistentDataPath = BenchFolder().Path();
    options.timing = platform::engine::HostOptions::Timing::FixedStep;
    auto* made = new platform::engine::Host(options);
    platform::engine::Resources::Add("AssetBundles/assetBundles",
                                     std::make_shared<platform::engine::TextAsset>(
                                         R"({"BundlesByName":{},"SoundPackageByName":{}})"));
    return made;
  }();
  return *host;
}

// A cache entry of every old version the clean-up may remove (the version test needs no body).
void PutOldVersionsInCache(const BundleManifest& old) {
  for (const auto& [name, entry] : old.BundlesByName) {
    const auto path = *platform::engine::BundleCache::PathOf(name, kBenchHash);
    if (std::filesystem::exists(path)) continue;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary).put('\0');
  }
}

// The process's executor registered as the application registers it for the scope (the obsolete
// folders are removed there and the stored pair written there), or no executor at all (all of it
// at the call).
class BenchExecutorSlot {
 public:
  explicit BenchExecutorSlot(bool registered)
      : _previous(core::ServiceCache<base::IExecutor>::Service.exchange(
            registered ? base::ProcessExecutor() : nullptr)) {}
  ~BenchExecutorSlot() { core::ServiceCache<base::IExecutor>::Service.store(std::move(_previous)); }
  BenchExecutorSlot(const BenchExecutorSlot&) = delete;
  BenchExecutorSlot& operator=(const BenchExecutorSlot&) = delete;

 private:
  std::shared_ptr<base::IExecutor> _previous;
};

// The manifest step; with `onExecutor` the work it hands over runs on the executor after it, else
// in it.
void RunManifestApply(benchmark::State& state, bool onExecutor) {
  auto& host = BenchHost();
  const BenchExecutorSlot executor(onExecutor);
  const auto manifests = MakeBenchManifests(state.range(0));
  const std::string freshText = json::ToJsonStr(manifests.fresh);
  bundles::FileSystemBundleManifestStorage stored;
  for (auto _ : state) {
    state.PauseTiming();
    stored.SaveManifest(manifests.old, "old-hash");
    PutOldVersionsInCache(manifests.old);
    auto object = host.CreateObject("Bundles");
    auto service =
        std::make_shared<game::BundleService>(object->AddComponent<bundles::AssetBundleManager>());
    service->Initialize().Wait();
    // The loading screen asks for the stored hash before the authentication whose reply brings
    // the new manifest.
    benchmark::DoNotOptimize(service->GetManifestHash());
    state.ResumeTiming();
    service->SetManifest("https://cdn.invalid", freshText, "new-hash");
    state.PauseTiming();
    // The stored pair is written on the executor after the step; written here before the next
    // step stores the old pair again.
    service->Unload();
    platform::engine::DestroyImmediate(*object);
    // The folders' removals run after the step, as after the loading screen's; the next step
    // starts once they are done: none is left pending or under way (each runs with the pending
    // list's lock held), and what the flush moved aside is gone from the trash (at most ten
    // seconds).
    platform::engine::BundleCache::MovePendingToTrash();
    for (int waited = 0; platform::engine::BundleCache::HasTrash() && waited < 10000; ++waited) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    state.ResumeTiming();
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(freshText.size()));
}

void BM_ManifestApply(benchmark::State& state) { RunManifestApply(state, true); }
BENCHMARK(BM_ManifestApply)->Arg(5000)->Unit(benchmark::kMillisecond);

// The whole step with everything it starts, on the calling thread: the folders' removals, the
// stored pair's write (the serialisation and both fsyncs) and the old manifest's release.
void BM_ManifestApplyInline(benchmark::State& state) { RunManifestApply(state, false); }
BENCHMARK(BM_ManifestApplyInline)->Arg(5000)->Unit(benchmark::kMillisecond);

void BM_ManifestParseOnly(benchmark::State& state) {
  const auto manifests = MakeBenchManifests(state.range(0));
  const std::string freshText = json::ToJsonStr(manifests.fresh);
  for (auto _ : state) {
    auto manifest = json::FromJsonStr<BundleManifest>(freshText);
    benchmark::DoNotOptimize(manifest);
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(freshText.size()));
}
BENCHMARK(BM_ManifestParseOnly)->Arg(5000)->Unit(benchmark::kMillisecond);

// The manager of the warm-up over `count` required remote bundles, each version cached in a file
// of 32 KB that passes the loader's checks; made once.
bundles::AssetBundleManager& WarmupManager(int64_t count) {
  static std::shared_ptr<bundles::AssetBundleManager> manager = [count] {
    auto& host = BenchHost();
    auto made = host.CreateObject("WarmupBundles")->AddComponent<bundles::AssetBundleManager>();
    made->Initialize(bundles::TextureCompressionType::ETC2, std::nullopt);
    BundleManifest manifest;
    for (int64_t i = 0; i < count; ++i) {
      BundleEntry entry;
      entry.Name = "warm_" + std::to_string(i);
      entry.IsRequired = true;
      entry.Size = 32 * 1024;
      bundles::BundleClientVersionInfo build;
      build.BundleVersion = 1;
      build.Assets.push_back("blob.txt");
      build.BundlePath = "assets/bundles/" + entry.Name;
      entry.InfoByClientVersion.Set("1.89.0", std::move(build));
      const std::string name = entry.Name;
      manifest.BundlesByName.Set(name, std::move(entry));
    }
    made->ProcessRemoteManifest("https://cdn.invalid", std::move(manifest), "warm-hash");
    for (const auto& info : made->Storage()->GetRequiredBundleInfos()) {
      platform::engine::BundleFileHeader header;
      header.Name = info->Name();
      header.VersionKey = info->ClientVersion().ToString();
      header.BundleVersion = static_cast<uint32_t>(info->ClientVersionInfo().BundleVersion);
      header.Platform = platform::engine::Application::Platform();
      header.Compression = std::string(bundles::ToString(bundles::TextureCompressionType::ETC2));
      std::vector<uint8_t> payload(32 * 1024 - 200, static_cast<uint8_t>(info->Name().size()));
      const auto bytes = platform::engine::AssetBundleFile::Write(
          header, {{info->ClientVersionInfo().BundlePath + "/blob.txt",
                    platform::engine::BundleAssetType::Text, std::move(payload)}});
      const auto path = *platform::engine::BundleCache::PathOf(info->Name(), info->GetHash128());
      std::filesystem::create_directories(path.parent_path());
      base::WriteFileReplacing(path, bytes);
    }
    return made;
  }();
  return *manager;
}

// The warm-up of the loading step: every required bundle requested at once; each cached one is
// loaded inside the call. The bundles are unloaded between iterations, untimed.
void BM_WarmupCachedBundles(benchmark::State& state) {
  const int64_t count = state.range(0);
  auto& manager = WarmupManager(count);
  const auto infos = manager.Storage()->GetRequiredBundleInfos();
  if (static_cast<int64_t>(infos.size()) != count) {
    state.SkipWithError("the manifest's bundles are not required");
    return;
  }
  int64_t bytes = 0;
  for (const auto& info : infos) {
    bytes += static_cast<int64_t>(std::filesystem::file_size(
        *platform::engine::BundleCache::PathOf(info->Name(), info->GetHash128())));
  }
  for (auto _ : state) {
    const auto operation = manager.Warmup();
    if (!operation->IsDone() || !manager.Storage()->HasInMemory(*infos.back())) {
      state.SkipWithError("the warm-up did not load every bundle from the cache");
      return;
    }
    state.PauseTiming();
    for (const auto& info : infos) manager.Storage()->Unload(info->Name());
    state.ResumeTiming();
  }
  state.SetBytesProcessed(state.iterations() * bytes);
}
BENCHMARK(BM_WarmupCachedBundles)->Arg(2000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
