#pragma once

// One activity choice of a ratings list's filter, with the loader of its tops (made at its first
// use and kept). Main thread.

#include <cstdint>
#include <functional>
#include <memory>

#include "core/view_models/collection_setters.h"
#include "core/view_models/simple_view_model.h"
#include "core/view_models/typed_properties.h"
#include "game/models/gameplay/modules/rating/ratings_output.h"
#include "game/view_models/modules/ratings/rating_filter.h"

namespace game {

struct RatingsFilterTypeSettableData {
  RatingFilterType FilterType = RatingFilterType::Wood;
  std::function<void(const std::shared_ptr<ISelectableIRatingFilter>&)> OnSelected;
  RatingPeriod Period = RatingPeriod::ThisWeek;
};

class RatingsFilterTypeViewModel final
    : public core::RootSimpleViewModel,
      public core::ISettableViewModel<RatingsFilterTypeSettableData>,
      public ISelectableIRatingFilter {
 public:
  using SettableData = RatingsFilterTypeSettableData;

  core::IntProperty FilterType;
  core::BoolProperty IsSelected;

  VIEW_MODEL(RatingsFilterTypeViewModel, core::RootSimpleViewModel, VM_FIELD(FilterType),
             VM_FIELD(IsSelected), VM_COMMAND(Select))

  void Set(const SettableData& data) override;
  // The selected action with this choice.
  void Select();

  bool Selected() const override { return IsSelected.Value(); }
  void SetSelected(bool value) override { IsSelected.Set(value); }
  int32_t Id() const override { return FilterType.Value(); }
  RatingFilterType Type() const override { return _type; }
  // The top loader of the activity, or the juniors' loader; ArgumentOutOfRangeException for a
  // type of neither.
  IRatingLoader& Loader() override;

 private:
  RatingFilterType _type = RatingFilterType::Wood;
  RatingPeriod _period = RatingPeriod::ThisWeek;
  std::function<void(const std::shared_ptr<ISelectableIRatingFilter>&)> _onSelected;
  std::unique_ptr<IRatingLoader> _loader;
};

}  // namespace game
