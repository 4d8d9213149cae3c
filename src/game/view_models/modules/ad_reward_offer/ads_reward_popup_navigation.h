#pragma once

// A claimed prize that carries ad rewards: the popup "AdRewardPopup" on the Popups layer, with a
// title and a text (localisation keys), the prize and the blueprints the claim taught.

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/view_models/navigation/layer_id.h"
#include "core/view_models/navigation/popup_navigation.h"
#include "game/models/gameplay/ids/crafting/blueprint_id.h"
#include "game/models/gameplay/modules/prizes/prize.h"
#include "game/models/gameplay/modules/prizes/prize_claim_result.h"

namespace game {

class AdsRewardPopupNavigation final : public core::PopupNavigation<AdsRewardPopupNavigation> {
 public:
  // OpenedResult: a copy of the result's learnt blueprints; none without a result or its list.
  AdsRewardPopupNavigation(std::string titleKey, std::string descriptionKey, Prize prize,
                           const PrizeClaimResult* result)
      : PopupNavigation("AdRewardPopup", core::LayerId::Popups),
        TitleKey(std::move(titleKey)),
        DescriptionKey(std::move(descriptionKey)),
        OpenedChestPrize(std::move(prize)),
        OpenedResult(result ? result->LearntBlueprints : std::nullopt) {}

  std::string TitleKey;
  std::string DescriptionKey;
  Prize OpenedChestPrize;
  std::optional<std::vector<BlueprintId>> OpenedResult;
};

}  // namespace game
