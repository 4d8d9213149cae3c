/*
 * Supplies the one step that differs between the tooltip kinds: an OpenTooltipImpl puts the data
 * and the config from TooltipBindingBase::OpenTooltip into its navigation object and opens it.
 * Keeping these bodies here spares users of the header the navigation includes.
 */
#include "game/views/common/tooltips/tooltip_bindings.h"

#include "game/view_models/common/description_tooltip_navigation.h"
#include "game/view_models/common/reward_chest_tooltip_navigation.h"
#include "game/view_models/modules/factions/navigation/faction_achievement_tooltip_navigation.h"
#include "game/view_models/modules/factions/navigation/faction_type_info_tooltip_navigation.h"

namespace game {

void DescriptionTooltipBinding::OpenTooltipImpl(const DescriptionTooltipData& data,
                                                std::shared_ptr<TooltipConfig> config) {
  // The shared pointer is a temporary, so the navigation outlives this statement only if something
  // reached through Open keeps a reference to it.
  std::make_shared<DescriptionTooltipNavigation>(data, std::move(config))->Open();
}

void RewardChestTooltipBinding::OpenTooltipImpl(const RewardChestTooltipData& data,
                                                std::shared_ptr<TooltipConfig> config) {
  std::make_shared<RewardChestTooltipNavigation>(data, std::move(config))->Open();
}

void FactionAchievementTooltipBinding::OpenTooltipImpl(const FactionAchievementTooltipData& data,
                                                       std::shared_ptr<TooltipConfig> config) {
  std::make_shared<FactionAchievementTooltipNavigation>(data, std::move(config))->Open();
}

void FactionTypeInfoTooltipBinding::OpenTooltipImpl(const FactionTypeInfoTooltipData& data,
                                                    std::shared_ptr<TooltipConfig> config) {
  std::make_shared<FactionTypeInfoTooltipNavigation>(data, std::move(config))->Open();
}

// Opens the same navigation as DescriptionTooltipBinding; the body is repeated because the two
// classes share only TooltipBindingBase.
void DescriptionTooltipBoolAcitivityBinding::OpenTooltipImpl(
    const DescriptionTooltipData& data, std::shared_ptr<TooltipConfig> config) {
  std::make_shared<DescriptionTooltipNavigation>(data, std::move(config))->Open();
}

}  // namespace game
