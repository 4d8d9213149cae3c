#pragma once

// The signed-in player's scenes and the state that spans them. The attack and building targets
// are transient: kept in memory, never in the player's data.

#include <cstdint>
#include <memory>
#include <optional>

#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper_readonly.h"
#include "game/models/gameplay/modules/sp_shared_wrapper.h"

namespace game {

class SpScenesWrapper final : public SpSharedWrapper<ScenesWrapper>,
                              public virtual ISpScenesWrapperReadonly {
 public:
  SpScenesWrapper(IGameplayModel& model, int64_t userId, std::shared_ptr<UserGameData> gameData)
      : SpSharedWrapper(model, std::move(gameData)), _userId(userId) {}

  int64_t UserId() const noexcept { return _userId; }

  std::optional<int32_t> AttackTargetId() const override { return _attackTargetId; }
  void SetAttackTargetId(std::optional<int32_t> value) noexcept { _attackTargetId = value; }
  std::optional<int32_t> BuildingTargetId() const override { return _buildingTargetId; }
  void SetBuildingTargetId(std::optional<int32_t> value) noexcept { _buildingTargetId = value; }
  // Clears the targets.
  void ClearTargets() noexcept {
    _attackTargetId.reset();
    _buildingTargetId.reset();
  }

  // Called once every wrapper of the player exists; the home sector's availability comes with
  // the scenes' objects.
  void OnCreated() {}

 private:
  const int64_t _userId;
  std::optional<int32_t> _attackTargetId;
  std::optional<int32_t> _buildingTargetId;
};

}  // namespace game
