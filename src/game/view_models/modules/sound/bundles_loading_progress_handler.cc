/*
 * Stores up to six caller actions and runs them as the download reports arrive. The overloads
 * split by argument: those that take an action register it and return the handler for chaining,
 * the others are the reports. Start and progress reports run a copy and leave the action in place
 * for the next report, while Complete, OnOk and OnError take their actions out, clear the fields
 * through Forget and touch just local variables from then on.
 */
#include "game/view_models/modules/sound/bundles_loading_progress_handler.h"

#include <utility>

#include "base/exceptions.h"

namespace game {
namespace {

// One template serves the four std::function types; field and action must have the same type,
// since TAction is deduced from both. Both checks come before the assignment, so a rejected call
// leaves the earlier action in force.
template <class TAction>
void SetProgressHandlerAction(TAction& field, TAction action) {
  if (!action) throw base::ArgumentNullException("handler");
  if (field) throw base::InvalidOperationException("handler already set");
  field = std::move(action);
}

}  // namespace

BundlesLoadingProgressHandler& BundlesLoadingProgressHandler::OnStart(Action action) {
  SetProgressHandlerAction(_onStart, std::move(action));
  return *this;
}

BundlesLoadingProgressHandler& BundlesLoadingProgressHandler::OnOk(Action action) {
  SetProgressHandlerAction(_onOk, std::move(action));
  return *this;
}

BundlesLoadingProgressHandler& BundlesLoadingProgressHandler::OnProgress(ProgressAction action) {
  SetProgressHandlerAction(_onProgress, std::move(action));
  return *this;
}

BundlesLoadingProgressHandler& BundlesLoadingProgressHandler::OnLoadingProgress(
    LoadingProgressAction action) {
  SetProgressHandlerAction(_onLoadingProgress, std::move(action));
  return *this;
}

BundlesLoadingProgressHandler& BundlesLoadingProgressHandler::OnComplete(Action action) {
  SetProgressHandlerAction(_onComplete, std::move(action));
  return *this;
}

BundlesLoadingProgressHandler& BundlesLoadingProgressHandler::OnError(ErrorAction action) {
  SetProgressHandlerAction(_onError, std::move(action));
  return *this;
}

void BundlesLoadingProgressHandler::Complete() {
  // Moving out of a std::function leaves the source in an unspecified state, so the field counts
  // as empty only after Forget has set it to null.
  Action onComplete = std::move(_onComplete);
  Forget();
  if (onComplete) onComplete();
}

void BundlesLoadingProgressHandler::OnStart() {
  Action onStart = _onStart;  // the action may replace or drop this handler
  if (onStart) onStart();
}

void BundlesLoadingProgressHandler::OnProgressChanged(int32_t progress, int32_t maxValue) {
  ProgressAction onProgress = _onProgress;
  if (onProgress) onProgress(progress, maxValue);
}

void BundlesLoadingProgressHandler::OnLoadingProgressChanged(float progress) {
  LoadingProgressAction onLoadingProgress = _onLoadingProgress;
  if (onLoadingProgress) onLoadingProgress(progress);
}

void BundlesLoadingProgressHandler::OnOk() {
  Action onOk = std::move(_onOk);
  Action onComplete = std::move(_onComplete);
  Forget();
  if (onOk) onOk();
  if (onComplete) onComplete();
}

void BundlesLoadingProgressHandler::OnError(const bundles::LoadingFailedError& error) {
  // Set before the actions run, so that they can already read HasError; Forget does not reset it.
  _hasError = true;
  ErrorAction onError = std::move(_onError);
  Action onComplete = std::move(_onComplete);
  Forget();
  if (onError) onError(error);
  if (onComplete) onComplete();
}

void BundlesLoadingProgressHandler::Forget() {
  _onStart = nullptr;
  _onProgress = nullptr;
  _onLoadingProgress = nullptr;
  _onOk = nullptr;
  _onComplete = nullptr;
  _onError = nullptr;
}

}  // namespace game
