/*
 * Pairs the subscribing and unsubscribing of two long-poll handlers through ids that the caller
 * keeps, 0 meaning not subscribed.
 */
#include "game/models/gameplay/auto_refresh_hooks.h"

#include <utility>

#include "game/models/gameplay/auto_refresh.h"

namespace game {

void SubscribeAutoRefreshHooks(const std::shared_ptr<IAutoRefresh>& autoRefresh,
                               AutoRefreshStartingHandler starting,
                               AutoRefreshSucceedHandler succeed, base::HandlerId& startingHandler,
                               base::HandlerId& succeedHandler) {
  // A second call must not overwrite the ids, or the first pair could no longer be unsubscribed.
  if (!autoRefresh || startingHandler != 0) return;
  startingHandler = autoRefresh->OnStarting.Subscribe(std::move(starting));
  succeedHandler = autoRefresh->OnSucceed.Subscribe(std::move(succeed));
}

void ReleaseAutoRefreshHooks(const std::shared_ptr<IAutoRefresh>& autoRefresh,
                             base::HandlerId& startingHandler, base::HandlerId& succeedHandler) {
  if (!autoRefresh) return;
  // The exchange zeroes the id as it is handed over, so a repeated release does nothing.
  if (startingHandler != 0) autoRefresh->OnStarting.Unsubscribe(std::exchange(startingHandler, 0));
  if (succeedHandler != 0) autoRefresh->OnSucceed.Unsubscribe(std::exchange(succeedHandler, 0));
}

}  // namespace game
