#pragma once

// The player's adventure quests. Used under the model's edit guard.

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>

#include "game/models/gameplay/gameplay_model_event.h"
#include "game/models/gameplay/modules/adventure_quests/user_adventure_quests_data.h"
#include "game/models/gameplay/undo_state.h"
#include "game/models/gameplay/user_gameplay_wrapper.h"

namespace game {

class ISceneWrapperReadonly;
struct SceneObject;

class SpAdventureQuestsWrapper : public UserGameplayWrapper {
 public:
  SpAdventureQuestsWrapper(IGameplayModel& model, std::shared_ptr<UserGameData> gameData)
      : UserGameplayWrapper(model, std::move(gameData)) {}

  // Called once the player's model is reachable through the composite model: schedules or
  // cancels the expire-soon pushes of faction quests. The local notification service does not
  // exist yet, so there is nothing to schedule with.
  void OnCreated() {}

  // Whether any of the player's quests matches.
  bool Have(const std::function<bool(const AdventureQuest&)>& predicate) const;
  // The first quest whose giver is the object in the scene, or LogicException (code 0) "Couldn't
  // find quest with [ {0} ] giver." with the object's id.
  std::shared_ptr<AdventureQuest> Required(const SceneObject& giver,
                                           const ISceneWrapperReadonly& at) const;
  // Appends the quest, making the record's quests part when there is none.
  void Add(std::shared_ptr<AdventureQuest> quest);
  // Closes the player's quest of the type: it leaves the list; the undo puts it back in its
  // place. An ArgumentException names the type when the player has none.
  [[nodiscard]] UndoStatePtr<IGameplayModel> CloseWithType(int32_t typeId);

  // The quests changed.
  core::Event<IGameplayModelReadonly> OnChanged{"SpAdventureQuestsWrapper.OnChanged"};

 private:
  UserAdventureQuestsData* Data() const;
};

}  // namespace game
