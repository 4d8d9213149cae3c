#pragma once

// The bases of game screens that read the signed-in player's state through the read-only gameplay
// model. Their subscriber can also follow the player's time normalization: after
// EnableOnNormalized every normalization tick marks the view model dirty with EventOnNormalized,
// so a pass with no other reason runs the cheaper RefreshOnNormalized.
//
// Ownership: the subscriber is a data member of its view model; its one normalization handler is
// kept as the event's weak core and a handler id, dropped by Unsubscribe, DisableOnNormalized and
// the destructor. Threads: main thread, like the view models; the normalization event is
// delivered there by the model's event queue.

#include <memory>
#include <string_view>
#include <utility>

#include "base/event_handlers.h"
#include "core/models/analytics/firebase_service.h"
#include "core/models/events/event_core.h"
#include "core/models/guards/guard.h"
#include "core/models/guards/guard_service.h"
#include "core/view_models/refreshable_view_model.h"
#include "core/view_models/refreshable_view_model_subscriber.h"
#include "core/view_models/window_refreshable_view_model.h"
#include "game/models/gameplay/gameplay_model.h"

namespace game {

class GameplayRefreshableViewModelSubscriber
    : public core::RefreshableViewModelSubscriber<IGameplayModelReadonly> {
 public:
  // Without a registered IGuardService<IGameplayModelReadonly> InvalidOperationException
  // "Couldn't find {0} service.".
  explicit GameplayRefreshableViewModelSubscriber(MarkAsDirtyHandler markAsDirty);
  ~GameplayRefreshableViewModelSubscriber() override;

  // As the guarded form, under a read guard taken here (or the one this thread holds).
  void EnableOnNormalized();
  // Subscribes to the player's normalization event once; later calls do nothing until
  // DisableOnNormalized. Without a player InvalidOperationException.
  void EnableOnNormalized(core::GuardRef<IGameplayModelReadonly> guard);
  // Drops the normalization subscription, if any.
  void DisableOnNormalized();
  // Every subscription, the normalization one included.
  void Unsubscribe() override;

 private:
  using NormalizedCore = core::EventCore<core::GuardRef<IGameplayModelReadonly>>;

  core::ActionIn<core::GuardRef<IGameplayModelReadonly>> _markAsDirtyOnNormalized;
  std::weak_ptr<NormalizedCore> _onUserNormalized;  // empty when not subscribed
  base::HandlerId _onUserNormalizedId = 0;
  std::shared_ptr<core::IGuardService<IGameplayModelReadonly>> _modelService;
};

// A view model filled from the player's state.
using GameplayRefreshableViewModel =
    core::RefreshableViewModel<IGameplayModelReadonly, GameplayRefreshableViewModelSubscriber>;

// A screen's root view model filled from the player's state; raises Ready at every enable.
using RootGameplayRefreshableViewModel =
    core::RootRefreshableViewModel<IGameplayModelReadonly, GameplayRefreshableViewModelSubscriber>;

// A window's view model filled from the player's state. Close (command) runs OnClose, which
// closes the navigation; windows with tabs report each opened tab as a screen view.
template <class TNavigation>
class WindowGameplayRefreshableViewModel
    : public core::WindowRefreshableViewModel<TNavigation, IGameplayModelReadonly,
                                              GameplayRefreshableViewModelSubscriber> {
  using Base = core::WindowRefreshableViewModel<TNavigation, IGameplayModelReadonly,
                                                GameplayRefreshableViewModelSubscriber>;

 public:
  VIEW_MODEL(WindowGameplayRefreshableViewModel, Base)

  // A screen view named `tabName` to the analytics service; nothing without one.
  void LogOpenTab(std::string_view tabName) const {
    if (_firebase) _firebase->LogScreen(tabName);
  }

 protected:
  WindowGameplayRefreshableViewModel() = default;

 private:
  // Optional: empty when no analytics service is registered.
  std::shared_ptr<core::IFirebaseService> _firebase = core::Pull<core::IFirebaseService>().Get();
};

}  // namespace game
