#pragma once

// What a ratings list asks of its activity filter: the loader of the chosen activity; and a
// filter choice, selectable, with its activity.

#include "core/view_models/collection_setters.h"
#include "game/view_models/modules/ratings/rating_filter_type.h"
#include "game/view_models/modules/ratings/rating_loader.h"

namespace game {

class IRatingFilter {
 public:
  virtual ~IRatingFilter() = default;
  virtual IRatingLoader& Loader() = 0;
};

class ISelectableIRatingFilter : public IRatingFilter, public core::ISelectable {
 public:
  virtual RatingFilterType Type() const = 0;
};

}  // namespace game
