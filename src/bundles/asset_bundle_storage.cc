/*
 * Turns bundle manifests into a table of bundle infos by name, and keeps a second table of the
 * bundles now in memory. For each manifest entry it picks the build with the greatest client
 * version the running client can use; a remote manifest may replace a known info only with a newer
 * build. When the previous manifest is given too, cached files it made obsolete are then removed,
 * on the executor if there is one. Lookups, download lists and the dependency walk all read these
 * two tables, so the client version and a manifest must be set first.
 */
#include "bundles/asset_bundle_storage.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string_view>
#include <unordered_set>
#include <utility>

#include "base/exceptions.h"
#include "base/executor.h"
#include "base/format.h"
#include "core/app/services.h"
#include "logging/log_manager.h"
#include "platform/engine/asset_bundle.h"
#include "platform/engine/bundle_cache.h"
#include "platform/engine/console.h"

namespace bundles {
namespace {

constexpr std::string_view kStorageTag = "[Asset Bundles]";

logging::ILog& AssetBundleStorageLog() {
  static logging::ILog& log = logging::LogManager::GetLogger("AssetBundleStorage");
  return log;
}

// Highest priority first. The sort is stable, so bundles of equal priority keep the order of the
// info table.
void SortByPriority(std::vector<BundleInfoPtr>& infos) {
  std::stable_sort(infos.begin(), infos.end(), [](const BundleInfoPtr& a, const BundleInfoPtr& b) {
    return static_cast<int32_t>(a->DownloadPriority()) >
           static_cast<int32_t>(b->DownloadPriority());
  });
}

// Looks only at the part after the last slash, and needs at least one character after the dot:
// "ui.v2/icon" and "icon." have no extension, "ui/icon.png" has one.
bool HasExtension(std::string_view url) {
  const auto slash = url.rfind('/');
  const auto segment = slash == std::string_view::npos ? url : url.substr(slash + 1);
  const auto dot = segment.find('.');
  return dot != std::string_view::npos && dot + 1 < segment.size();
}

// Removes the cache's trash on the executor, or here when there is none.
void RemoveBundleTrash() {
  // Read before posting and captured by value, so the task works on the folder as it was at the
  // call.
  const auto folder = platform::engine::BundleCache::Folder();
  if (const auto executor = core::Pull<base::IExecutor>().Get()) {
    executor->Post([folder] { platform::engine::BundleCache::EmptyTrash(folder); });
    return;
  }
  platform::engine::BundleCache::EmptyTrash(folder);
}

// The pending folders removed where they lie, and then what the main thread's operations moved
// into the trash meanwhile, on `executor`; here when it cannot take them.
void RemovePendingBundles(base::IExecutor& executor) {
  const auto folder = platform::engine::BundleCache::Folder();
  const auto remove = [folder] {
    platform::engine::BundleCache::RemovePending();
    platform::engine::BundleCache::EmptyTrashIfMovedInto(folder);
  };
  // The task is posted as a copy, so when Post throws it is still whole and can run here instead.
  try {
    executor.Post(remove);
  } catch (...) {
    remove();
  }
}

using BuildByVersion = base::Dictionary<std::string, BundleClientVersionInfo>;

// The greatest version of `builds` not above the client's, with its entry and position; no
// version when every one is above it.
struct BestOfBuilds {
  std::optional<AppVersion> version;
  // Points into the map searched, so it holds only while that map lives and is not changed.
  const BuildByVersion::value_type* at = nullptr;
  std::ptrdiff_t position = -1;
};

// A key that does not parse throws the parser's error.
BestOfBuilds BestBuild(const BuildByVersion& builds, const AppVersion& clientVersion) {
  BestOfBuilds best;
  std::ptrdiff_t position = 0;
  for (const auto& pair : builds) {
    const AppVersion version = AppVersion::Parse(pair.first);
    // With keys for versions 1, 3 and 5 and a client at version 4, 5 is passed over and 3 is
    // chosen at position 1. The comparison is strict, so of two keys that parse to equal versions
    // the first one wins.
    if (!version.IsGreater(clientVersion) && (!best.version || version.IsGreater(*best.version))) {
      best.version = version;
      best.at = &pair;
      best.position = position;
    }
    ++position;
  }
  return best;
}

// The same keys in the same order, which choose the same build.
bool HaveSameVersionKeys(const BundleEntry& a, const BundleEntry& b) {
  // Equal sizes are required first, so the second iterator cannot run past its end in the loop.
  if (a.InfoByClientVersion.size() != b.InfoByClientVersion.size()) return false;
  auto other = b.InfoByClientVersion.begin();
  for (const auto& [key, build] : a.InfoByClientVersion) {
    if (key != other->first) return false;
    ++other;
  }
  return true;
}

// The build of `builds` under `text` (the chosen version's), found at `position` when that is
// where it lies. A text that is no key throws the map's error.
const BundleClientVersionInfo& BuildUnder(const BuildByVersion& builds, const std::string& text,
                                          std::ptrdiff_t position) {
  // A negative position means it is not known. A known one is still checked against the text
  // before it is used, and a mismatch falls through to the lookup by key.
  if (position >= 0) {
    const auto& pair = *std::next(builds.begin(), position);
    if (pair.first == text) return pair.second;
  }
  return builds[text];
}

}  // namespace

// An open-addressed table of the names over the entries in the order added: one block for the
// entries and one for the slots, where a table of nodes would allocate one per entry.
class AssetBundleStorage::NewEntries {
 public:
  explicit NewEntries(std::size_t count) {
    // Doubles until at least twice the count fits: 20 entries need 40 slots and get 64. Adding no
    // more than the announced count therefore never makes the table grow.
    std::size_t capacity = 16;
    while (capacity < count * 2) capacity *= 2;
    _slots.resize(capacity);
    _entries.reserve(count);
  }

  // Adds `entry` under its name unless the name is held already.
  void TryAdd(const BundleEntry& entry, std::optional<ChosenBuild> chosen) {
    // Must come before the slot is looked up, since growing replaces the slots and would leave
    // that reference dangling. With 16 slots, the ninth entry triggers it.
    if (_entries.size() * 2 >= _slots.size()) Grow();
    const std::size_t hash = std::hash<std::string_view>{}(entry.Name);
    Slot& slot = SlotOf(entry.Name, hash);
    if (slot.index != 0) return;
    // Only a pointer to the entry is kept, and the slot's name is a view of the entry's own, so
    // the manifest must outlive this table and its names must not change.
    _entries.push_back(NewEntry{&entry, std::move(chosen)});
    slot = Slot{hash, entry.Name, static_cast<uint32_t>(_entries.size())};
  }

  // The entry held under `name`, or null.
  NewEntry* Find(std::string_view name) {
    // The pointer returned goes into the vector of entries, so a later TryAdd may invalidate it;
    // look up only after all entries are added.
    const Slot& slot = SlotOf(name, std::hash<std::string_view>{}(name));
    return slot.index == 0 ? nullptr : &_entries[slot.index - 1];
  }

 private:
  struct Slot {
    // Kept so that growing need not hash the names again, and so that most unequal names are told
    // apart without comparing text.
    std::size_t hash = 0;
    std::string_view name;
    uint32_t index = 0;  // in the entries, plus one; 0 when free
  };

  // The slot holding `name`, or the free one where it would go.
  Slot& SlotOf(std::string_view name, std::size_t hash) {
    // The slot count is a power of two, so masking equals taking the remainder, and the probe
    // wraps from the last slot to the first.
    const std::size_t mask = _slots.size() - 1;
    // The loop ends because at least half of the slots are free. Names are never removed, so
    // reaching a free slot proves the name is absent.
    for (std::size_t at = hash & mask;; at = (at + 1) & mask) {
      Slot& slot = _slots[at];
      if (slot.index == 0 || (slot.hash == hash && slot.name == name)) return slot;
    }
  }

  void Grow() {
    std::vector<Slot> slots(_slots.size() * 2);
    std::swap(slots, _slots);
    // After the swap this walks the old slots and places each in the larger table. The entries do
    // not move, so the stored indexes stay right.
    for (const Slot& held : slots) {
      if (held.index != 0) SlotOf(held.name, held.hash) = held;
    }
  }

  std::vector<NewEntry> _entries;
  std::vector<Slot> _slots;  // a power of two, at most half full
};

void AssetBundleStorage::Initialize(AppVersion clientVersion) {
  // Every choice of a build below is measured against this version, so it has to be set before a
  // manifest is processed.
  _clientVersion = clientVersion;
  // Folders a crash left in the trash.
  if (platform::engine::BundleCache::HasTrash()) RemoveBundleTrash();
}

std::optional<AppVersion> AssetBundleStorage::ChooseVersion(const BundleEntry& entry,
                                                            const AppVersion& clientVersion) {
  return BestBuild(entry.InfoByClientVersion, clientVersion).version;
}

AssetBundleStorage::ChosenBuild AssetBundleStorage::ChooseBuild(const BundleEntry& entry,
                                                                const AppVersion& clientVersion) {
  const BestOfBuilds best = BestBuild(entry.InfoByClientVersion, clientVersion);
  ChosenBuild chosen;
  chosen.version = best.version;
  // No build suits this client: the text stays empty and the build pointer null, and callers must
  // test the version before using either.
  if (!best.version) return chosen;
  chosen.text = best.version->ToString();
  // The invariant of the keys: the build lies under its version's canonical text, most often
  // the very key chosen; otherwise it is looked up where it is needed.
  if (best.at->first == chosen.text) {
    chosen.build = &best.at->second;
    chosen.position = best.position;
  }
  return chosen;
}

// Entries with a suitable build replace any info of the same name, without comparing versions.
void AssetBundleStorage::ProcessLocalManifest(BundleManifest& manifest) {
  ProcessManifest(manifest, ManifestRule::Local);
}

void AssetBundleStorage::ProcessRemoteManifest(
    BundleManifest& manifest, std::shared_ptr<const BundleUrlBuilderWrapper> urlBuilder) {
  // From here on HasDownloaded may consult the cache; without a builder it reports remote bundles
  // outside memory as not downloaded.
  _urlBuilder = std::move(urlBuilder);
  ProcessManifest(manifest, ManifestRule::Remote);
}

void AssetBundleStorage::ProcessRemoteManifest(
    const BundleManifest* oldManifest, BundleManifest& newManifest,
    std::shared_ptr<const BundleUrlBuilderWrapper> urlBuilder) {
  _urlBuilder = std::move(urlBuilder);
  // The clean-up compares against the choices the rule made, not made again.
  NewEntries newEntries(oldManifest ? newManifest.BundlesByName.size() : 0);
  // Has to run before the clean-up, because it fills the table of new entries. No owner is passed,
  // so each info gets its own copy of its build and does not depend on the caller's manifest.
  ProcessManifest(newManifest, ManifestRule::Remote, oldManifest ? &newEntries : nullptr);
  CleanupObsoleteBundles(oldManifest, newEntries);
}

void AssetBundleStorage::ProcessRemoteManifest(
    const BundleManifest* oldManifest, const std::shared_ptr<BundleManifest>& newManifest,
    std::shared_ptr<const BundleUrlBuilderWrapper> urlBuilder) {
  // Checked before anything is assigned, so a null manifest leaves the storage unchanged.
  if (!newManifest) throw base::ArgumentNullException("newManifest");
  _urlBuilder = std::move(urlBuilder);
  NewEntries newEntries(oldManifest ? newManifest->BundlesByName.size() : 0);
  // Passing the manifest as owner lets the infos point at its builds instead of copying them; the
  // manifest then lives as long as any such info.
  ProcessManifest(*newManifest, ManifestRule::Remote, oldManifest ? &newEntries : nullptr,
                  newManifest);
  CleanupObsoleteBundles(oldManifest, newEntries);
}

void AssetBundleStorage::ProcessManifest(BundleManifest& manifest, ManifestRule rule,
                                         NewEntries* newEntries,
                                         const std::shared_ptr<const BundleManifest>& owner) {
  for (auto& [key, entry] : manifest.BundlesByName) {
    ChosenBuild chosen = ChooseBuild(entry, _clientVersion);
    if (!chosen.version) {
      // Recorded even without a usable build, so the clean-up sees that the name still exists and
      // does not take the bundle for a dropped one.
      if (newEntries) newEntries->TryAdd(entry, std::move(chosen));
      continue;
    }
    // Copied out because the choice is moved into the table below. The build reference stays
    // valid, since it points into the manifest entry and not into the choice.
    const AppVersion version = *chosen.version;
    const BundleClientVersionInfo& build =
        chosen.build ? *chosen.build : entry.InfoByClientVersion[chosen.text];
    if (newEntries) newEntries->TryAdd(entry, std::move(chosen));
    // Comes after the recording, so refused entries are known to the clean-up too, and before the
    // info is made, because agreeing may change the entry's flags that the info takes over.
    if (rule == ManifestRule::Remote && !RemoteRuleAgrees(entry, version, build)) continue;
    auto shared = owner ? std::shared_ptr<const BundleClientVersionInfo>(owner, &build)
                        : std::make_shared<const BundleClientVersionInfo>(build);
    _bundleInfos.Set(entry.Name,
                     std::make_shared<const BundleInfo>(std::move(shared), entry.Name, entry.Tag,
                                                        version, entry.IsRequired, entry.IsLocal,
                                                        entry.DownloadPriority, entry.Size));
  }
}

// Decides whether a remote entry may replace the known info. Unknown names pass with their flags
// as they are. If client version 3 with bundle version 7 is known, an offer of 3 with 7 is refused
// and one of 3 with 8 accepted; an offer for client version 2 is refused whatever its bundle
// version.
bool AssetBundleStorage::RemoteRuleAgrees(BundleEntry& entry, const AppVersion& version,
                                          const BundleClientVersionInfo& build) {
  BundleInfoPtr known;
  if (!_bundleInfos.TryGetValue(entry.Name, known)) return true;
  if (known->ClientVersion().IsGreater(version) ||
      known->ClientVersionInfo().BundleVersion >= build.BundleVersion) {
    return false;
  }
  // Written into the caller's manifest, not only into the new info. With the local flag off,
  // HasDownloaded asks the cache for the new build instead of answering yes at once.
  entry.IsRequired = true;
  entry.IsLocal = false;
  LoadedBundle loaded;
  if (_loadedBundles.TryGetValue(entry.Name, loaded)) {
    if (loaded) loaded->Unload(false);
    // Dropping the old handle makes HasInMemory answer no, so the outdated bundle is not taken for
    // the new one. The handle itself may be null, hence the test above.
    _loadedBundles.Remove(entry.Name);
  }
  return true;
}

void AssetBundleStorage::CleanupObsoleteBundles(const BundleManifest* oldManifest,
                                                const BundleManifest& newManifest) const {
  if (!oldManifest) return;
  NewEntries newEntries(newManifest.BundlesByName.size());
  // This manifest has not passed through the rule here, so no choices are given and each is made
  // when first needed.
  for (const auto& [key, entry] : newManifest.BundlesByName) newEntries.TryAdd(entry, std::nullopt);
  CleanupObsoleteBundles(oldManifest, newEntries);
}

void AssetBundleStorage::CleanupObsoleteBundles(const BundleManifest* oldManifest,
                                                NewEntries& newEntries) const {
  if (!oldManifest) return;
  const auto executor = core::Pull<base::IExecutor>().Get();
  // Views of names inside the old manifest, which outlives this call.
  std::vector<std::string_view> obsoleteNames;  // their removals left to the executor
  for (const auto& [key, oldEntry] : oldManifest->BundlesByName) {
    bool obsolete = false;
    NewEntry* const found = newEntries.Find(oldEntry.Name);
    if (!found) {
      platform::engine::Console::Log(base::Format(
          "{1} {0} is obsolete, it will be removed from device.", oldEntry.Name, kStorageTag));
      obsolete = true;
    } else {
      const BundleEntry& newEntry = *found->entry;
      std::optional<ChosenBuild>& newChoice = found->chosen;
      // The same keys choose the same build, and fail to parse alike: chosen once.
      const bool sameKeys = HaveSameVersionKeys(oldEntry, newEntry);
      std::optional<AppVersion> oldVersion;
      if (!sameKeys) oldVersion = ChooseVersion(oldEntry, _clientVersion);
      // The result is kept in the table entry. It must precede the next line, which reuses it as
      // the old choice when the keys match.
      if (!newChoice) newChoice = ChooseBuild(newEntry, _clientVersion);
      if (sameKeys) oldVersion = newChoice->version;
      const auto& newVersion = newChoice->version;
      // If either side has no build for this client, there is nothing to compare and the cached
      // files stay.
      if (oldVersion && newVersion) {
        // Any difference counts, also a step down from version 3 to version 2.
        if (!(*oldVersion == *newVersion)) {
          obsolete = true;
        } else {
          const std::string& text = newChoice->text;
          const auto& oldBuild =
              BuildUnder(oldEntry.InfoByClientVersion, text, sameKeys ? newChoice->position : -1);
          const auto& newBuild =
              newChoice->build ? *newChoice->build : newEntry.InfoByClientVersion[text];
          // Within one client version only a higher bundle version makes the old files obsolete: 4
          // against 5 does, 5 against 5 or 6 against 5 does not.
          obsolete = oldBuild.BundleVersion < newBuild.BundleVersion;
        }
      }
    }
    if (!obsolete) continue;
    if (executor) {
      obsoleteNames.push_back(oldEntry.Name);
    } else {
      // Without an executor the files are removed during this call, one bundle at a time.
      platform::engine::BundleCache::ClearAllCachedVersions(oldEntry.Name);
    }
  }
  if (executor && platform::engine::BundleCache::MoveAllCachedVersionsToTrashLater(obsoleteNames)) {
    RemovePendingBundles(*executor);
  }
}

// Goes by the name alone: a bundle registered with a null handle, or from another build of the
// same name, counts as well.
bool AssetBundleStorage::HasInMemory(const BundleInfo& info) const {
  return _loadedBundles.ContainsKey(info.Name());
}

bool AssetBundleStorage::HasDownloaded(const BundleInfo& info) const {
  if (HasInMemory(info) || info.IsLocal()) return true;
  // The cache is asked for this exact hash, so a cached copy with a different hash does not count
  // as downloaded.
  return _urlBuilder != nullptr &&
         platform::engine::BundleCache::IsVersionCached(info.Name(), info.GetHash128());
}

BundleInfoPtr AssetBundleStorage::FindBundleInfo(std::string_view name) const {
  BundleInfoPtr info;
  _bundleInfos.TryGetValue(std::string(name), info);
  return info;
}

BundleInfoPtr AssetBundleStorage::FindBundleInfo(const BundleEntry& entry) const {
  return FindBundleInfo(entry.Name);
}

BundleInfoPtr AssetBundleStorage::FindBundleInfoByAssetUrl(std::string_view assetUrl) const {
  // A url with an extension must equal a listed asset exactly; one without is left to the info's
  // own match. Either way the infos are scanned in table order and the first match wins, so the
  // cost grows with the number of bundles.
  const bool withExtension = HasExtension(assetUrl);
  for (const auto& [name, info] : _bundleInfos) {
    if (withExtension) {
      const auto& assets = info->ClientVersionInfo().Assets;
      if (std::find(assets.begin(), assets.end(), assetUrl) != assets.end()) return info;
    } else if (info->HasAssetNoExtension(assetUrl)) {
      return info;
    }
  }
  return nullptr;
}

LoadedBundle AssetBundleStorage::GetAssetBundle(const BundleInfo& info) const {
  LoadedBundle bundle;
  if (!_loadedBundles.TryGetValue(info.Name(), bundle)) {
    // Asking for a bundle that is not registered is an error, so callers check HasInMemory first.
    throw base::KeyNotFoundException("Asset Bundle " + info.Name() + " was not yet loaded");
  }
  return bundle;
}

std::vector<BundleInfoPtr> AssetBundleStorage::GetRequiredBundleInfos() const {
  std::vector<BundleInfoPtr> infos;
  for (const auto& [name, info] : _bundleInfos) {
    if (info->IsRequired()) infos.push_back(info);
  }
  SortByPriority(infos);
  return infos;
}

// Unlike the lists of required, local and downloadable bundles, this one is not sorted by priority
// and keeps the table's order.
std::vector<BundleInfoPtr> AssetBundleStorage::GetRemoteBundleInfos() const {
  std::vector<BundleInfoPtr> infos;
  for (const auto& [name, info] : _bundleInfos) {
    if (!info->IsLocal()) infos.push_back(info);
  }
  return infos;
}

std::vector<BundleInfoPtr> AssetBundleStorage::GetLocalBundleInfos() const {
  std::vector<BundleInfoPtr> infos;
  for (const auto& [name, info] : _bundleInfos) {
    if (info->IsLocal()) infos.push_back(info);
  }
  SortByPriority(infos);
  return infos;
}

std::vector<BundleInfoPtr> AssetBundleStorage::GetBundleInfosForDownload() const {
  std::vector<BundleInfoPtr> infos;
  for (const auto& [name, info] : _bundleInfos) {
    // Can cost one cache query per remote bundle that is not in memory.
    if (!HasDownloaded(*info)) infos.push_back(info);
  }
  SortByPriority(infos);
  return infos;
}

// Appends to the set whatever the bundle needs, directly or through others, and keeps what the set
// already held. The bundle itself is not added unless a cycle of dependencies leads back to it.
void AssetBundleStorage::CollectDependencies(const BundleInfo& info,
                                             std::vector<BundleInfoPtr>& set) const {
  // What the set holds already, so a long chain is walked in linear time.
  std::unordered_set<const BundleInfo*> collected;
  collected.reserve(set.size());
  for (const auto& held : set) collected.insert(held.get());
  CollectDependencies(info, set, collected);
}

void AssetBundleStorage::CollectDependencies(
    const BundleInfo& info, std::vector<BundleInfoPtr>& set,
    std::unordered_set<const BundleInfo*>& collected) const {
  // Each frame: a bundle and the position of the next of its dependencies to look at.
  std::vector<std::pair<const BundleInfo*, std::size_t>> stack{{&info, 0}};
  while (!stack.empty()) {
    auto& [current, next] = stack.back();
    const auto& dependencies = current->ClientVersionInfo().Dependencies;
    if (next >= dependencies.size()) {
      stack.pop_back();
      continue;
    }
    // The position is advanced before the push at the end of the loop, which may move the stack's
    // storage and invalidate both references.
    const std::string& name = dependencies[next++];
    const BundleInfoPtr dependency = FindBundleInfo(name);
    // A missing dependency is logged and skipped; the rest are still collected.
    if (!dependency) {
      platform::engine::Console::Error(
          base::Format("{2} Dependency {0} for {1} not found", name, current->Name(), kStorageTag));
      continue;
    }
    // Skips bundles already in the set, which also ends the walk on circular dependencies.
    if (!collected.insert(dependency.get()).second) continue;
    set.push_back(dependency);
    stack.emplace_back(dependency.get(), 0);
  }
}

void AssetBundleStorage::RegisterLoadedBundle(const BundleInfo& info, LoadedBundle bundle) {
  _loadedBundles.Set(info.Name(), std::move(bundle));
}

void AssetBundleStorage::Unload(bool unloadAllLoadedObjects) {
  for (const auto& [name, bundle] : _loadedBundles) {
    if (bundle) bundle->Unload(unloadAllLoadedObjects);
  }
  _loadedBundles.Clear();
  // The infos go as well, so lookups find nothing until a manifest is processed again.
  _bundleInfos.Clear();
}

// Drops one bundle from memory, together with its loaded objects, but keeps its info, so the
// bundle can still be found and requested again.
void AssetBundleStorage::Unload(std::string_view bundleName) {
  LoadedBundle bundle;
  const std::string name(bundleName);
  if (!_loadedBundles.TryGetValue(name, bundle)) {
    AssetBundleStorageLog().WarnFormat("You are trying to unload {0} bunlde which is not loaded.",
                                       name);
    return;
  }
  if (bundle) bundle->Unload(true);
  _loadedBundles.Remove(name);
}

}  // namespace bundles
