#pragma once

// The progress handler that the loading screen gives the sound package service: the caller's
// actions are kept by a plain handler, and on the way this one measures the loading time, sends
// analytics ("SoundLoadError", "BudnlesLoadingTime") when an analytics service is registered, and
// reports each failed package to the command error service (kind Auth, "DownloadSoundBundle")
// before the caller's error action runs. The loading time is sent once, when the loading first
// ends, before the caller's completion action. Main thread: the sound package service reports
// from its routines there.

#include <cstdint>
#include <memory>

#include "base/date_time.h"
#include "bundles/bundle_manifest.h"
#include "core/app/services.h"
#include "core/models/analytics/firebase_service.h"
#include "core/models/commands/logic_cmd_error_service.h"
#include "game/models/common/sound/sound_service.h"
#include "game/view_models/modules/sound/bundles_loading_progress_handler.h"

namespace game {

class SoundLoadingProgressLogHandler final : public IAssetBundleLoadingProgressHandler {
 public:
  using Action = BundlesLoadingProgressHandler::Action;

  // Without a registered ILogicCmdErrorService InvalidOperationException.
  SoundLoadingProgressLogHandler() = default;

  // Forwarded to the plain handler, with its errors.
  SoundLoadingProgressLogHandler& OnStart(Action action);
  SoundLoadingProgressLogHandler& OnOk(Action action);
  SoundLoadingProgressLogHandler& OnProgress(BundlesLoadingProgressHandler::ProgressAction action);
  SoundLoadingProgressLogHandler& OnLoadingProgress(
      BundlesLoadingProgressHandler::LoadingProgressAction action);
  SoundLoadingProgressLogHandler& OnComplete(Action action);
  SoundLoadingProgressLogHandler& OnError(BundlesLoadingProgressHandler::ErrorAction action);

  void OnStart() override;
  void OnProgressChanged(int32_t progress, int32_t maxValue) override;
  void OnLoadingProgressChanged(float progress) override;
  void OnOk() override;
  void OnError(const bundles::LoadingFailedError& error) override;

  // Now minus the start (the last OnStart, else the construction).
  base::TimeSpan LoadingTime() const;

 private:
  // "BudnlesLoadingTime" with "Time" the total seconds in "F1", at the first end only.
  void LogLoadingTime();

  core::Dep<core::IFirebaseService> _analytics = core::Pull<core::IFirebaseService>();
  core::Dep<core::ILogicCmdErrorService> _errorService =
      core::PullRequired<core::ILogicCmdErrorService>();
  BundlesLoadingProgressHandler _regularHandler;
  base::DateTime _startTime = base::DateTime::UtcNow();
  bool _timeLogged = false;
};

}  // namespace game
