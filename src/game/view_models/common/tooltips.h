#pragma once

// Ready-made description tooltip data for game terms.

#include "core/app/localization.h"
#include "game/models/gameplay/static_data_service.h"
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
  // The name and description of the crystals good. Without static data, its bank section or the
  // crystals row, an InvalidOperationException names what is missing.
  static DescriptionTooltipData CrystalData(const IStaticDataService& staticData);
};

}  // namespace game
