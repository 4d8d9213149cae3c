#pragma once

// The player's factions.

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>

#include "core/models/events/event.h"
#include "game/models/gameplay/modules/scenes/scene_object_type_id.h"
#include "game/models/gameplay/undo_state.h"
#include "game/models/gameplay/user_gameplay_wrapper.h"

namespace game {

class SpFactionsWrapper : public UserGameplayWrapper {
 public:
  SpFactionsWrapper(IGameplayModel& model, std::shared_ptr<UserGameData> gameData)
      : UserGameplayWrapper(model, std::move(gameData)) {}

  // Called once the player's model is reachable through the composite model: schedules the
  // new-faction-event push at the next event time. The local notification service does not exist
  // yet, so there is nothing to schedule with.
  void OnCreated() {}

  // The achievements tracker Track hands to its action over every faction; the factions part
  // carries no achievements yet, so nothing matches.
  class PointsTrack {
   public:
    // Kills of objects of the type.
    [[nodiscard]] UndoStatePtr<IGameplayModel> Kill(SceneObjectTypeId /*typeId*/,
                                                    int32_t /*count*/) {
      return UndoState::EmptyGameplay();
    }
  };
  using TrackAction = std::function<UndoStatePtr<IGameplayModel>(PointsTrack&)>;

  // Runs the action on the tracker and returns its undo state.
  [[nodiscard]] UndoStatePtr<IGameplayModel> Track(const TrackAction& action) {
    PointsTrack track;
    return action(track);
  }

  // The factions changed.
  core::Event<IGameplayModelReadonly> OnChanged{"SpFactionsWrapper.OnChanged"};
};

}  // namespace game
