/*
 * Builds the choices from a fixed list and keeps track of the chosen one. A choice's Select comes
 * back through its action to OnFilterSelected, which moves the selection mark, reports the type
 * and then updates the texts. Loader passes on to the chosen choice.
 */
#include "game/view_models/modules/ratings/ratings_filter_view_model.h"

#include <string>
#include <utility>
#include <vector>

#include "base/format.h"
#include "core/view_models/collection_setters.h"
#include "game/view_models/common/enum_lower_case.h"

namespace game {
namespace {

// The order is that of the choices shown; the first entry is the default that Reset selects.
constexpr RatingFilterType kFilterTypes[] = {
    RatingFilterType::Wood,           RatingFilterType::Stone,  RatingFilterType::Craftsman,
    RatingFilterType::KillingAnimals, RatingFilterType::Food,   RatingFilterType::Distance,
    RatingFilterType::KillingUndead,  RatingFilterType::Juniors};

}  // namespace

// No callback can be set yet, so the first choice made here is not reported.
RatingsFilterViewModel::RatingsFilterViewModel(RatingPeriod period) : _period(period) { Reset(); }

void RatingsFilterViewModel::Reset() {
  // Raw: the choices live no longer than this filter.
  std::vector<RatingsFilterTypeSettableData> data;
  for (const RatingFilterType type : kFilterTypes) {
    data.push_back({.FilterType = type,
                    .OnSelected =
                        [this](const std::shared_ptr<ISelectableIRatingFilter>& choice) {
                          OnFilterSelected(choice);
                        },
                    .Period = _period});
  }
  core::CollectionSetterExtensions::Set(FilterTypes, data);
  // Needs the filled collection; a later Reset does report this choice to the callback.
  FilterTypes.At(0)->Select();
}

RatingFilterType RatingsFilterViewModel::GetSelectedFilterType() const {
  return _selected ? _selected->Type() : RatingFilterType::Wood;
}

IRatingLoader& RatingsFilterViewModel::Loader() {
  if (!_selected) FilterTypes.At(0)->Select();
  return _selected->Loader();
}

void RatingsFilterViewModel::OnFilterSelected(
    const std::shared_ptr<ISelectableIRatingFilter>& choice) {
  // Compared by number, so choosing the current choice again does not switch its mark off first,
  // though the callback still runs.
  if (_selected && _selected->Id() != choice->Id()) _selected->SetSelected(false);
  _selected = choice;
  _selected->SetSelected(true);
  const RatingFilterType type = choice->Type();
  // Runs once _selected is replaced, so the callback's use of Loader gets the new choice, but
  // before the properties below change.
  if (_onSelectionChanged) _onSelectionChanged(type);
  const std::string name = EnumLowerCase(type);
  FilterName.Set(_localization->Localize(base::Format(base::RuntimeFormat(FilterButtonKey), name)));
  FilterType.Set(static_cast<int32_t>(type));
  FilterTypeDescription.Set(
      type == RatingFilterType::Juniors
          ? std::string()
          : _localization->Localize(base::Format(base::RuntimeFormat(RatingDescriptionKey), name)));
}

}  // namespace game
