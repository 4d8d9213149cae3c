/*
 * Finds a quest's giver in the player's scenes, merges an incoming quest list into the held one,
 * hashes the state and reports the next quest due to close. A giver is kept as a pair of ids and
 * looked up anew on each call, so no scene object is held here. Update reuses held quest objects
 * by id, while GetNextEvent changes nothing and only describes the close in the event it returns.
 */
#include "game/models/gameplay/modules/adventure_quests/user_adventure_quests_data.h"

#include <algorithm>
#include <utility>

#include "base/exceptions.h"
#include "core/models/guards/hash.h"
#include "core/models/network/logic_exception.h"
#include "game/models/gameplay/modules/adventure_quests/events/n_event_adventure_quest_close.h"
#include "game/models/gameplay/modules/adventure_quests/static_adventure_quests_data.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_wrapper.h"
#include "game/models/gameplay/modules/scenes/scene_object.h"
#include "game/models/gameplay/modules/scenes/sp_scene_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/static_data.h"
#include "json/record_define.h"

JSON_RECORD_DEFINE(game::UserAdventureQuestsData);

namespace game {
namespace {

SpScenesWrapper& ScenesOfUser(SpUserWrapper& user) {
  SpScenesWrapper* scenes = user.Scenes();
  if (!scenes) throw base::InvalidOperationException("The player's model has no scenes.");
  return *scenes;
}

}  // namespace

SpSceneWrapper& AdventureQuest::QuestGiver::Scene(SpUserWrapper& user) const {
  return ScenesOfUser(user).Required(SceneId);
}

std::shared_ptr<SceneObject> AdventureQuest::QuestGiver::Object(SpUserWrapper& user) const {
  return Scene(user).RequiredObject(Id);
}

// Gives null at each missing step where Scene and Object would throw, so a reader can count an
// absent storage as nothing delivered.
std::shared_ptr<InventoryStorageWrapper> AdventureQuest::QuestGiver::Storage(
    SpUserWrapper& user) const {
  SpScenesWrapper* scenes = user.Scenes();
  SpSceneWrapper* scene = scenes ? scenes->One(SceneId) : nullptr;
  if (!scene) return nullptr;
  const std::shared_ptr<SceneObject> giver = scene->Object(Id);
  InventoryWrapper* container = scene->Inventory();
  return giver && container ? container->Storage(giver.get()) : nullptr;
}

// Both lookups throw before RemoveObject runs, so a missing scene or object leaves the scene
// unchanged.
UndoStatePtr<IGameplayModel> AdventureQuest::QuestGiver::Remove(SpUserWrapper& user) const {
  SpSceneWrapper& scene = Scene(user);
  return UndoState::AsGameplay(scene.RemoveObject(scene.RequiredObject(Id)));
}

int32_t AdventureQuest::QuestGiver::CalcHash() const { return core::Hash::Of(Id).With(SceneId); }

std::shared_ptr<const AdventureQuestType> AdventureQuest::Type(const StaticData& staticData) const {
  return staticData.AdventureQuests ? staticData.AdventureQuests->One(TypeId) : nullptr;
}

bool AdventureQuest::IsTaskClaimed(int32_t taskIndex) const {
  return ClaimedTasksRewards && std::find(ClaimedTasksRewards->begin(), ClaimedTasksRewards->end(),
                                          taskIndex) != ClaimedTasksRewards->end();
}

int32_t AdventureQuest::CalcHash() const {
  return core::Hash::Of(Id).With(TypeId).With(ClaimedTasksRewards).With(RewardClaimed).With(Giver);
}

// The result follows the incoming order: with 1 and 2 held and 2 and 3 incoming, it has the held
// object of 2 with new values, then the incoming object of 3, and 1 is gone. Quests are moved out
// of other, so its list must not be relied on afterwards.
void UserAdventureQuestsData::Update(SpUserWrapper& /*user*/, UserAdventureQuestsData& other) {
  NextId = other.NextId;
  std::vector<std::shared_ptr<AdventureQuest>> merged;
  merged.reserve(other.All.size());
  for (auto& incoming : other.All) {
    if (!incoming) continue;
    std::shared_ptr<AdventureQuest> held;
    for (const auto& quest : All) {
      if (quest && quest->Id == incoming->Id) {
        held = quest;
        break;
      }
    }
    if (held) {
      // Written into the held object, so shared pointers to it elsewhere see the new values.
      held->TypeId = incoming->TypeId;
      held->ClaimedTasksRewards = std::move(incoming->ClaimedTasksRewards);
      held->RewardClaimed = incoming->RewardClaimed;
      held->Giver = std::move(incoming->Giver);
      merged.push_back(std::move(held));
    } else {
      merged.push_back(std::move(incoming));
    }
  }
  All = std::move(merged);
}

int32_t UserAdventureQuestsData::CalcHash() const { return core::Hash::Of(NextId).With(All); }

std::unique_ptr<INEvent<IGameplayModel>> UserAdventureQuestsData::GetNextEvent(
    IGameplayModel& /*model*/, base::DateTime time) {
  const AdventureQuest* earliest = nullptr;
  for (const auto& quest : All) {
    if (!quest || !quest->WillBeClosedAt || *quest->WillBeClosedAt > time) continue;
    // With time 10 and closes at 5, 8 and 5, the first is taken, the 8 is passed over, and the
    // last replaces the first because of the <=.
    if (!earliest || *quest->WillBeClosedAt <= *earliest->WillBeClosedAt) earliest = quest.get();
  }
  if (!earliest) return nullptr;
  // Nothing is marked as reported, so calling again with the same time and unchanged quests gives
  // the same close.
  return std::make_unique<NEventAdventureQuestClose>(*earliest->WillBeClosedAt, earliest->Id);
}

}  // namespace game
