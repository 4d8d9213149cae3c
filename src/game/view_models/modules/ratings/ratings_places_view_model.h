#pragma once

// The rating badges of one player: the activities of last week's rating in which the player took
// one of the first three places, then a juniors' badge when the player is in a juniors' top. The
// player's own badges come from its stored ratings, another player's from its note. Refreshed
// when enabled and after every Set; it follows no model event. Main thread.

#include <cstdint>

#include "core/app/services.h"
#include "core/models/guards/guard.h"
#include "core/view_models/collection.h"
#include "core/view_models/collection_setters.h"
#include "core/view_models/simple_view_model.h"
#include "core/view_models/typed_properties.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/modules/rating/ratings_output.h"
#include "game/models/gameplay/server_settings_service.h"
#include "game/models/gameplay/time_service.h"
#include "game/view_models/common/gameplay_refreshable_view_model.h"

namespace game {

class RatingsPlacesViewModel final : public RootGameplayRefreshableViewModel,
                                     public core::ISettableViewModel<int64_t> {
 public:
  // One badge: a RatingType number, or RatingFilterType::Juniors (9).
  class RatingPlaceItem final : public core::RootSimpleViewModel,
                                public core::ISettableViewModel<int32_t> {
   public:
    core::IntProperty Type;

    VIEW_MODEL(RatingPlaceItem, core::RootSimpleViewModel, VM_FIELD(Type))

    void Set(const int32_t& type) override { Type.Set(type); }
  };

  static constexpr RatingPeriod Period = RatingPeriod::LastWeek;

  core::Collection<RatingPlaceItem> Places;
  core::BoolProperty IsEmpty{true};

  VIEW_MODEL(RatingsPlacesViewModel, RootGameplayRefreshableViewModel, VM_FIELD(Places),
             VM_FIELD(IsEmpty))

  // Shows the badges of the user.
  void Set(const int64_t& userId) override {
    _userId = userId;
    MarkAsDirty();
  }

  // The user last given to Set.
  int64_t ShownUserId() const noexcept { return _userId; }

 protected:
  void Refresh(core::GuardRef<IGameplayModelReadonly> guard) override;

 private:
  void Clear();

  int64_t _userId = 0;
  core::Dep<ITimeService> _time = core::PullRequired<ITimeService>();
  core::Dep<ServerSettingsService> _serverSettings = core::PullRequired<ServerSettingsService>();
};

}  // namespace game
