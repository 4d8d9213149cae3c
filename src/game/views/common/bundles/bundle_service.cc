/*
 * Wraps the bundle manager for the game: it starts and stops the manager with the services, feeds
 * it manifests and settings, and reports its loadings through callbacks. A caller takes a watcher
 * from WatchProgress, sets its callbacks and starts one loading. The watcher then hears of the
 * operation from its events and from a routine polled on the manager, both ending in the same
 * progress step. The service keeps only weak references to watchers, so that stopping can release
 * those whose operation is still running.
 */
#include "game/views/common/bundles/bundle_service.h"

#include <cmath>
#include <utility>

#include "base/exceptions.h"
#include "json/json_main.h"
#include "platform/engine/asset_bundle.h"
#include "platform/engine/game_object.h"

namespace game {

// The component added by the first call is found by the later ones, so the object keeps one
// manager.
std::shared_ptr<bundles::AssetBundleManager> BundleManagerSelector::GetAssetBundleManager() {
  if (auto manager = Owner().GetComponent<bundles::AssetBundleManager>()) return manager;
  return Owner().AddComponent<bundles::AssetBundleManager>();
}

bundles::BundlesFailoverSettings BundlesFailoverSettingsFrom(
    const NetworkFailoverSettings& settings) {
  bundles::BundlesFailoverSettings failover;
  // Only an absent list gets the default; a list that is present but empty is passed on empty.
  failover.Timeouts = settings.BundleTimeouts.value_or(std::vector<int32_t>{180, 300});
  failover.Intervals = settings.BundleRequestIntervals.value_or(std::vector<int32_t>{3000});
  failover.MinInternetSpeedSupported = settings.MinInternetSpeedSupported;
  failover.MaxParallelProcessingCount = settings.GetMaxParallelProcessingCount();
  return failover;
}

LoggedBundlesLoading::LoggedBundlesLoading(
    std::shared_ptr<bundles::AssetBundleManager> assetBundleManager)
    : _assetBundleManager(std::move(assetBundleManager)) {
  if (!_assetBundleManager) throw base::ArgumentNullException("assetBundleManager");
}

LoggedBundlesLoading::~LoggedBundlesLoading() { Release(); }

// Each setter replaces the callback set before it. Set them before starting a loading, since a
// name that is not listed, or an operation already done, is reported inside the starting call.
ILoggedBundlesLoading& LoggedBundlesLoading::OnStart(std::function<void()> onStart) {
  _onStart = std::move(onStart);
  return *this;
}

ILoggedBundlesLoading& LoggedBundlesLoading::OnOk(std::function<void()> onOk) {
  _onOk = std::move(onOk);
  return *this;
}

ILoggedBundlesLoading& LoggedBundlesLoading::OnProgress(
    std::function<void(int32_t, int32_t)> onProgressChanged) {
  _onProgressChanged = std::move(onProgressChanged);
  return *this;
}

ILoggedBundlesLoading& LoggedBundlesLoading::OnLoadingProgress(
    std::function<void(float, int64_t, int64_t)> onLoadingProgressChanged) {
  _onLoadingProgressChanged = std::move(onLoadingProgressChanged);
  return *this;
}

ILoggedBundlesLoading& LoggedBundlesLoading::OnComplete(std::function<void()> onComplete) {
  _onComplete = std::move(onComplete);
  return *this;
}

ILoggedBundlesLoading& LoggedBundlesLoading::OnError(
    std::function<void(const bundles::LoadingFailedError&)> onFailed) {
  _onFailed = std::move(onFailed);
  return *this;
}

void LoggedBundlesLoading::LoadRequired() { Watch(_assetBundleManager->LoadRequiredBundles()); }

void LoggedBundlesLoading::Warmup() { Watch(_assetBundleManager->Warmup()); }

void LoggedBundlesLoading::Load(std::string_view name, bundles::DownloadPriority priority) {
  auto operation = _assetBundleManager->LoadBundle(name, priority);
  if (operation) {
    Watch(std::move(operation));
    return;
  }
  // A bundle the manifest does not list never loads: the loading ends failed at once, so that no
  // caller waits for it.
  Release();
  // Cleared after Release, which needs the old operation to unsubscribe from it. With no operation
  // left, IsFailed answers from the flag alone.
  _loadingOperation = nullptr;
  _notListed = true;
  const bundles::LoadingFailedError error{std::string(name), std::nullopt,
                                          "The bundle is not in the manifest"};
  if (_onFailed) _onFailed(error);
  if (_onComplete) _onComplete();
}

// Reads the operation's errors as they stand, so it can turn true before the completion callback.
bool LoggedBundlesLoading::IsFailed() const {
  return _notListed || (_loadingOperation && !_loadingOperation->Errors().empty());
}

// Each id is zeroed as it is used, so a repeated call does nothing. The operation itself stays
// referenced, and IsFailed still answers from it after a release.
void LoggedBundlesLoading::Release() {
  if (!_loadingOperation) return;
  if (_progressSubscription != 0) {
    _loadingOperation->OnProgressChanged.Unsubscribe(std::exchange(_progressSubscription, 0));
  }
  if (_completeSubscription != 0) {
    _loadingOperation->RemoveOnComplete(std::exchange(_completeSubscription, 0));
  }
}

void LoggedBundlesLoading::Watch(std::shared_ptr<bundles::LoadingOperation> operation) {
  Release();
  _notListed = false;
  _loadingOperation = std::move(operation);
  // With no operation no callback is called, not even the completion one.
  if (!_loadingOperation) return;
  // An operation done at creation (its bundles ready at once) still reports its start and its
  // count before its end; one over no bundles reports neither.
  if (_loadingOperation->IsDone() && _loadingOperation->TotalBundles > 0) OnProgressChangedStep();
  // The operation keeps the watcher alive until it completes.
  auto self = shared_from_this();
  // Both handlers hold the watcher strongly, so a caller may drop its pointer once the loading
  // runs. The watcher also holds the operation, and this cycle lasts until completion or Release
  // removes the handlers.
  _progressSubscription = _loadingOperation->OnProgressChanged.Subscribe(
      [self](bundles::LoadingOperation&) { self->OnProgressChangedStep(); });
  _completeSubscription = _loadingOperation->AddOnComplete([self](bundles::LoadingOperation&) {
    // The handler is already running, so its id is dropped first; a Release made from one of the
    // callbacks then won't try to remove it.
    self->_completeSubscription = 0;
    self->OnCompleteStep();
  });
  if (_loadingOperation->IsDone()) return;
  // The routine takes its state as parameters, which are copied into the coroutine's frame.
  // Captures would live in this local lambda, which is gone once Watch returns while the routine
  // still runs.
  auto report =
      [](std::weak_ptr<LoggedBundlesLoading> watcher,
         std::shared_ptr<bundles::LoadingOperation> watched) -> platform::engine::Routine {
    while (!watched->IsDone()) {
      auto alive = watcher.lock();
      // Ends the routine when the watcher is gone or has moved on to another operation.
      if (!alive || alive->_loadingOperation != watched) co_return;
      alive->OnProgressChangedStep();
      // A strong pointer kept across the yield would hold the watcher alive from frame to frame.
      alive.reset();
      co_yield {};
    }
  };
  _assetBundleManager->RunCoroutine(
      std::make_shared<platform::engine::Routine>(report(weak_from_this(), _loadingOperation)));
}

// Runs from events and from every poll, so it reports only what changed. The count starts at -1,
// which makes even zero a change: with 3 bundles the first step reports (0, 3), and further steps
// are silent until the count is 1. Nothing resets the start flag, so onStart is called once per
// watcher.
void LoggedBundlesLoading::OnProgressChangedStep() {
  if (!_loadingOperation) return;
  if (!_isStarted) {
    if (_onStart) _onStart();
    _isStarted = true;
  }
  if (_loadingOperation->LoadedBundles != _loadedBundles) {
    _loadedBundles = _loadingOperation->LoadedBundles;
    if (_onProgressChanged) _onProgressChanged(_loadedBundles, _loadingOperation->TotalBundles);
  }
  const float progress = _loadingOperation->CurrentBundleProgress();
  // Compares the size of the change, so a fall from 1.0 to 0.0 at the next bundle is reported too.
  // The stored value starts at 0, so a first progress of 0 is not.
  if (std::fabs(progress - _loadingProgress) > 1e-6f) {
    _loadingProgress = progress;
    if (_onLoadingProgressChanged) {
      _onLoadingProgressChanged(progress, _loadingOperation->CurrentBundleBytes(),
                                _loadingOperation->CurrentBundleTotalBytes());
    }
  }
}

// Calls either onFailed, with the first error only, or onOk, and then onComplete in both cases.
void LoggedBundlesLoading::OnCompleteStep() {
  if (_progressSubscription != 0) {
    _loadingOperation->OnProgressChanged.Unsubscribe(std::exchange(_progressSubscription, 0));
  }
  const auto errors = _loadingOperation->Errors();
  if (!errors.empty()) {
    if (_onFailed) _onFailed(errors.front());
  } else if (_onOk) {
    _onOk();
  }
  if (_onComplete) _onComplete();
}

BundleService::BundleService(std::shared_ptr<bundles::AssetBundleManager> assetBundleManager)
    : _assetBundleManager(std::move(assetBundleManager)) {
  if (!_assetBundleManager) throw base::ArgumentNullException("assetBundleManager");
}

base::Task BundleService::OnInitialize() {
  _assetBundleManager->Initialize(TextureCompressionExtension::GetTextureCompression(),
                                  std::nullopt);
  _isUninitialized = false;
  return base::Task::Completed();
}

// Taking the list by exchange leaves it empty for the next start. The watchers are released before
// the unload, so their subscriptions are gone by the time the manager drops its bundles.
base::Task BundleService::OnUninitialize() {
  for (const auto& weak : std::exchange(_watchers, {})) {
    if (auto watcher = weak.lock()) watcher->Release();
  }
  Unload();
  _isUninitialized = true;
  return base::Task::Completed();
}

std::shared_ptr<ILoggedBundlesLoading> BundleService::WatchProgress() {
  // Expired entries are pruned here, which keeps the list from growing with every loading.
  std::erase_if(_watchers, [](const auto& weak) { return weak.expired(); });
  auto watcher = std::make_shared<LoggedBundlesLoading>(_assetBundleManager);
  _watchers.push_back(watcher);
  return watcher;
}

// The manager is reached only after both texts are present and the manifest has parsed, so a
// rejected call leaves its manifest as it was.
void BundleService::SetManifest(const std::string& cdnUrl,
                                const std::optional<std::string>& manifestSerialized,
                                const std::optional<std::string>& manifestHash) {
  if (!manifestSerialized || manifestSerialized->empty()) {
    throw base::ArgumentException("manifestSerialized");
  }
  if (!manifestHash || manifestHash->empty()) throw base::ArgumentException("manifestHash");
  auto manifest = json::FromJsonStr<bundles::BundleManifest>(*manifestSerialized);
  if (!manifest) throw base::ArgumentException("manifestSerialized");  // the text "null"
  _assetBundleManager->ProcessRemoteManifest(cdnUrl, std::move(*manifest), *manifestHash);
}

// Asks the engine and not the manager, so bundles loaded by other code are listed as well.
std::vector<std::string> BundleService::GetAllLoadedBundlesNames() {
  std::vector<std::string> names;
  for (const auto& bundle : platform::engine::AssetBundle::GetAllLoadedAssetBundles()) {
    names.push_back(bundle->Name());
  }
  return names;
}

bool BundleService::IsBundleReadyToLoadSync(std::string_view assetUrl) {
  return _assetBundleManager->IsAssetExist(assetUrl) &&
         _assetBundleManager->IsBundleDownloaded(assetUrl) &&
         _assetBundleManager->IsBundleLoaded(assetUrl);
}

}  // namespace game
