/*
 * Binds one filter choice to its activity, period and action, and builds the matching loader when
 * it is first asked for.
 */
#include "game/view_models/modules/ratings/ratings_filter_type_view_model.h"

#include <string>

#include "base/exceptions.h"
#include "game/view_models/modules/ratings/rating_loader_top.h"
#include "game/view_models/modules/ratings/rating_loader_top_juniors.h"

namespace game {

void RatingsFilterTypeViewModel::Set(const SettableData& data) {
  _onSelected = data.OnSelected;
  // A loader is built for one type and period, so a change of either drops it; setting the same
  // pair keeps it.
  if (data.FilterType != _type || data.Period != _period) _loader.reset();
  _period = data.Period;
  _type = data.FilterType;
  FilterType.Set(static_cast<int32_t>(_type));
}

void RatingsFilterTypeViewModel::Select() {
  if (!_onSelected) return;
  // Calls a copy, since the action may lead to a Set that replaces the member while it runs.
  const auto onSelected = _onSelected;
  onSelected(std::static_pointer_cast<RatingsFilterTypeViewModel>(shared_from_this()));
}

IRatingLoader& RatingsFilterTypeViewModel::Loader() {
  if (_loader) return *_loader;
  const auto number = static_cast<int32_t>(_type);
  // Juniors is number 9, outside the range of 1 to 7 that maps straight onto a RatingType.
  if (_type == RatingFilterType::Juniors) {
    _loader = std::make_unique<RatingLoaderTopJuniors>(_period);
  } else if (number >= 1 && number <= 7) {
    _loader = std::make_unique<RatingLoaderTop>(static_cast<RatingType>(number), _period);
  } else {
    throw base::ArgumentOutOfRangeException(
        "type", "No rating loader for filter type " + std::to_string(number));
  }
  return *_loader;
}

}  // namespace game
