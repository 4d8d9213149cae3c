/*
 * Tracks an operation's rise to done and hands over its completion handler.
 */
#include "platform/engine/async_operation.h"

#include <algorithm>
#include <utility>

namespace platform::engine {

void AsyncOperation::SetCompleted(CompletedHandler handler) {
  if (_isDone) {
    if (handler) handler(*this);
    return;
  }
  _completed = std::move(handler);
}

void AsyncOperation::SetProgress(float progress) {
  _progress = std::max(_progress, std::clamp(progress, 0.0f, 1.0f));
}

void AsyncOperation::Finish() {
  if (_isDone) return;
  _progress = 1.0f;
  _isDone = true;
  // The member is emptied before the call, so a handler set from inside runs at once.
  if (auto handler = std::exchange(_completed, nullptr)) handler(*this);
}

}  // namespace platform::engine
