/*
 * Turns an item type and a count into an icon, a number and a tooltip, building the tooltip only
 * for a type other than the default.
 */
#include "game/view_models/modules/adventure_quests/adventure_quest_reward_view_model.h"

#include "game/view_models/modules/adventure_quests/adventure_quest_giver.h"

namespace game {

void AdventureQuestRewardViewModel::Set(const Data& data) {
  ItemTypeId->Set(static_cast<int32_t>(data.ItemTypeId));
  Count.Set(data.Count);
  Tooltip.Set(data.ItemTypeId == InventoryItemTypeId{}
                  ? DescriptionTooltipData()
                  : QuestItemTooltip(data.ItemTypeId, *_staticData, *_localization));
}

}  // namespace game
