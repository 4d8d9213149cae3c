#pragma once

// The body of a challenge tab: the cells of the player's challenges that the tab lists, in the
// tabs' order, refreshed at every change of the challenges, and the seconds to the next UTC
// midnight while the list is empty. Main thread.

#include <cstdint>
#include <functional>
#include <vector>

#include "base/date_time.h"
#include "core/app/services.h"
#include "core/models/guards/guard.h"
#include "core/view_models/collection.h"
#include "core/view_models/collection_setters.h"
#include "core/view_models/typed_properties.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/static_data_service.h"
#include "game/models/gameplay/time_service.h"
#include "game/view_models/common/gameplay_refreshable_view_model.h"

namespace game {

struct Challenge;

// The list order of the challenge tabs: completed first, (with `visitBeforeKill`, visit
// challenges next,) then a crystal reward, then the higher progress ratio (0 for a goal requiring
// nothing), then the higher points (none after all); ties keep the given order. Each key is
// computed once per challenge.
std::vector<int32_t> SortedChallengeIds(const std::vector<const Challenge*>& challenges,
                                        const IStaticDataService& statics,
                                        bool visitBeforeKill = false);

// Seconds from `now` to the next midnight of its UTC day.
double SecondsToNextUtcMidnight(base::DateTime now);

// The ids, in the tabs' order, of the player's challenges that `listed` keeps.
std::vector<int32_t> ListedChallengeIds(const IGameplayModelReadonly& model,
                                        const std::function<bool(const Challenge&)>& listed,
                                        const IStaticDataService& statics, bool visitBeforeKill);
// Marks the list dirty at every change of the player's challenges.
void SubscribeToChallengeList(GameplayRefreshableViewModelSubscriber& subscriber,
                              const IGameplayModelReadonly& model);

template <class TCell>
class ChallengeListViewModel : public RootGameplayRefreshableViewModel {
 public:
  core::Collection<TCell> Items;
  core::BoolProperty Empty;
  core::DoubleProperty NextUpdateIn;

  VIEW_MODEL(ChallengeListViewModel, RootGameplayRefreshableViewModel, VM_FIELD(Items),
             VM_FIELD(Empty), VM_FIELD(NextUpdateIn))

 protected:
  ChallengeListViewModel() = default;

  // Whether the tab lists the challenge.
  virtual bool Lists(const Challenge& challenge) const = 0;
  virtual bool VisitBeforeKill() const { return false; }

  void Subscribe(GameplayRefreshableViewModelSubscriber& subscriber,
                 core::GuardRef<IGameplayModelReadonly> guard) override {
    SubscribeToChallengeList(subscriber, *guard.Model());
  }
  void Refresh(core::GuardRef<IGameplayModelReadonly> guard) override {
    const std::vector<int32_t> ids = ListedChallengeIds(
        *guard.Model(), [this](const Challenge& c) { return Lists(c); }, *_static,
        VisitBeforeKill());
    core::CollectionSetterExtensions::Set(Items, guard, ids);
    Empty.Set(ids.empty());
    if (ids.empty()) NextUpdateIn.Set(SecondsToNextUtcMidnight(_time->UtcNow()));
  }

  core::Dep<IStaticDataService> _static = core::PullRequired<IStaticDataService>();
  core::Dep<ITimeService> _time = core::PullRequired<ITimeService>();
};

}  // namespace game
