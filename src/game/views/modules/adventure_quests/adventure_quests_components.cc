/*
 * Adds the single window type of the adventure-quest form to the caller's registry.
 */
#include "game/views/modules/adventure_quests/adventure_quests_components.h"

#include "game/views/modules/adventure_quests/adventure_quest_form.h"

namespace game {

void RegisterAdventureQuestsComponents(platform::engine::ComponentRegistry& registry) {
  registry.Register<AdventureQuestForm>();
}

}  // namespace game
