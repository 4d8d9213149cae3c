/*
 * Changes the base ratings list in two ways: it decides how many records the list asks for, and it
 * adds three rows filled on refresh. The mode is read from the inherited filter at each call.
 */
#pragma once

// The ratings window's titles list: last week's tops with their first three places shown apart,
// or the juniors' top whole. Main thread.

#include <cstdint>
#include <memory>
#include <vector>

#include "core/view_models/typed_properties.h"
#include "game/view_models/modules/ratings/rating_item_view_model.h"
#include "game/view_models/modules/ratings/ratings_view_model.h"

namespace game {

class TitleRatingsViewModel final : public RatingsViewModel {
 public:
  // Refresh indexes its array of three rows by this bound, so raising it needs another row there.
  static constexpr int32_t FirstPlaces = 3;

  TitleRatingsViewModel() : RatingsViewModel(RatingPeriod::LastWeek) {}

  std::shared_ptr<RatingItemViewModel> FirstPlace = std::make_shared<RatingItemViewModel>();
  std::shared_ptr<RatingItemViewModel> SecondPlace = std::make_shared<RatingItemViewModel>();
  std::shared_ptr<RatingItemViewModel> ThirdPlace = std::make_shared<RatingItemViewModel>();
  core::BoolProperty IsNewbiesList;

  VIEW_MODEL(TitleRatingsViewModel, RatingsViewModel, VM_FIELD(FirstPlace), VM_FIELD(SecondPlace),
             VM_FIELD(ThirdPlace), VM_FIELD(IsNewbiesList))

 protected:
  void Refresh(core::GuardRef<IGameplayModelReadonly> guard) override;
  std::vector<RatingItemSettableData> GetRatingItems(
      core::GuardRef<IGameplayModelReadonly> guard) override;

 private:
  // Filter is dereferenced unchecked, so it must be set before the first refresh or record read.
  bool IsJuniors() const { return Filter->GetSelectedFilterType() == RatingFilterType::Juniors; }
};

}  // namespace game
