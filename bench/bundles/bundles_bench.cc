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

#include <algorithm>
#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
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

constexpr std::size_t kBenchPayloadBytes = 32 * 1024 - 200;

std::string BenchAssetPath(const std::string& name) {
  return "assets/bundles/" + name + "/blob.txt";
}

std::vector<uint8_t> BenchBundleFile(const platform::engine::BundleFileHeader& header,
                                     uint8_t fill) {
  return platform::engine::AssetBundleFile::Write(
      header, {{BenchAssetPath(header.Name), platform::engine::BundleAssetType::Text,
                std::vector<uint8_t>(kBenchPayloadBytes, fill)}});
}

// A bench file written as it is, with its folders: it needs no durability, and 2,000 files
// written and synced one by one would take the smoke run many seconds.
void WriteBenchFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
}

// The cached files of 32 KB, file i's text asset all bytes i; their bytes kept for the baseline.
// The clean-up benchmarks clear names of these: each file found missing or replaced is written
// again.
const std::vector<std::vector<uint8_t>>& CachedBundleFiles(int64_t count) {
  static std::vector<std::vector<uint8_t>> files;
  BenchFolder();
  for (int64_t i = static_cast<int64_t>(files.size()); i < count; ++i) {
    files.push_back(BenchBundleFile(BenchHeader(i), static_cast<uint8_t>(i)));
  }
  for (int64_t i = 0; i < count; ++i) {
    const auto path = *platform::engine::BundleCache::PathOf(BenchName(i), kBenchHash);
    std::error_code error;
    if (std::filesystem::file_size(path, error) == files[i].size() && !error) continue;
    WriteBenchFile(path, files[i]);
  }
  return files;
}

int64_t TotalBytes(const std::vector<std::vector<uint8_t>>& files, int64_t count) {
  int64_t total = 0;
  for (int64_t i = 0; i < count; ++i) total += static_cast<int64_t>(files[i].size());
  return total;
}

using VerifiedLoads = std::vector<platform::engine::BundleCache::VerifiedLoad>;
using VerifiedLoadRoad = void (*)(const VerifiedLoads&,
                                  const platform::engine::BundleCache::VerifiedLoadHandler&);

VerifiedLoads CachedBundleLoads(int64_t count) {
  VerifiedLoads loads;
  for (int64_t i = 0; i < count; ++i) loads.push_back({BenchName(i), kBenchHash, BenchHeader(i)});
  return loads;
}

// What the load of cached file `i` got wrong, or empty: the bundle is made, under its name, and
// its one asset holds the bytes written.
std::string CachedBundleMismatch(int64_t i, const platform::engine::AssetBundle* bundle) {
  const std::string name = BenchName(i);
  if (bundle == nullptr) return name + " did not load";
  if (bundle->Header().Name != name) return name + " loaded as " + bundle->Header().Name;
  const auto text = bundle->LoadText(BenchAssetPath(name));
  if (!text || *text != std::string(kBenchPayloadBytes, static_cast<char>(i))) {
    return name + "'s asset is not the text written";
  }
  return {};
}

// Runs `road` once over the `count` cached files and, after them, a copy whose payload was
// changed after its trailer was made: every file must load whole, each answered once, and the
// damaged one must be refused (and removed, as the cache does).
std::string VerifiedLoadsMismatch(VerifiedLoadRoad road, int64_t count) {
  CachedBundleFiles(count);
  VerifiedLoads loads = CachedBundleLoads(count);
  platform::engine::BundleFileHeader damagedHeader = BenchHeader(0);
  damagedHeader.Name = "damaged_bundle";
  std::vector<uint8_t> damaged = BenchBundleFile(damagedHeader, 1);
  damaged[damaged.size() / 2] ^= 0xff;
  const auto damagedPath = *platform::engine::BundleCache::PathOf(damagedHeader.Name, kBenchHash);
  WriteBenchFile(damagedPath, damaged);
  loads.push_back({damagedHeader.Name, kBenchHash, damagedHeader});
  std::vector<bool> answered(loads.size(), false);
  std::string wrong;
  road(loads, [&](std::size_t index, const std::shared_ptr<platform::engine::AssetBundle>& bundle) {
    std::string error;
    if (index >= loads.size() || answered[index]) {
      error = "load " + std::to_string(index) + " answered twice or out of range";
    } else {
      answered[index] = true;
      if (static_cast<int64_t>(index) < count) {
        error = CachedBundleMismatch(static_cast<int64_t>(index), bundle.get());
      } else if (bundle) {
        error = "the damaged file loaded";
      }
    }
    if (wrong.empty()) wrong = std::move(error);
    if (bundle) bundle->Unload(true);
  });
  if (!wrong.empty()) return wrong;
  if (std::find(answered.begin(), answered.end(), false) != answered.end()) {
    return "a load was not answered";
  }
  if (std::filesystem::exists(damagedPath)) return "the damaged file was kept";
  return {};
}

// Times `road` over the `count` cached files after one checked run of it.
void RunVerifyCachedBundles(benchmark::State& state, VerifiedLoadRoad road) {
  const int64_t count = state.range(0);
  const auto& files = CachedBundleFiles(count);
  if (const std::string wrong = VerifiedLoadsMismatch(road, count); !wrong.empty()) {
    state.SkipWithError(wrong.c_str());
    return;
  }
  const VerifiedLoads loads = CachedBundleLoads(count);
  for (auto _ : state) {
    road(loads, [](std::size_t, const std::shared_ptr<platform::engine::AssetBundle>& bundle) {
      benchmark::DoNotOptimize(bundle.get());
      bundle->Unload(true);
    });
  }
  state.SetBytesProcessed(state.iterations() * TotalBytes(files, count));
}

// LoadVerifiedAll: the files read on a second thread while the calling one checks them, timed by
// the wall clock.
void LoadAllAtOnce(const VerifiedLoads& loads,
                   const platform::engine::BundleCache::VerifiedLoadHandler& loaded) {
  platform::engine::BundleCache::LoadVerifiedAll(loads, loaded);
}

void BM_VerifyCachedBundles(benchmark::State& state) {
  RunVerifyCachedBundles(state, LoadAllAtOnce);
}
BENCHMARK(BM_VerifyCachedBundles)->Arg(2000)->Unit(benchmark::kMillisecond)->UseRealTime();

// LoadVerified of each in turn, on one thread; under a ReadAhead of them all, as the application's
// warm-up asks the cache for its set: the files read on the read-ahead's thread, each checked on
// this one.
void LoadInTurn(const VerifiedLoads& loads,
                const platform::engine::BundleCache::VerifiedLoadHandler& loaded) {
  for (std::size_t i = 0; i < loads.size(); ++i) {
    loaded(i, platform::engine::BundleCache::LoadVerified(loads[i].Name, loads[i].Hash,
                                                          loads[i].Expected));
  }
}

void LoadInTurnReadAhead(const VerifiedLoads& loads,
                         const platform::engine::BundleCache::VerifiedLoadHandler& loaded) {
  std::vector<platform::engine::BundleCache::CachedVersion> versions;
  versions.reserve(loads.size());
  for (const auto& load : loads) versions.push_back({load.Name, load.Hash});
  const platform::engine::BundleCache::ReadAhead ahead(std::move(versions));
  LoadInTurn(loads, loaded);
}

void BM_VerifyCachedBundlesOneByOne(benchmark::State& state) {
  RunVerifyCachedBundles(state, LoadInTurn);
}
BENCHMARK(BM_VerifyCachedBundlesOneByOne)->Arg(2000)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_VerifyCachedBundlesReadAhead(benchmark::State& state) {
  RunVerifyCachedBundles(state, LoadInTurnReadAhead);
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

// Which bundles of the stored manifest the new one drops (5 %) and raises (10 %), and which are
// required; the expectations of the checks below are made from these alone.
bool BenchDropped(int64_t i) { return i % 20 == 0; }
bool BenchRaised(int64_t i) { return i % 10 == 1; }
bool BenchRequired(int64_t i) { return i % 4 == 0; }

// Three version keys, eight assets and up to two dependencies per entry.
BundleEntry BenchEntry(int64_t i, int32_t bundleVersion) {
  BundleEntry entry;
  entry.Name = BenchName(i);
  entry.IsRequired = BenchRequired(i);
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
    if (BenchDropped(i)) continue;
    manifests.fresh.BundlesByName.Set(BenchName(i), BenchEntry(i, BenchRaised(i) ? 2 : 1));
  }
  for (int64_t i = count; i < count + count / 20; ++i) {
    manifests.fresh.BundlesByName.Set(BenchName(i), BenchEntry(i, 1));
  }
  return manifests;
}

// What differs between two manifests, or empty: the same entries in the same order, member by
// member.
std::string ManifestMismatch(const BundleManifest& got, const BundleManifest& expected) {
  if (got.BundlesByName.size() != expected.BundlesByName.size()) {
    return std::to_string(got.BundlesByName.size()) + " entries, not " +
           std::to_string(expected.BundlesByName.size());
  }
  if (got.SoundPackageByName.size() != expected.SoundPackageByName.size()) {
    return "the sound packages differ";
  }
  auto at = expected.BundlesByName.begin();
  for (const auto& [key, entry] : got.BundlesByName) {
    const auto& [expectedKey, want] = *at++;
    if (key != expectedKey) return "entry " + key + " where " + expectedKey + " was expected";
    if (entry.Name != want.Name || entry.Tag != want.Tag || entry.IsRequired != want.IsRequired ||
        entry.IsLocal != want.IsLocal || entry.DownloadPriority != want.DownloadPriority ||
        entry.Size != want.Size ||
        entry.InfoByClientVersion.size() != want.InfoByClientVersion.size()) {
      return "entry " + key + " differs";
    }
    auto build = want.InfoByClientVersion.begin();
    for (const auto& [version, info] : entry.InfoByClientVersion) {
      const auto& [expectedVersion, expectedInfo] = *build++;
      if (version != expectedVersion || !(info == expectedInfo)) {
        return "entry " + key + "'s build " + version + " differs";
      }
    }
  }
  return {};
}

// What the clean-up of the stored manifest's `count` bundles left wrong in the cache, or empty:
// every version of a dropped or raised bundle removed, every other one kept.
std::string ObsoleteMismatch(int64_t count) {
  int64_t obsolete = 0;
  int64_t obsoleteRemoved = 0;
  int64_t keptRemoved = 0;
  for (int64_t i = 0; i < count; ++i) {
    const bool removed = !platform::engine::BundleCache::IsVersionCached(BenchName(i), kBenchHash);
    if (BenchDropped(i) || BenchRaised(i)) {
      ++obsolete;
      obsoleteRemoved += removed ? 1 : 0;
    } else {
      keptRemoved += removed ? 1 : 0;
    }
  }
  if (obsoleteRemoved == obsolete && keptRemoved == 0) return {};
  return "the clean-up removed " + std::to_string(obsoleteRemoved) + " of the " +
         std::to_string(obsolete) + " obsolete versions and " + std::to_string(keptRemoved) +
         " of the " + std::to_string(count - obsolete) + " kept ones";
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

// The clean-up, checked once over a cache holding every old version, then timed over a cache that
// holds none, with no executor: the diff and a folder look-up for each obsolete name.
void BM_ObsoleteDiff(benchmark::State& state) {
  BenchFolder();
  const BenchExecutorSlot executor(false);
  const int64_t count = state.range(0);
  const auto manifests = MakeBenchManifests(count);
  bundles::AssetBundleStorage storage;
  storage.Initialize(AppVersion{1, 89, 0});
  PutOldVersionsInCache(manifests.old);
  storage.CleanupObsoleteBundles(&manifests.old, manifests.fresh);
  const std::string wrong = ObsoleteMismatch(count);
  for (const auto& [name, entry] : manifests.old.BundlesByName) {
    platform::engine::BundleCache::ClearAllCachedVersions(name);
  }
  if (!wrong.empty()) {
    state.SkipWithError(wrong.c_str());
    return;
  }
  for (auto _ : state) storage.CleanupObsoleteBundles(&manifests.old, manifests.fresh);
}
BENCHMARK(BM_ObsoleteDiff)->Arg(5000)->Unit(benchmark::kMillisecond);

// The required bundles' bytes that the cache lacks.
int64_t MissingRequiredSize(const bundles::AssetBundleStorage& storage) {
  int64_t size = 0;
  for (const auto& info : storage.GetRequiredBundleInfos()) {
    if (!storage.HasDownloaded(*info)) size += info->Size();
  }
  return size;
}

void BM_RequiredSize(benchmark::State& state) {
  const int64_t count = state.range(0);
  const int64_t cached = count / 3;
  CachedBundleFiles(cached);
  for (int64_t i = cached; i < count; ++i) {
    platform::engine::BundleCache::ClearAllCachedVersions(BenchName(i));
  }
  auto manifests = MakeBenchManifests(count);
  bundles::AssetBundleStorage storage;
  storage.Initialize(AppVersion{1, 89, 0});
  storage.ProcessRemoteManifest(manifests.old,
                                std::make_shared<bundles::BundleUrlBuilderWrapper>(
                                    "https://cdn.invalid", bundles::TextureCompressionType::ETC2));
  int64_t required = 0;
  int64_t missing = 0;
  for (int64_t i = 0; i < count; ++i) {
    if (!BenchRequired(i)) continue;
    ++required;
    if (i >= cached) missing += 32 * 1024;
  }
  const int64_t got = MissingRequiredSize(storage);
  if (static_cast<int64_t>(storage.GetRequiredBundleInfos().size()) != required || got != missing) {
    state.SkipWithError(("the required set lacks " + std::to_string(got) + " bytes of " +
                         std::to_string(storage.GetRequiredBundleInfos().size()) +
                         " bundles, not " + std::to_string(missing) + " of " +
                         std::to_string(required))
                            .c_str());
    return;
  }
  for (auto _ : state) benchmark::DoNotOptimize(MissingRequiredSize(storage));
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

// One manifest step's service over the stored old pair and a cache of every old version, asked
// for the stored hash as the loading screen asks before the authentication whose reply brings the
// new manifest.
struct ManifestStep {
  std::shared_ptr<platform::engine::GameObject> object;
  std::shared_ptr<bundles::AssetBundleManager> manager;
  std::shared_ptr<game::BundleService> service;
};

ManifestStep PrepareManifestStep(platform::engine::Host& host,
                                 bundles::FileSystemBundleManifestStorage& stored,
                                 const BundleManifest& old) {
  stored.SaveManifest(old, "old-hash");
  PutOldVersionsInCache(old);
  ManifestStep step;
  step.object = host.CreateObject("Bundles");
  step.manager = step.object->AddComponent<bundles::AssetBundleManager>();
  step.service = std::make_shared<game::BundleService>(step.manager);
  step.service->Initialize().Wait();
  benchmark::DoNotOptimize(step.service->GetManifestHash());
  return step;
}

// The stored pair is written on the executor after the step; written here before the next step
// stores the old pair again. The folders' removals run after the step, as after the loading
// screen's; the next step starts once they are done: none is left pending or under way (each
// runs with the pending list's lock held), and what the flush moved aside is gone from the trash
// (at most ten seconds).
void FinishManifestStep(ManifestStep& step) {
  step.service->Unload();
  platform::engine::DestroyImmediate(*step.object);
  platform::engine::BundleCache::MovePendingToTrash();
  for (int waited = 0; platform::engine::BundleCache::HasTrash() && waited < 10000; ++waited) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

// What one step got wrong, or empty: the manager's table holds every new entry with its build
// (the built-in manifest is empty, so none is dropped and none made required), the stored pair is
// the new manifest under the new hash, and the clean-up removed exactly the obsolete versions.
std::string ManifestStepMismatch(platform::engine::Host& host,
                                 bundles::FileSystemBundleManifestStorage& stored,
                                 const BenchManifests& manifests, const std::string& freshText) {
  ManifestStep step = PrepareManifestStep(host, stored, manifests.old);
  step.service->SetManifest("https://cdn.invalid", freshText, "new-hash");
  std::string wrong;
  const auto& storage = *step.manager->Storage();
  if (storage.GetRemoteBundleInfos().size() != manifests.fresh.BundlesByName.size()) {
    wrong = "the table holds " + std::to_string(storage.GetRemoteBundleInfos().size()) +
            " remote bundles, not " + std::to_string(manifests.fresh.BundlesByName.size());
  }
  for (const auto& [name, entry] : manifests.fresh.BundlesByName) {
    if (!wrong.empty()) break;
    const auto info = storage.FindBundleInfo(name);
    if (!info || info->IsRequired() != entry.IsRequired ||
        !(info->ClientVersionInfo() == entry.InfoByClientVersion["1.89.0"])) {
      wrong = name + " is not in the table as the manifest lists it";
    }
  }
  FinishManifestStep(step);
  if (!wrong.empty()) return wrong;
  bundles::FileSystemBundleManifestStorage written;
  if (written.LoadManifestHash() != std::optional<std::string>("new-hash")) {
    return "the stored hash is not the new one";
  }
  const auto manifest = written.LoadManifest();
  if (!manifest) return "no stored manifest";
  if (wrong = ManifestMismatch(*manifest, manifests.fresh); !wrong.empty()) {
    return "the stored manifest: " + wrong;
  }
  return ObsoleteMismatch(static_cast<int64_t>(manifests.old.BundlesByName.size()));
}

// The manifest step; with `onExecutor` the work it hands over runs on the executor after it, else
// in it.
void RunManifestApply(benchmark::State& state, bool onExecutor) {
  auto& host = BenchHost();
  const BenchExecutorSlot executor(onExecutor);
  const auto manifests = MakeBenchManifests(state.range(0));
  const std::string freshText = json::ToJsonStr(manifests.fresh);
  bundles::FileSystemBundleManifestStorage stored;
  if (const std::string wrong = ManifestStepMismatch(host, stored, manifests, freshText);
      !wrong.empty()) {
    state.SkipWithError(wrong.c_str());
    return;
  }
  for (auto _ : state) {
    state.PauseTiming();
    ManifestStep step = PrepareManifestStep(host, stored, manifests.old);
    state.ResumeTiming();
    step.service->SetManifest("https://cdn.invalid", freshText, "new-hash");
    state.PauseTiming();
    FinishManifestStep(step);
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
  const auto parsed = json::FromJsonStr<BundleManifest>(freshText);
  const std::string wrong =
      parsed ? ManifestMismatch(*parsed, manifests.fresh) : std::string("the text parsed as null");
  if (!wrong.empty()) {
    state.SkipWithError(("the parsed manifest: " + wrong).c_str());
    return;
  }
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
