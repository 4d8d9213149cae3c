#pragma once

// The player's daily quests.

#include <cstdint>
#include <memory>

#include "game/models/gameplay/gameplay_model_event.h"
#include "game/models/gameplay/ids/scenes/scene_object_type_id.h"
#include "game/models/gameplay/undo_sink.h"
#include "game/models/gameplay/undo_state.h"
#include "game/models/gameplay/user_gameplay_wrapper.h"

namespace game {

class DailyQuestsWrapper : public UserGameplayWrapper {
 public:
  DailyQuestsWrapper(IGameplayModel& model, int64_t userId, std::shared_ptr<UserGameData> gameData)
      : UserGameplayWrapper(model, userId, std::move(gameData)) {}

  // Advances the collect quests of the item type, and the online-time quests by the seconds. Each
  // returns the undo state of what it changed; the quests part carries no quests yet, so nothing
  // changes.
  [[nodiscard]] UndoStatePtr<IGameplayModel> TrackCollectedResources(int32_t /*itemTypeId*/,
                                                                     int32_t /*count*/) {
    return UndoState::EmptyGameplay();
  }
  // Advances the build quests of the furniture's object type by the pieces placed.
  [[nodiscard]] UndoStatePtr<IGameplayModel> TrackBuiltFurniture(int32_t /*typeId*/,
                                                                 int32_t /*count*/) {
    return UndoState::EmptyGameplay();
  }
  // Advances the craft quests of the item type by the units crafted.
  [[nodiscard]] UndoStatePtr<IGameplayModel> TrackCraft(int32_t /*itemTypeId*/, int32_t /*count*/) {
    return UndoState::EmptyGameplay();
  }
  // Advances the online-time quests by the seconds, saving the undo state of what it changed
  // into `undo`: through an empty sink (the normalization's steps) it builds none.
  virtual void TrackOnline(double /*seconds*/, UndoSink<IGameplayModel>& /*undo*/) {}
  // Advances the kill quests of the object type by the count, and the loot quests by the times
  // a treasure was looted; no quest matches yet.
  [[nodiscard]] UndoStatePtr<IGameplayModel> TrackKill(SceneObjectTypeId /*typeId*/,
                                                       int32_t /*count*/) {
    return UndoState::EmptyGameplay();
  }
  [[nodiscard]] UndoStatePtr<IGameplayModel> TrackLoot(int32_t /*times*/) {
    return UndoState::EmptyGameplay();
  }

  // The quests changed.
  core::Event<IGameplayModelReadonly> OnChanged{"DailyQuestsWrapper.OnChanged"};
};

}  // namespace game
