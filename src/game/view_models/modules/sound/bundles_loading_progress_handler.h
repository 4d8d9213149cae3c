#pragma once

// The plain progress handler of a download: each report runs the caller's action of its kind,
// set once through the fluent setters. The work ends with one success or one failure; the
// completion action runs after either, and then every action is forgotten, so later reports
// reach nobody. Main thread, like the services that report to it.

#include <cstdint>
#include <functional>

#include "bundles/bundle_manifest.h"
#include "game/models/common/sound/sound_service.h"

namespace game {

class BundlesLoadingProgressHandler final : public IAssetBundleLoadingProgressHandler {
 public:
  using Action = std::function<void()>;
  using ProgressAction = std::function<void(int32_t progress, int32_t maxValue)>;
  using LoadingProgressAction = std::function<void(float progress)>;
  using ErrorAction = std::function<void(const bundles::LoadingFailedError&)>;

  // Each sets its action once: an empty one is ArgumentNullException "handler", a second one
  // InvalidOperationException "handler already set".
  BundlesLoadingProgressHandler& OnStart(Action action);
  BundlesLoadingProgressHandler& OnOk(Action action);
  BundlesLoadingProgressHandler& OnProgress(ProgressAction action);
  BundlesLoadingProgressHandler& OnLoadingProgress(LoadingProgressAction action);
  BundlesLoadingProgressHandler& OnComplete(Action action);
  BundlesLoadingProgressHandler& OnError(ErrorAction action);

  // Runs the completion action and forgets every action.
  void Complete();

  void OnStart() override;
  void OnProgressChanged(int32_t progress, int32_t maxValue) override;
  void OnLoadingProgressChanged(float progress) override;
  // The success action, then the completion action; every action is forgotten first, so an
  // action may drop the last reference to this handler.
  void OnOk() override;
  // As OnOk, with the error action.
  void OnError(const bundles::LoadingFailedError& error) override;

  bool HasError() const noexcept { return _hasError; }

 private:
  void Forget();

  Action _onStart;
  ProgressAction _onProgress;
  LoadingProgressAction _onLoadingProgress;
  Action _onOk;
  Action _onComplete;
  ErrorAction _onError;
  bool _hasError = false;
};

}  // namespace game
