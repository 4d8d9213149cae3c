/*
 * Opens a location scene in two stages: Open starts the bundle download, and its success handler
 * calls the base Open, which requests the scene. Both stages feed one progress value through
 * ReportProgress. A download failure goes to analytics and the error service, and the chain ends
 * there.
 */
#include "game/view_models/modules/scenes/location_scene_navigation.h"

#include <exception>
#include <string>
#include <utility>

#include "base/exceptions.h"
#include "core/models/commands/error_handle_policy.h"
#include "core/models/commands/error_source.h"
#include "game/view_models/common/download_bundle_exception.h"
#include "platform/engine/bundle_cache.h"

namespace game {
namespace {

// Gives a bad name and a failed download the same form, so the error service handles them alike.
void ReportSceneDownloadFailure(core::ILogicCmdErrorService& errorService, std::string message) {
  errorService.Handle(core::ErrorSource::Game("DownloadSceneBundle"),
                      std::make_exception_ptr(DownloadBundleException(std::move(message))),
                      core::ErrorHandlePolicy(core::ErrorPolicyType::Default, true));
}

}  // namespace

LocationSceneNavigation::LocationSceneNavigation(std::string sceneName)
    : SceneNavigation(sceneName, true, true), _sceneName(std::move(sceneName)) {}

// A false result has already been reported, so the caller only has to stop.
bool LocationSceneNavigation::CheckSceneName(const std::string& sceneName,
                                             core::ILogicCmdErrorService& errorService) {
  if (platform::engine::BundleCache::IsValidName(sceneName)) return true;
  // The name came from the server: it is left out of the message.
  ReportSceneDownloadFailure(errorService, "The scene's file id is not a plain bundle name");
  return false;
}

LocationSceneNavigation& LocationSceneNavigation::SetLoadingVisualizer(
    std::shared_ptr<ILoadingVisualizer> visualizer) {
  _loadingVisualizer = std::move(visualizer);
  return *this;
}

void LocationSceneNavigation::Open() {
  // The flag is raised before any work and never lowered, so a retry after a failed download needs
  // a new navigation.
  if (std::exchange(_openRequested, true)) throw base::InvalidOperationException("Invalid state");
  _screenService->NeverSleep();
  // The navigation owns the loading that keeps these handlers, so a strong capture would make a
  // cycle. shared_from_this needs the navigation to be held by a shared_ptr already.
  auto weak = std::weak_ptr<LocationSceneNavigation>(
      std::static_pointer_cast<LocationSceneNavigation>(shared_from_this()));
  _loading = _bundleService->WatchProgress();
  _loading
      ->OnStart([weak] {
        auto self = weak.lock();
        if (self && self->_loadingVisualizer) self->_loadingVisualizer->OnStartLoading();
      })
      .OnProgress([weak](int32_t current, int32_t total) {
        if (auto self = weak.lock()) self->SetBundleProgress(current, total);
      })
      .OnError([weak](const bundles::LoadingFailedError& error) {
        if (auto self = weak.lock()) self->OnBundleFailed(error);
      })
      .OnOk([weak] {
        if (auto self = weak.lock()) self->OnBundleLoaded();
      });
  // Held for the call: a bundle on the disk ends the loading inside Load.
  auto loading = _loading;
  loading->Load(_sceneName, bundles::DownloadPriority::High);
}

void LocationSceneNavigation::OnBundleLoaded() {
  SceneNavigation::Open();
  _screenService->SystemSetting();
  if (_loadingVisualizer) _loadingVisualizer->OnFinishLoading();
}

void LocationSceneNavigation::OnBundleFailed(const bundles::LoadingFailedError& error) {
  // Analytics is an optional dependency and may be absent; the error service is required.
  if (auto analytics = _analytics.Get()) {
    analytics->LogEvent("BudnlesDownloadError", {{"Error", error.Message}});
  }
  ReportSceneDownloadFailure(*_errorService, error.ToString());
}

void LocationSceneNavigation::SetProgress(float value) {
  _loadReported = static_cast<double>(value);
  ReportProgress();
}

void LocationSceneNavigation::SetBundleProgress(int32_t current, int32_t total) {
  // The zero check keeps "0 of 0" from becoming NaN; 3 of 12 gives 0.25.
  _downloadReported = current == 0 ? 0.0 : static_cast<double>(current) / total;
  ReportProgress();
  if (_loadingVisualizer) _loadingVisualizer->SetBundleProgress(current, total);
}

double LocationSceneNavigation::GetReported(LoadingPart part) const {
  return part == LoadingPart::Download ? _downloadReported : _loadReported;
}

void LocationSceneNavigation::ReportProgress() {
  // A finished download and a half-loaded scene give (1.0 + 0.5) / 2 = 0.75. The call must name
  // the base: this class's own SetProgress would overwrite the load part and call back here
  // without end.
  SceneNavigation::SetProgress(static_cast<float>((_downloadReported + _loadReported) / 2));
}

}  // namespace game
