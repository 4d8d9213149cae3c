/*
 * Wraps the plain handler, which it owns by value, and adds timing and error reporting around the
 * calls it passes on. The setters and the two progress reports go straight through. OnStart takes
 * the time first, and both endings do their own logging before they forward, because the caller's
 * actions run inside the forwarded call and may release this object together with the handler
 * inside it.
 */
#include "game/view_models/modules/sound/sound_loading_progress_log_handler.h"

#include <exception>
#include <utility>

#include "base/format.h"
#include "core/models/commands/error_handle_policy.h"
#include "core/models/commands/error_source.h"
#include "game/view_models/common/download_bundle_exception.h"

namespace game {

SoundLoadingProgressLogHandler& SoundLoadingProgressLogHandler::OnStart(Action action) {
  _regularHandler.OnStart(std::move(action));
  return *this;
}

SoundLoadingProgressLogHandler& SoundLoadingProgressLogHandler::OnOk(Action action) {
  _regularHandler.OnOk(std::move(action));
  return *this;
}

SoundLoadingProgressLogHandler& SoundLoadingProgressLogHandler::OnProgress(
    BundlesLoadingProgressHandler::ProgressAction action) {
  _regularHandler.OnProgress(std::move(action));
  return *this;
}

SoundLoadingProgressLogHandler& SoundLoadingProgressLogHandler::OnLoadingProgress(
    BundlesLoadingProgressHandler::LoadingProgressAction action) {
  _regularHandler.OnLoadingProgress(std::move(action));
  return *this;
}

SoundLoadingProgressLogHandler& SoundLoadingProgressLogHandler::OnComplete(Action action) {
  _regularHandler.OnComplete(std::move(action));
  return *this;
}

SoundLoadingProgressLogHandler& SoundLoadingProgressLogHandler::OnError(
    BundlesLoadingProgressHandler::ErrorAction action) {
  _regularHandler.OnError(std::move(action));
  return *this;
}

void SoundLoadingProgressLogHandler::OnStart() {
  // Replaces the time taken at construction, so that a wait between creating the handler and
  // starting the download is not counted.
  _startTime = base::DateTime::UtcNow();
  _regularHandler.OnStart();
}

void SoundLoadingProgressLogHandler::OnProgressChanged(int32_t progress, int32_t maxValue) {
  _regularHandler.OnProgressChanged(progress, maxValue);
}

void SoundLoadingProgressLogHandler::OnLoadingProgressChanged(float progress) {
  _regularHandler.OnLoadingProgressChanged(progress);
}

void SoundLoadingProgressLogHandler::OnOk() {
  LogLoadingTime();
  _regularHandler.OnOk();
}

void SoundLoadingProgressLogHandler::OnError(const bundles::LoadingFailedError& error) {
  // Analytics is an optional dependency and is tested at each use, whereas the error service is a
  // required one and is used without a test.
  if (auto analytics = _analytics.Get()) {
    analytics->LogEvent("SoundLoadError", {{"Error", error.Message}});
  }
  // make_exception_ptr packs the exception without throwing it here, so control goes on to the
  // time log and the caller's error action.
  _errorService->Handle(
      core::ErrorSource::Auth("DownloadSoundBundle"),
      std::make_exception_ptr(DownloadBundleException("Sound " + error.ToString())),
      core::ErrorHandlePolicy::Default);
  LogLoadingTime();
  _regularHandler.OnError(error);
}

base::TimeSpan SoundLoadingProgressLogHandler::LoadingTime() const {
  return base::DateTime::UtcNow() - _startTime;
}

void SoundLoadingProgressLogHandler::LogLoadingTime() {
  // OnStart does not clear this flag, so a handler started again after an ending measures anew but
  // sends no second event.
  if (_timeLogged) return;
  _timeLogged = true;
  if (auto analytics = _analytics.Get()) {
    // F1 keeps one decimal: a loading of 12.34 seconds is sent as "12.3".
    analytics->LogEvent("BudnlesLoadingTime",
                        {{"Time", base::Format("{0:F1}", LoadingTime().TotalSeconds())}});
  }
}

}  // namespace game
