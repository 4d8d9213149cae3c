#pragma once

// Ready-made description tooltip data for game terms.

#include "core/view_models/localization.h"
#include "game/view_models/common/description_tooltip_data.h"

namespace game {

class Tooltips {
 public:
  static DescriptionTooltipData RatingsCrystalData(core::ILocalization& localization) {
    return DescriptionTooltipData(
        localization.Localize("l10n:ratings-form/list-item/crystal-tooltip#title"),
        localization.Localize("l10n:ratings-form/list-item/crystal-tooltip#description"));
  }
  static DescriptionTooltipData ChallengePointsData(core::ILocalization& localization) {
    return DescriptionTooltipData(
        localization.Localize("l10n:challenge-chests/points-tooltip#title"),
        localization.Localize("l10n:challenge-chests/points-tooltip#description"));
  }
};

}  // namespace game
