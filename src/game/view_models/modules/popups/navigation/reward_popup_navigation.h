#pragma once

// What the player has just received: the popup "RewardPopup" on the Popups layer, with a title
// and a text (localisation keys) over a claimed prize or an opened reward chest; the blueprints
// the claim taught are marked as learnt.

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/view_models/navigation/layer_id.h"
#include "core/view_models/navigation/popup_navigation.h"
#include "game/models/gameplay/ids/crafting/blueprint_id.h"
#include "game/models/gameplay/modules/bank_storage/static_user_reward_chest_data.h"
#include "game/models/gameplay/modules/prizes/prize.h"
#include "game/models/gameplay/modules/prizes/prize_claim_result.h"

namespace game {

class RewardPopupNavigation final : public core::PopupNavigation<RewardPopupNavigation> {
 public:
  RewardPopupNavigation(std::string titleKey, std::string descriptionKey,
                        std::optional<OpenedRewardChest> openedChest)
      : PopupNavigation("RewardPopup", core::LayerId::Popups),
        TitleKey(std::move(titleKey)),
        DescriptionKey(std::move(descriptionKey)),
        OpenedChest(std::move(openedChest)) {}
  // OpenedResult: a copy of the result's learnt blueprints; none without a result or its list.
  RewardPopupNavigation(std::string titleKey, std::string descriptionKey,
                        std::optional<Prize> prize, const PrizeClaimResult* result)
      : RewardPopupNavigation(std::move(titleKey), std::move(descriptionKey), std::move(prize),
                              result ? result->LearntBlueprints : std::nullopt) {}
  RewardPopupNavigation(std::string titleKey, std::string descriptionKey,
                        std::optional<Prize> prize,
                        std::optional<std::vector<BlueprintId>> learntBlueprints)
      : PopupNavigation("RewardPopup", core::LayerId::Popups),
        TitleKey(std::move(titleKey)),
        DescriptionKey(std::move(descriptionKey)),
        OpenedChestPrize(std::move(prize)),
        OpenedResult(std::move(learntBlueprints)) {}

  std::string TitleKey;
  std::string DescriptionKey;
  std::optional<OpenedRewardChest> OpenedChest;
  std::optional<Prize> OpenedChestPrize;
  std::optional<std::vector<BlueprintId>> OpenedResult;
};

}  // namespace game
