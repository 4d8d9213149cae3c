/*
 * Ties the bundle parts together: the storage knows which bundles exist and where they are, the
 * loader loads one, and the request processor runs the requests. Initialize comes first and
 * connects them; then a remote manifest, cached or new, fills the storage and gives the loader its
 * address. The load methods look up bundle infos, filter them, add their dependencies and pass the
 * set to the processor, returning one operation to wait on. Failures come back from the processor
 * and are raised again as BundleFailed.
 */
#include "bundles/asset_bundle_manager.h"

#include <algorithm>
#include <filesystem>
#include <unordered_set>
#include <utility>

#include "base/exceptions.h"
#include "base/executor.h"
#include "base/format.h"
#include "core/app/services.h"
#include "logging/log_manager.h"
#include "platform/engine/application.h"
#include "platform/engine/text_asset.h"

namespace bundles {
namespace {

logging::ILog& AssetBundleManagerLog() {
  static logging::ILog& log = logging::LogManager::GetLogger("AssetBundleManager");
  return log;
}

}  // namespace

void IAssetBundleManager::ThrowNotLoadableSync() {
  throw base::InvalidOperationException("Asset can not be loaded sync.");
}

// Only the part after the last slash is looked at, so a dot in a folder name does not count:
// "ui/v1.2/icon" is looked up in the bundle, while "ui/icon.png" is returned as it is. Without a
// match the URL stays unchanged.
std::string IAssetBundleManager::WithAssetExtension(const std::string& url,
                                                    const BundleInfo& info) {
  const auto slash = url.rfind('/');
  const std::string_view last =
      slash == std::string::npos ? std::string_view(url) : std::string_view(url).substr(slash + 1);
  if (last.find('.') != std::string_view::npos) return url;
  return BundleInfo::FindUrlWithExtension(url, info).value_or(url);
}

// A null loader means the standard one; the other parts are always made here.
AssetBundleManager::AssetBundleManager(std::shared_ptr<IAssetBundleLoader> loader)
    : _storage(std::make_shared<AssetBundleStorage>()),
      _loader(loader ? std::move(loader) : std::make_shared<AssetBundleLoader>()),
      _requestProcessor(std::make_shared<AssetRequestProcessor>()),
      _failover(std::make_shared<BundlesFailover>()) {
  BundleFailed.Subscribe([](const LoadingFailedError&) {});
}

void AssetBundleManager::Initialize(TextureCompressionType textureCompressionType,
                                    std::optional<std::string> localBundlesPath) {
  _thread.Check();
  _manifests = std::make_shared<FileSystemBundleManifestStorage>();
  _textureCompressionType = textureCompressionType;
  // Parse throws on a malformed application version, which ends Initialize before the loader and
  // the processor are set up.
  _storage->Initialize(AppVersion::Parse(platform::engine::Application::Version()));
  _loader->Initialize(_storage, _failover, textureCompressionType,
                      platform::engine::Application::Platform());
  // On a repeated Initialize the old handler goes first; otherwise each failure would be raised
  // twice. An id of 0 means not subscribed.
  if (_failedSubscription != 0) _requestProcessor->RequestFailed.Unsubscribe(_failedSubscription);
  _failedSubscription = _requestProcessor->RequestFailed.Subscribe(
      [this](const LoadingFailedError& error) { BundleFailed.Raise(error); });
  _requestProcessor->Initialize(*this, _storage, _loader, _failover, nullptr);

  // Without a local manifest the method stops here: the parts above stay initialized, but the
  // loader gets no local URL builder from this call.
  auto localManifest = LocalManifestStorage::GetLocalBundleManifest();
  if (!localManifest) {
    AssetBundleManagerLog().Error("Failed to load local bundles manifest");
    return;
  }
  _storage->ProcessLocalManifest(*localManifest);
  const std::string base = localBundlesPath
                               ? *localBundlesPath
                               : (platform::engine::TextAsset::Folder() / "AssetBundles").string();
  _loader->SetLocalUrlBuilder(
      std::make_shared<BundleUrlBuilderWrapper>(base, _textureCompressionType));
}

// The handler, which holds `this`, is removed first, so failures reported while the processor
// unloads no longer reach BundleFailed. The id is set to 0 on the way, which makes a second call
// skip that step. The manifest storage exists only after Initialize.
void AssetBundleManager::Unload(bool unloadAllLoadedObjects) {
  if (_failedSubscription != 0) {
    _requestProcessor->RequestFailed.Unsubscribe(std::exchange(_failedSubscription, 0));
  }
  _requestProcessor->Unload();
  _storage->Unload(unloadAllLoadedObjects);
  if (_manifests) _manifests->Flush();
}

std::shared_ptr<const BundleUrlBuilderWrapper> AssetBundleManager::RemoteUrlBuilder(
    const std::string& cdnUrl) const {
  return std::make_shared<BundleUrlBuilderWrapper>(cdnUrl, _textureCompressionType);
}

// Brings the stored manifest into use without a new one. It throws before anything is changed when
// Initialize has not run or no manifest is stored.
void AssetBundleManager::ProcessCachedRemoteManifest(const std::string& cdnUrl) {
  _thread.Check();
  auto stored = _manifests ? _manifests->LoadManifest() : std::nullopt;
  if (!stored) throw base::InvalidOperationException("No loaded manifest available.");
  auto builder = RemoteUrlBuilder(cdnUrl);
  // The loader and the storage share one builder, so both work with the same CDN address.
  _loader->SetRemoteUrlBuilder(builder);
  _storage->ProcessRemoteManifest(*stored, builder);
}

// Puts a new manifest into use and queues it for saving with its hash. The order of the steps
// matters: read the old manifest, let the storage compare and clean up, then save.
void AssetBundleManager::ProcessRemoteManifest(const std::string& cdnUrl,
                                               BundleManifest newManifest,
                                               const std::string& newManifestHash) {
  _thread.Check();
  if (!_manifests) throw base::InvalidOperationException("The bundle manager is not initialized.");
  auto builder = RemoteUrlBuilder(cdnUrl);
  _loader->SetRemoteUrlBuilder(builder);
  // Read before anything is written; the one the hash's check parsed when the file is unchanged.
  auto previous = _manifests->ReadManifest();
  // Held once, by the pending pair and the bundles that share its builds.
  auto manifest = std::make_shared<BundleManifest>(std::move(newManifest));
  // The old manifest is lent as a plain pointer, null when there is none, so `previous` must stay
  // alive until this call is over.
  _storage->ProcessRemoteManifest(previous.get(), manifest, builder);
  // The pair is written once the clean-up's moves are done: a crash before the write leaves the
  // old pair, whose hash brings the new manifest and its clean-up again.
  _manifests->SaveManifestLater(std::move(manifest), newManifestHash);
  // The old manifest is read by nothing more: freed on the executor, where there is one.
  if (const auto executor = core::Pull<base::IExecutor>().Get(); executor && previous) {
    try {
      executor->Post([released = std::move(previous)]() mutable { released.reset(); });
    } catch (...) {
      // Not queued: freed here.
    }
  }
}

std::optional<std::string> AssetBundleManager::GetManifestHash() {
  return _manifests ? _manifests->LoadManifestHash() : std::nullopt;
}

// Builds one set from all the requested bundles, each followed only after its dependencies were
// collected, and requests it as a whole.
std::shared_ptr<LoadingOperation> AssetBundleManager::RequestBundlesInternal(
    DownloadPriority priority, const std::vector<BundleInfoPtr>& infos) {
  std::vector<BundleInfoPtr> set;
  std::unordered_set<const BundleInfo*> collected;  // what `set` holds
  for (const auto& info : infos) {
    _storage->CollectDependencies(*info, set, collected);
    // The insert succeeds only for a bundle not collected yet, so one that is both requested and a
    // dependency of another is listed once. Bundles are told apart by address, which needs one
    // shared info object per bundle.
    if (collected.insert(info.get()).second) set.push_back(info);
  }
  return BundlesLoadingOperation::Create(_requestProcessor->RequestBundles(set, priority),
                                         _requestProcessor);
}

// Drops the bundles already downloaded and keeps the order of the rest. It is applied before
// dependencies are added, so a dependency can still be requested although its own file is there.
std::vector<BundleInfoPtr> AssetBundleManager::NotDownloaded(
    std::vector<BundleInfoPtr> infos) const {
  std::erase_if(infos,
                [this](const BundleInfoPtr& info) { return _storage->HasDownloaded(*info); });
  return infos;
}

std::shared_ptr<LoadingOperation> AssetBundleManager::LoadBundlesWithTag(
    int32_t bundleTag, bool shouldSkipDownloaded) {
  auto infos = _storage->GetRemoteBundleInfos();
  std::erase_if(infos, [bundleTag](const BundleInfoPtr& info) { return info->Tag() != bundleTag; });
  if (shouldSkipDownloaded) infos = NotDownloaded(std::move(infos));
  return RequestBundlesInternal(DownloadPriority::High, infos);
}

// An unknown name gives null, not a failed operation, so callers must check the result.
std::shared_ptr<LoadingOperation> AssetBundleManager::LoadBundle(std::string_view bundleName,
                                                                 DownloadPriority priority) {
  const auto info = _storage->FindBundleInfo(bundleName);
  if (!info) {
    AssetBundleManagerLog().ErrorFormat("{0} Bundle not found for name {1}", LogTag, bundleName);
    return nullptr;
  }
  return RequestBundlesInternal(priority, {info});
}

// Unknown names do not stop the call: the bundles that were found are still requested.
std::shared_ptr<LoadingOperation> AssetBundleManager::LoadBundles(
    const std::vector<std::string>& bundleNames, bool shouldSkipDownloaded,
    DownloadPriority priority) {
  std::vector<BundleInfoPtr> infos;
  bool missing = false;
  for (const auto& name : bundleNames) {
    if (auto info = _storage->FindBundleInfo(name)) {
      infos.push_back(std::move(info));
    } else {
      missing = true;
    }
  }
  // The message lists all the names asked for, one per line, and not just the missing ones.
  if (missing) {
    std::string joined;
    for (std::size_t i = 0; i < bundleNames.size(); ++i) {
      if (i > 0) joined += '\n';
      joined += bundleNames[i];
    }
    AssetBundleManagerLog().ErrorFormat("{0} Some of the requested bundles not found: {1}", LogTag,
                                        joined);
  }
  if (shouldSkipDownloaded) infos = NotDownloaded(std::move(infos));
  return RequestBundlesInternal(priority, infos);
}

std::shared_ptr<LoadingOperation> AssetBundleManager::LoadRequiredBundles() {
  return RequestBundlesInternal(DownloadPriority::High,
                                NotDownloaded(_storage->GetRequiredBundleInfos()));
}

// Runs at low priority, unlike the required bundles, which are requested at high.
std::shared_ptr<LoadingOperation> AssetBundleManager::LoadAllBundles() {
  return RequestBundlesInternal(DownloadPriority::Low,
                                NotDownloaded(_storage->GetBundleInfosForDownload()));
}

// Filters by what is in memory and not by what is downloaded, so a required bundle that is only on
// disk is still requested and gets loaded.
std::shared_ptr<LoadingOperation> AssetBundleManager::Warmup() {
  auto infos = _storage->GetRequiredBundleInfos();
  std::erase_if(infos, [this](const BundleInfoPtr& info) { return _storage->HasInMemory(*info); });
  return RequestBundlesInternal(DownloadPriority::High, infos);
}

// False means either not downloaded or an unknown URL; only the second is logged.
bool AssetBundleManager::IsBundleDownloaded(std::string_view assetUrl) {
  const auto info = _storage->FindBundleInfoByAssetUrl(assetUrl);
  if (!info) {
    AssetBundleManagerLog().ErrorFormat("{0} Bundle with path [{1}] not found!", LogTag, assetUrl);
    return false;
  }
  return _storage->HasDownloaded(*info);
}

bool AssetBundleManager::IsBundleLoaded(std::string_view assetUrl) {
  const auto info = _storage->FindBundleInfoByAssetUrl(assetUrl);
  if (!info) {
    AssetBundleManagerLog().ErrorFormat("{0} Bundle with path [{1}] not found!", LogTag, assetUrl);
    return false;
  }
  return _storage->HasInMemory(*info);
}

// Empty when no required bundle with a known size is left to download, so the result is never 0
// for that case. With sizes 100 (downloaded), 0 and 250, the result is 250.
std::optional<int64_t> AssetBundleManager::GetRequiredBundlesSize() {
  std::optional<int64_t> size;
  for (const auto& info : _storage->GetRequiredBundleInfos()) {
    if (_storage->HasDownloaded(*info) || info->Size() == 0) continue;
    size = size.value_or(0) + info->Size();
  }
  return size;
}

BundleInfoPtr AssetBundleManager::BundleFor(std::string_view url) {
  auto info = _storage->FindBundleInfoByAssetUrl(url);
  if (!info) AssetBundleManagerLog().ErrorFormat("{0} Bundle not found for {1}", LogTag, url);
  return info;
}

std::optional<std::string> AssetBundleManager::FindBundle(std::string_view assetUrl) {
  const auto info = BundleFor(assetUrl);
  if (!info) return std::nullopt;
  return info->Name();
}

// The result is the scene's URL, given once its bundle operation is done; an unknown URL gives
// null.
std::shared_ptr<ResultingCoroutine<std::string>> AssetBundleManager::LoadScene(
    std::string_view url) {
  const auto info = BundleFor(url);
  if (!info) return nullptr;
  auto operation = RequestBundleFor(info);
  // The lambda captures nothing on purpose: a coroutine's captures live in the lambda object,
  // which is gone when this method returns, while parameters are kept in the coroutine's frame.
  // The URL is copied to a string for the same reason.
  auto wait = [](std::shared_ptr<LoadingOperation> op,
                 std::string sceneUrl) -> platform::engine::Routine {
    while (!op->IsDone()) co_yield op;
    // The last value yielded is the result; the ones before it are the operation being waited for.
    co_yield sceneUrl;
  };
  return std::make_shared<ResultingCoroutine<std::string>>(
      wait(std::move(operation), std::string(url)));
}

void AssetBundleManager::LogCastError(std::string_view requested, std::string_view found) {
  AssetBundleManagerLog().ErrorFormat(
      "Cast error. Requested asset of type \"{0}\", but \"{1}\" was found in asset bundle.",
      requested, found);
}

}  // namespace bundles
