/*
 * Judges moves into and out of a quest giver's slots and changes no state. Validate resolves both
 * ends of the route and tests the target first. For a giver's slot it asks RequiredItem what
 * belongs at that index, then compares the type and the resulting count. RequiredItem goes from
 * the giver and the current scene to the player's quest, then to the quest's static type, whose
 * task items it numbers as one flat list. If the target is no giver, the source is tested, and a
 * giver's item may go back into the player's own inventory.
 */
#include "game/models/gameplay/modules/inventory/reactors/adventure_quests_movement_reactor.h"

#include <memory>
#include <string>

#include "base/exceptions.h"
#include "base/format.h"
#include "core/models/network/logic_exception.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/modules/adventure_quests/sp_adventure_quests_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_wrapper.h"
#include "game/models/gameplay/modules/inventory/mover/move_route.h"
#include "game/models/gameplay/modules/scenes/scene_object.h"
#include "game/models/gameplay/modules/scenes/sp_scene_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper_readonly.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/static_data.h"

namespace game {
namespace {

// The service's data, the service's holder read once; null without either.
std::shared_ptr<const StaticData> QuestGiversStaticData(const core::Dep<IStaticDataService>& dep) {
  const std::shared_ptr<IStaticDataService> service = dep.Get();
  return service ? service->Data() : nullptr;
}

// Accepts null, so a slot that belongs to no scene object simply counts as not being a giver's.
bool IsQuestGiverObject(const SceneObject* sceneObject, const StaticData& data) {
  return sceneObject && sceneObject->IsQuestGiver(data);
}

}  // namespace

void AdventureQuestsMovementReactor::Validate(const MoveRoute& route, int32_t count,
                                              base::DateTime /*now*/) const {
  const SpUserWrapper& user = _model.User();
  const ISpScenesWrapperReadonly* scenes = user.Scenes();
  // Outside a scene there are no rules, and returning here first means that absent static data is
  // an error only when a scene is current.
  if (!scenes || !scenes->Current()) return;
  const std::shared_ptr<const StaticData> data = QuestGiversStaticData(_static);
  if (!data) throw base::InvalidOperationException("Quest givers need the static data.");
  const MoveRouteSliceReadonly from = route.From(_model);
  const MoveRouteSliceReadonly to = route.To(_model);
  // The mover refuses a move of nothing before it asks the reactors.
  const std::shared_ptr<InventoryItem>& item = from.Item();
  if (!item) return;
  // Made only for a refusal: most moves touch no quest giver.
  const auto moved = [&]() {
    return base::Format("Couldn't move [ {0} | {1} ] to [ {2} ] slot", ToString(item->TypeId),
                        count, route.ToIndex);
  };

  const std::shared_ptr<SceneObject> target = to.SceneObject(user);
  // A giver as target settles the matter: the branch ends in a return, so a move from one giver's
  // slot to another is judged by what the target slot asks for and skips the refusal for leaving a
  // giver.
  if (IsQuestGiverObject(target.get(), *data)) {
    const std::optional<AdventureQuestTaskType::Item> required =
        RequiredItem(*target, route.ToIndex);
    if (!required) throw core::LogicException(moved() + ": no item is expected there.");
    if (required->TypeId != item->TypeId) {
      throw core::LogicException(
          moved() + base::Format(": expected [ {0} ] to be moved.", ToString(required->TypeId)));
    }
    // Units already in the slot count towards the limit. With 10 asked for and 4 present, moving 6
    // gives 10 and passes, while moving 7 gives 11 and is refused. The sum is made in 64 bits, so
    // a large count cannot wrap below the limit.
    const int64_t present = to.Item() ? to.Item()->Count() : 0;
    const int64_t total = present + count;
    if (required->Count < total) {
      throw core::LogicException(moved() +
                                 base::Format(": expected no more than [ {0} ], but has [ {1} ].",
                                              required->Count, total));
    }
    return;
  }
  // The target's owner, no quest giver, answers for the source's when it is the same object.
  if (const auto source = from.SceneObject(user);
      source != target && IsQuestGiverObject(source.get(), *data)) {
    // A supplied stack may be dropped back into the player's own pockets or backpack.
    const IInventoryWrapperReadonly* own = user.Inventory();
    // Compares inventory ids, so a slot in any storage of the player's inventory will do. Without
    // a player inventory the move falls through to the refusal.
    if (own && route.ToInventoryId == own->Id()) return;
    throw core::LogicException(moved() + " from quest giver slots.");
  }
}

std::optional<AdventureQuestTaskType::Item> AdventureQuestsMovementReactor::RequiredItem(
    const SceneObject& giver, int32_t index) const {
  const SpUserWrapper& user = _model.User();
  const ISpAdventureQuestsWrapper* quests = user.AdventureQuests();
  // The scene and the quests are looked up here again because this method is public and may be
  // called without Validate's early return having run.
  if (!quests) throw base::InvalidOperationException("The player's model has no adventure quests.");
  const ISpScenesWrapperReadonly* scenes = user.Scenes();
  const ISpSceneWrapperReadonly* scene = scenes ? scenes->Current() : nullptr;
  if (!scene) throw core::LogicException("Current scene was not found.");
  const auto quest = quests->Required(giver, *scene);
  const std::shared_ptr<const StaticData> data = QuestGiversStaticData(_static);
  if (!data) throw base::InvalidOperationException("Quest givers need the static data.");
  // With no quest table the lookup is made on a default-constructed one, so an absent table is
  // handled like a quest type that is not listed, not as a null access.
  const auto type = data->AdventureQuests ? data->AdventureQuests->Required(quest->TypeId)
                                          : StaticAdventureQuestsData().Required(quest->TypeId);
  if (index < 0) return std::nullopt;
  int32_t at = 0;
  // The index runs on across task borders. With tasks of 2 and 3 items, indexes 0 and 1 belong to
  // the first task and 2 to 4 to the second, so index 3 gives the second task's second item and
  // index 5 gives nothing. Reordering tasks or items in the data therefore changes what each slot
  // accepts.
  for (const AdventureQuestTaskType& task : type->Tasks) {
    for (const AdventureQuestTaskType::Item& line : task.Items) {
      if (at++ == index) return line;
    }
  }
  return std::nullopt;
}

}  // namespace game
