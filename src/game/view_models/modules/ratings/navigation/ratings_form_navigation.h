#pragma once

// Opens the ratings form "RatingsForm" at a tab.

#include <cstdint>

#include "core/view_models/navigation/form_navigation.h"

namespace game {

enum class RatingsTab : int32_t { Ratings = 0, Titles = 1 };

class RatingsFormNavigation final : public core::FormNavigation<RatingsFormNavigation> {
 public:
  explicit RatingsFormNavigation(RatingsTab tabToOpen)
      : FormNavigation("RatingsForm"), TabToOpen(tabToOpen) {}

  RatingsTab TabToOpen;
};

}  // namespace game
