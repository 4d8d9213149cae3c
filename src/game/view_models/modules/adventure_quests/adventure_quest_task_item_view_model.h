#pragma once

// The cell of one required item of a quest that pays only its total reward.

#include "game/view_models/modules/adventure_quests/adventure_quest_task_item_params.h"
#include "game/view_models/modules/adventure_quests/base_adventure_quest_task_item_view_model.h"

namespace game {

class AdventureQuestTaskItemViewModel final
    : public BaseAdventureQuestTaskItemViewModel<AdventureQuestTaskItemParams> {
 public:
  VIEW_MODEL(AdventureQuestTaskItemViewModel,
             BaseAdventureQuestTaskItemViewModel<AdventureQuestTaskItemParams>)
};

}  // namespace game
