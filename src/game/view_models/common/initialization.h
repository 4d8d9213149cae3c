#pragma once

// An inner view model that waits for a part of the model that may be missing (the loaded
// alliance, say) and runs its action at its first refresh when the part is there, and after every
// chosen event at which it is there. The parent sets it up in OnEnabled and hands it
// MarkAsDirtyAndResubscribe as the action:
//
//   Alliance->Of([](GuardRef<IGameplayModelReadonly> g) { return g.Model()->Alliance(); })
//       .When({[](GuardRef<IGameplayModelReadonly> g) -> IEvent<IGameplayModelReadonly>& {
//         return g.Model()->AllianceWrapperChanged; }})
//       .Do([weak = WeakFrom(this)] {
//         if (auto self = weak.lock()) self->MarkAsDirtyAndResubscribe();
//       });
//
// and in its Subscribe and Refresh steps passes the work that needs the part to Ready.
//
// The part's selector is one per TWrapper type, shared by every instance and replaced by every
// Of: all users of one TWrapper give selectors of the same meaning. Main thread.

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "base/exceptions.h"
#include "base/type_name.h"
#include "core/models/events/event.h"
#include "core/models/guards/guard.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/view_models/common/gameplay_refreshable_view_model.h"

namespace game {

template <class TWrapper>
class Initialization final : public GameplayRefreshableViewModel {
 public:
  VIEW_MODEL(Initialization, GameplayRefreshableViewModel)

  using Guard = core::GuardRef<IGameplayModelReadonly>;
  // The part under the guard; nullptr while it is missing.
  using Selector = std::function<const TWrapper*(Guard)>;
  using EventSelector = std::function<core::IEvent<IGameplayModelReadonly>&(Guard)>;

  // Sets the part's selector for every instance of this TWrapper.
  Initialization& Of(Selector selector) {
    Wrapper() = std::move(selector);
    return *this;
  }
  // The events after which the part is looked for again.
  Initialization& When(std::vector<EventSelector> events) {
    _events = std::move(events);
    return *this;
  }
  Initialization& Do(std::function<void()> action) {
    _onInitialize = std::move(action);
    return *this;
  }

  // Runs `onReady` at once when the part is there under the guard. Before any Of for this
  // TWrapper InvalidOperationException.
  void Ready(Guard guard, const std::function<void()>& onReady) const {
    const Selector& selector = Wrapper();
    if (!selector) {
      throw base::InvalidOperationException("No model part selector set for " +
                                            base::ShortTypeName<TWrapper>() + "; call Of first");
    }
    if (selector(guard) != nullptr) onReady();
  }

  // Forgets this TWrapper's selector (process-wide state, for tests that restore it).
  static void ClearSelector() { Wrapper() = nullptr; }

 protected:
  void Subscribe(GameplayRefreshableViewModelSubscriber& subscriber, Guard guard) override {
    for (const EventSelector& select : _events) subscriber.Enable(select(guard));
  }

  void Refresh(Guard guard) override {
    const Selector& selector = Wrapper();
    if (selector && _onInitialize && selector(guard) != nullptr) _onInitialize();
  }

 private:
  static Selector& Wrapper() {
    static Selector selector;
    return selector;
  }

  std::vector<EventSelector> _events;
  std::function<void()> _onInitialize;
};

class ISpAllianceWrapperReadonly;

// Waits for the model's loaded alliance, looked for again at each AllianceWrapperChanged.
inline void WaitForLoadedAlliance(Initialization<ISpAllianceWrapperReadonly>& initialization,
                                  std::function<void()> action) {
  initialization
      .Of([](core::GuardRef<IGameplayModelReadonly> guard) { return guard.Model()->Alliance(); })
      .When({[](core::GuardRef<IGameplayModelReadonly> guard)
                 -> core::IEvent<IGameplayModelReadonly>& {
        return guard.Model()->AllianceWrapperChanged;
      }})
      .Do(std::move(action));
}

}  // namespace game
