#pragma once

// The rating badges of one player: the activities of last week's rating in which the player took
// one of the first three places, then a juniors' badge when the player is in a juniors' top. The
// player's own badges come from its stored ratings, another player's from its note. Refreshed
// when enabled and after every Set; it follows no model event. Main thread.

#include <cstdint>
#include <memory>

#include "base/date_time.h"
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

struct RatingSettings;
struct UserNote;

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

  // True while the badges are those of `userId` as its note `note` (none: no note held; another
  // copy of the note with the same places counts as the same) and the rating settings gave them
  // at the last refresh, and no badge has aged out of last week since:
  // a Set of the same user would show nothing new. Never for the player's own badges, which come
  // from its ratings.
  bool Shows(int64_t userId, const std::shared_ptr<const UserNote>& note) const;

 protected:
  void Refresh(core::GuardRef<IGameplayModelReadonly> guard) override;

 private:
  void Clear();

  int64_t _userId = 0;
  // What the last refresh read; `_shownFrom` to `_shownUntil` is the time in which its badges
  // stay as they are.
  bool _shownKnown = false;
  int64_t _shownUserId = 0;
  std::shared_ptr<const UserNote> _shownNote;
  std::shared_ptr<const RatingSettings> _shownSettings;
  base::DateTime _shownFrom;
  base::DateTime _shownUntil;
  core::Dep<ITimeService> _time = core::PullRequired<ITimeService>();
  core::Dep<ServerSettingsService> _serverSettings = core::PullRequired<ServerSettingsService>();
};

}  // namespace game
