#pragma once

// The two long-poll handlers of a model wrapper: its OnAutoRefreshStarting and
// OnAutoRefreshSucceed subscribed to the hooks of IAutoRefresh, and unsubscribed at its release.
// Each handler holds the wrapper weakly, so the service never keeps a wrapper alive and a handler
// whose wrapper is gone does nothing. The wrapper keeps the two subscriptions' ids.
//
// Threads: subscribing and releasing run where the wrapper is set up and released; the handlers
// run wherever the service raises its hooks (under the model's edit guard). Unsubscribing is
// thread-safe, but a raise already under way may still call a handler after the release.

#include <cstdint>
#include <functional>
#include <memory>

#include "base/event_handlers.h"

namespace game {

class IAutoRefresh;
class IGameplayModel;
struct AutoRefreshInput;
struct AutoRefreshOutput;

using AutoRefreshStartingHandler = std::function<void(IGameplayModel&, AutoRefreshInput&, int32_t)>;
using AutoRefreshSucceedHandler =
    std::function<void(IGameplayModel&, AutoRefreshInput&, AutoRefreshOutput&)>;

// Subscribes the two handlers, keeping their ids; nothing without the service or while
// `startingHandler` holds an id.
void SubscribeAutoRefreshHooks(const std::shared_ptr<IAutoRefresh>& autoRefresh,
                               AutoRefreshStartingHandler starting,
                               AutoRefreshSucceedHandler succeed, base::HandlerId& startingHandler,
                               base::HandlerId& succeedHandler);

// `wrapper`'s OnAutoRefreshStarting(model, input, segmentId) and
// OnAutoRefreshSucceed(model, input, output), each called through a weak hold; the wrapper is
// owned by a shared_ptr whenever there is something to subscribe.
template <class TWrapper>
void SubscribeAutoRefreshHooks(const std::shared_ptr<IAutoRefresh>& autoRefresh, TWrapper& wrapper,
                               base::HandlerId& startingHandler, base::HandlerId& succeedHandler) {
  if (!autoRefresh || startingHandler != 0) return;
  std::weak_ptr<TWrapper> weak = std::static_pointer_cast<TWrapper>(wrapper.shared_from_this());
  SubscribeAutoRefreshHooks(
      autoRefresh,
      [weak](IGameplayModel& model, AutoRefreshInput& input, int32_t segmentId) {
        if (auto self = weak.lock()) self->OnAutoRefreshStarting(model, input, segmentId);
      },
      [weak](IGameplayModel& model, AutoRefreshInput& input, AutoRefreshOutput& output) {
        if (auto self = weak.lock()) self->OnAutoRefreshSucceed(model, input, output);
      },
      startingHandler, succeedHandler);
}

// Unsubscribes the handlers whose ids are kept and clears the ids; nothing without the service.
void ReleaseAutoRefreshHooks(const std::shared_ptr<IAutoRefresh>& autoRefresh,
                             base::HandlerId& startingHandler, base::HandlerId& succeedHandler);

}  // namespace game
