/*
 * Enables events in steps, from the player's storages and quests down to one giver on one scene. A
 * missing piece ends the work early, and whatever was enabled before it stays enabled.
 */
#include "game/view_models/modules/adventure_quests/adventure_quest_subscriptions.h"

#include "game/models/gameplay/modules/adventure_quests/sp_adventure_quests_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scene_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper_readonly.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/view_models/modules/adventure_quests/adventure_quest_giver.h"
#include "game/view_models/modules/inventory/carried_storages.h"
#include "game/view_models/modules/scene_objects/scene_item_view_model.h"

namespace game {

void EnableOnQuestGiver(GameplayRefreshableViewModelSubscriber& subscriber,
                        const IGameplayModelReadonly& model, std::optional<int32_t> giverId,
                        std::optional<int32_t> sceneId) {
  if (!model.HasUser()) return;
  if (const auto* inventory = model.User().Inventory()) {
    EnableOnCarriedStorages(subscriber, *inventory);
  }
  if (const auto* quests = model.User().AdventureQuests()) subscriber.Enable(quests->OnChanged);
  const auto* scenes = model.User().Scenes();
  if (!scenes || !giverId) return;
  const ISpSceneWrapperReadonly* scene = nullptr;
  // A given scene id is looked up among all the held scenes; when none matches, the scene stays
  // null and the check below returns.
  if (!sceneId) {
    scene = scenes->Current();
  } else {
    for (const ISpSceneWrapperReadonly* held : scenes->All()) {
      if (held && held->Id() == *sceneId) scene = held;
    }
  }
  if (!scene || !scene->Object(*giverId)) return;
  // Keyed by the giver's id, so that changes of other objects do not cause a refresh.
  subscriber.EnableKeyedBy<SceneObjectEventKey>(scenes->OnObjectChanged, *giverId);
  // Takes the id of the scene that was found, because the sceneId argument may be empty.
  if (const auto storage = GiverStorage(model, *giverId, scene->Id())) {
    subscriber.Enable(storage->OnChanged);
  }
}

}  // namespace game
