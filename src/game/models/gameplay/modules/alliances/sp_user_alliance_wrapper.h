#pragma once

// The player's membership of an alliance, as the player's own record holds it.

#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include "game/models/gameplay/ids/scenes/scene_object_type_id.h"
#include "game/models/gameplay/modules/alliances/user_alliance_data.h"
#include "game/models/gameplay/undo_state.h"
#include "game/models/gameplay/user_gameplay_wrapper.h"

namespace game {

// The player's alliance missions. Progress is made through a PointsTrack that Track hands to
// its action; the alliance part carries no missions yet, so nothing matches.
class SpUserAllianceMissionsWrapper {
 public:
  class PointsTrack {
   public:
    // A kill of an object of the type.
    [[nodiscard]] UndoStatePtr<IGameplayModel> Kill(SceneObjectTypeId /*typeId*/) {
      return UndoState::EmptyGameplay();
    }
    // A mined-out or collected object of the type.
    [[nodiscard]] UndoStatePtr<IGameplayModel> MineOrCollect(SceneObjectTypeId /*typeId*/) {
      return UndoState::EmptyGameplay();
    }
    // Units of the item type crafted by the hero.
    [[nodiscard]] UndoStatePtr<IGameplayModel> Craft(int32_t /*itemTypeId*/, int32_t /*count*/) {
      return UndoState::EmptyGameplay();
    }
  };
  using TrackAction = std::function<UndoStatePtr<IGameplayModel>(PointsTrack&)>;

  // Runs the action on the missions' tracker and returns its undo state.
  [[nodiscard]] UndoStatePtr<IGameplayModel> Track(const TrackAction& action) {
    PointsTrack track;
    return action(track);
  }
};

class SpUserAllianceWrapper : public UserGameplayWrapper {
 public:
  SpUserAllianceWrapper(IGameplayModel& model, std::shared_ptr<UserGameData> gameData)
      : UserGameplayWrapper(model, std::move(gameData)) {}

  // The player belongs to an alliance.
  bool InAlliance() const {
    const auto& record = GameData();
    return record && record->AllianceData && record->AllianceData->AllianceId.has_value();
  }

  // The player's rank in the alliance; none outside an alliance.
  std::optional<AllianceMemberRankId> RankId() const {
    const auto& record = GameData();
    return record && record->AllianceData ? record->AllianceData->RankId : std::nullopt;
  }

  SpUserAllianceMissionsWrapper& Missions() noexcept { return _missions; }

 private:
  SpUserAllianceMissionsWrapper _missions;
};

}  // namespace game
