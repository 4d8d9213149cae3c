#pragma once

// The target commands: local commands that write one target of the player's scenes (what the
// hero's controls aim at) and raise the scenes' OnTargetsChanged. The value is never sent.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "core/app/services.h"
#include "core/models/commands/wrapper_logic_cmd.h"
#include "core/models/guards/guard.h"
#include "core/models/guards/guard_service.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/modules/scenes/harvest_target.h"

namespace game {

template <class T>
class SetTargetCmd : public core::WrapperInputLogicCmd<T> {
 protected:
  SetTargetCmd(T value, std::string commandName)
      : core::WrapperInputLogicCmd<T>(std::move(commandName)) {
    this->SetInput(std::move(value));
  }

  // Writes the input into its member of the player's scenes, under the edit guard.
  virtual void SetTarget(core::Guard<IGameplayModel>& guard) = 0;

  void Start() override;

 private:
  core::Dep<core::IGuardService<IGameplayModel>> _models =
      core::PullRequired<core::IGuardService<IGameplayModel>>();
};

extern template class SetTargetCmd<std::optional<int32_t>>;
extern template class SetTargetCmd<HarvestTarget>;

class SetAttackTargetCmd final : public SetTargetCmd<std::optional<int32_t>> {
 public:
  explicit SetAttackTargetCmd(std::optional<int32_t> targetId)
      : SetTargetCmd(targetId, "SetAttackTarget") {}

 protected:
  void SetTarget(core::Guard<IGameplayModel>& guard) override;
};

class SetBuildingTargetCmd final : public SetTargetCmd<std::optional<int32_t>> {
 public:
  explicit SetBuildingTargetCmd(std::optional<int32_t> targetId)
      : SetTargetCmd(targetId, "SetBuildingTarget") {}

 protected:
  void SetTarget(core::Guard<IGameplayModel>& guard) override;
};

class SetHarvestTargetCmd final : public SetTargetCmd<HarvestTarget> {
 public:
  explicit SetHarvestTargetCmd(HarvestTarget target) : SetTargetCmd(target, "SetHarvestTarget") {}

 protected:
  void SetTarget(core::Guard<IGameplayModel>& guard) override;
};

class SetSecondaryHarvestTargetCmd final : public SetTargetCmd<HarvestTarget> {
 public:
  explicit SetSecondaryHarvestTargetCmd(HarvestTarget target)
      : SetTargetCmd(target, "SetSecondaryHarvestTarget") {}

 protected:
  void SetTarget(core::Guard<IGameplayModel>& guard) override;
};

}  // namespace game
