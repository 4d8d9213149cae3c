#pragma once

// The navigation to a location scene: its asset bundle (named like the scene) is downloaded
// first, at the High priority, then the scene is loaded alone (single and reload). Its progress
// weighs the download and the scene load alike; an optional visualizer shows the download. A
// failed download goes to the command error service (kind Game, "DownloadSceneBundle", relogin
// required) and the scene is never requested.
//
// Ownership: the navigation holds its watched loading, whose handlers reach it weakly; the
// caller holds the navigation until its scene has opened (then the scene service's request
// does). Threads: made and opened on the main thread; the bundle service and the scene service
// report there.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "bundles/bundle_manifest.h"
#include "core/app/services.h"
#include "core/models/analytics/firebase_service.h"
#include "core/models/commands/logic_cmd_error_service.h"
#include "core/view_models/navigation/scene_navigation.h"
#include "game/models/common/bundles/bundle_service.h"
#include "game/view_models/common/screen_service.h"
#include "game/view_models/modules/scenes/loading_visualizer.h"

namespace game {

class LocationSceneNavigation final : public core::SceneNavigation<LocationSceneNavigation> {
 public:
  // The two parts of the progress, weight 1 each.
  enum class LoadingPart : int32_t { Download = 0, Load = 1 };
  static constexpr std::string_view DownloadStatusKey = "l10n:switch-scene/download-scene#label";
  static constexpr std::string_view LoadingStatusKey = "l10n:switch-scene/open-scene#label";

  explicit LocationSceneNavigation(std::string sceneName);

  // True when `sceneName` is a plain bundle name (BundleCache::IsValidName). Otherwise it is
  // reported at once as a failed download of the scene's bundle, and nothing is to be opened.
  static bool CheckSceneName(const std::string& sceneName,
                             core::ILogicCmdErrorService& errorService);

  LocationSceneNavigation& SetLoadingVisualizer(std::shared_ptr<ILoadingVisualizer> visualizer);

  // Keeps the screen on and downloads the bundle; the scene request follows its success. A
  // second call is InvalidOperationException "Invalid state".
  void Open() override;
  // The scene service's load progress, 0 to 1: the Load part.
  void SetProgress(float value) override;
  // The Download part: 0 while nothing is done, else current / total; then the visualizer.
  void SetBundleProgress(int32_t current, int32_t total);

  const std::string& SceneName() const noexcept { return _sceneName; }
  // The weighted amount of a part reported last (weight times its fraction).
  double GetReported(LoadingPart part) const;

 private:
  void OnBundleLoaded();
  void OnBundleFailed(const bundles::LoadingFailedError& error);
  // Hands the overall progress to the base, which stores it and runs the progress handler.
  void ReportProgress();

  const std::string _sceneName;
  bool _openRequested = false;
  double _downloadReported = 0;
  double _loadReported = 0;
  std::shared_ptr<ILoadingVisualizer> _loadingVisualizer;
  std::shared_ptr<ILoggedBundlesLoading> _loading;
  core::Dep<IBundleService> _bundleService = core::PullRequired<IBundleService>();
  core::Dep<core::ILogicCmdErrorService> _errorService =
      core::PullRequired<core::ILogicCmdErrorService>();
  core::Dep<core::IFirebaseService> _analytics = core::Pull<core::IFirebaseService>();
  core::Dep<IScreenService> _screenService = core::PullRequired<IScreenService>();
};

}  // namespace game
