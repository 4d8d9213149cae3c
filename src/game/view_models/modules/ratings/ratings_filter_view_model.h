#pragma once

// A ratings list's activity filter: one choice per activity and the juniors' top, the chosen
// one's name and description; a new choice is reported to the list. Starts on the first choice
// (Wood). Main thread.

#include <functional>
#include <memory>

#include "core/app/localization.h"
#include "core/app/services.h"
#include "core/view_models/collection.h"
#include "core/view_models/simple_view_model.h"
#include "core/view_models/string_property.h"
#include "core/view_models/typed_properties.h"
#include "game/models/gameplay/modules/rating/ratings_output.h"
#include "game/view_models/modules/ratings/rating_filter.h"
#include "game/view_models/modules/ratings/ratings_filter_type_view_model.h"

namespace game {

class RatingsFilterViewModel final : public core::SimpleViewModel, public IRatingFilter {
 public:
  static constexpr const char* FilterButtonKey = "l10n:ratings-form/filter-button?filter={0}#label";
  static constexpr const char* RatingDescriptionKey =
      "l10n:ratings-form/title-tab/rating-description?type={0}#label";

  explicit RatingsFilterViewModel(RatingPeriod period);

  core::Collection<RatingsFilterTypeViewModel> FilterTypes;
  core::StringProperty FilterName;
  core::StringProperty FilterTypeDescription;
  core::IntProperty FilterType;

  VIEW_MODEL(RatingsFilterViewModel, core::SimpleViewModel, VM_FIELD(FilterTypes),
             VM_FIELD(FilterName), VM_FIELD(FilterTypeDescription), VM_FIELD(FilterType))

  // The choices anew, the first one chosen.
  void Reset();
  RatingFilterType GetSelectedFilterType() const;
  void SetSelectionChangedCallback(std::function<void(RatingFilterType)> action) {
    _onSelectionChanged = std::move(action);
  }
  // The chosen choice's loader.
  IRatingLoader& Loader() override;

 private:
  void OnFilterSelected(const std::shared_ptr<ISelectableIRatingFilter>& choice);

  std::shared_ptr<ISelectableIRatingFilter> _selected;
  std::function<void(RatingFilterType)> _onSelectionChanged;
  RatingPeriod _period;
  core::Dep<core::ILocalization> _localization = core::PullRequired<core::ILocalization>();
};

}  // namespace game
