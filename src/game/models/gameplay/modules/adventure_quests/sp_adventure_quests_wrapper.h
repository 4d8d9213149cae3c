#pragma once

// The player's adventure quests: the lookups and claim checks readers use, and the adds, closes
// and claims. Used under the model's edit guard.

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "game/models/gameplay/gameplay_model_event.h"
#include "game/models/gameplay/ids/scenes/scene_object_type_id.h"
#include "game/models/gameplay/modules/adventure_quests/user_adventure_quests_data.h"
#include "game/models/gameplay/undo_state.h"
#include "game/models/gameplay/user_gameplay_wrapper.h"

namespace game {

class ISceneWrapperReadonly;
struct AdventureQuestType;
struct SceneObject;
struct SceneObjectPlace;

class ISpAdventureQuestsWrapper : public UserGameplayWrapper {
 public:
  using QuestPtr = std::shared_ptr<AdventureQuest>;

  // The quests changed: raised by the close on time and by the commands that add quests.
  mutable core::Event<IGameplayModelReadonly> OnChanged{"SpAdventureQuestsWrapper.OnChanged"};

  // The part; null without one.
  UserAdventureQuestsData* AdventureQuests() const;
  // The quests; empty without the part.
  const std::vector<QuestPtr>& All() const;
  bool Have(const std::function<bool(const AdventureQuest&)>& predicate) const;
  // Whether a quest's giver, looked up in its scene, is that very object.
  bool Have(const SceneObject& withGiver) const;
  // The first quest with the id, resp. the type id; null when none.
  QuestPtr One(int32_t id) const;
  QuestPtr OneWithType(int32_t typeId) const;
  // As One; LogicException (code 0) "Couldn't find [ {0} ] adventure quest. There are only "
  // with the held ids as a list, then ".".
  QuestPtr Required(int32_t id) const;
  // As OneWithType; the same message with "[ TypeId: {0} ]" and the held type ids.
  QuestPtr RequiredWithType(int32_t typeId) const;
  // The first quest whose giver is the object in the scene, or LogicException (code 0) "Couldn't
  // find quest with [ {0} ] giver." with the object's id.
  QuestPtr Required(const SceneObject& giver, const ISceneWrapperReadonly& at) const;

  // Throws a LogicException (code 0) beginning "Couldn't claim reward for [ {type} | Task: {i} ]: "
  // unless the task's reward may be claimed: the quest exists, neither the whole quest nor the
  // task is claimed, the task exists, the giver's storage holds each of the task's lines at its
  // slot (a missing slot or storage counts 0) and the reward fits into pockets and backpack.
  void EnsureCanClaimReward(int32_t id, int32_t taskIndex) const;
  // Throws a LogicException (code 0) beginning "Couldn't claim reward for [ {type} | Id: {id} ]: "
  // unless the quest exists, is unclaimed, has every task claimed and its total reward fits.
  void EnsureCanClaimTotalReward(int32_t id) const;

 protected:
  ISpAdventureQuestsWrapper(IGameplayModel& model, std::shared_ptr<UserGameData> gameData)
      : UserGameplayWrapper(model, std::move(gameData)) {}

  // The quest's static type; LogicException "Couldn't find [ {0} ] adventure quest. ..." without
  // one.
  std::shared_ptr<const AdventureQuestType> TypeOf(const AdventureQuest& quest) const;
};

class SpAdventureQuestsWrapper final : public ISpAdventureQuestsWrapper {
 public:
  SpAdventureQuestsWrapper(IGameplayModel& model, std::shared_ptr<UserGameData> gameData)
      : ISpAdventureQuestsWrapper(model, std::move(gameData)) {}

  // Once the player's model is reachable through the composite model: for each faction quest in
  // order, its expire-soon push is planned when it closes more than an hour after the
  // normalization time and its total reward is unclaimed, else cancelled. Nothing without the
  // push service.
  void OnCreated();

  // Appends the quest, making the record's quests part when there is none.
  void Add(QuestPtr quest);
  // Makes the giver object of the type at the place, under the id the quest's giver names, in
  // the giver's scene, then appends the quest. The scene is checked before anything changes.
  [[nodiscard]] UndoStatePtr<IGameplayModel> Add(QuestPtr quest, SceneObjectTypeId giverTypeId,
                                                 std::shared_ptr<SceneObjectPlace> giverPlace);
  // Takes the quest's giver object out of its scene, then the quest out of the list; the undo
  // puts both back in their places.
  [[nodiscard]] UndoStatePtr<IGameplayModel> Close(int32_t id);
  [[nodiscard]] UndoStatePtr<IGameplayModel> Close(const QuestPtr& quest);
  [[nodiscard]] UndoStatePtr<IGameplayModel> CloseWithType(int32_t typeId);
  // As Close, but a giver whose scene or object is gone leaves the scenes untouched, with a
  // warning: the close on time must not fail on it.
  [[nodiscard]] UndoStatePtr<IGameplayModel> CloseOnTime(const QuestPtr& quest);

  // The task's index recorded and its reward given; with no total reward, the claim of the last
  // task claims the whole quest. Run after EnsureCanClaimReward.
  [[nodiscard]] UndoStatePtr<IGameplayModel> ClaimReward(int32_t id, int32_t taskIndex);
  // RewardClaimed set and the total reward given; with a next giver, the giver's quests closed
  // and the next giver made at the old giver's place. Run after EnsureCanClaimTotalReward.
  [[nodiscard]] UndoStatePtr<IGameplayModel> ClaimTotalReward(int32_t id);

 private:
  UndoStatePtr<IGameplayModel> RemoveQuest(const QuestPtr& quest);
};

}  // namespace game
