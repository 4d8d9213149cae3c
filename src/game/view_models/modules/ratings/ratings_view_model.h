#pragma once

// One list of the ratings window: the activity filter, the rows of the chosen top as the model
// holds them, loaded at each enabling and each new choice, and the show-me action for the
// player's own row while it is off screen. Main thread.

#include <cstdint>
#include <memory>
#include <vector>

#include "core/app/services.h"
#include "core/models/guards/guard_service.h"
#include "core/view_models/collection.h"
#include "core/view_models/trigger.h"
#include "core/view_models/typed_properties.h"
#include "game/models/gameplay/modules/rating/ratings_output.h"
#include "game/models/gameplay/time_service.h"
#include "game/view_models/common/gameplay_refreshable_view_model.h"
#include "game/view_models/modules/ratings/rating_item_view_model.h"
#include "game/view_models/modules/ratings/ratings_filter_view_model.h"

namespace game {

class IStaticDataService;

class RatingsViewModel : public GameplayRefreshableViewModel {
 public:
  explicit RatingsViewModel(RatingPeriod period);

  std::shared_ptr<RatingsFilterViewModel> Filter;
  core::Collection<RatingItemViewModel> Items;
  core::BoolProperty IsEmpty{true};
  core::Trigger OnFilterChanged;
  core::BoolProperty CanShowMe;

  VIEW_MODEL(RatingsViewModel, GameplayRefreshableViewModel, VM_FIELD(Filter), VM_FIELD(Items),
             VM_FIELD(IsEmpty), VM_FIELD(OnFilterChanged), VM_FIELD(CanShowMe),
             VM_COMMAND(ShowMeClick))

  // Scrolls the player's own row to the top; nothing without one.
  void ShowMeClick();

 protected:
  void OnEnabled() override;
  void Subscribe(GameplayRefreshableViewModelSubscriber& subscriber,
                 core::GuardRef<IGameplayModelReadonly> guard) override;
  void Refresh(core::GuardRef<IGameplayModelReadonly> guard) override;

  // The rows' records: up to 30 ranked rows and the player's own, or every junior row.
  virtual std::vector<RatingItemSettableData> GetRatingItems(
      core::GuardRef<IGameplayModelReadonly> guard);
  std::vector<RatingItemSettableData> ItemsOf(core::GuardRef<IGameplayModelReadonly> guard,
                                              int32_t count);

 private:
  void Load();
  void OnFilterSelectionChanged();
  void UpdateShowMe(const RatingItemViewModel* row);
  RatingItemViewModel* PlayerRow() const;

  int64_t _userId = 0;
  core::Dep<IStaticDataService> _static = core::PullRequired<IStaticDataService>();
  core::Dep<core::IGuardService<IGameplayModelReadonly>> _models =
      core::PullRequired<core::IGuardService<IGameplayModelReadonly>>();
  core::Dep<ITimeService> _time = core::PullRequired<ITimeService>();
};

}  // namespace game
