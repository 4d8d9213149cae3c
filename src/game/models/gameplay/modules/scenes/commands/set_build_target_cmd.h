#pragma once

// Chooses what the player is about to place or edit on the build screens: an object of the
// sector, a furniture item of the build scene's furniture storage, or an object type. A local
// command: the build scene's target changes at once and is never sent.

#include <cstdint>
#include <optional>

#include "core/app/services.h"
#include "core/models/commands/wrapper_logic_cmd.h"
#include "core/models/guards/guard_service.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/static_data_service.h"

namespace game {

class SpSceneWrapper;
class SpScenesWrapper;

// With neither flag the id is a scene object type id. Never serialized.
struct SetBuildTargetIn final {
  std::optional<int32_t> TargetId;
  bool IsExistingBuildingId = false;  // an object of the sector
  bool IsItemId = false;              // an item of the build scene's furniture storage
};

class SetBuildTargetCmd final : public core::WrapperInputLogicCmd<SetBuildTargetIn> {
 public:
  using In = SetBuildTargetIn;

  SetBuildTargetCmd(std::optional<int32_t> targetId, bool isExistingBuildingId,
                    bool isInventoryItem);

 protected:
  // Without a target: the build scene's target and flags are cleared, and OnBuildTargetChanged
  // is raised with no object when a target had been set. With one: the target is checked, then
  // set with its flags, and OnBuildTargetChanged is raised with the sector's object of that id
  // (none when the sector has none). A failed check (LogicException InvalidParameters: "Building
  // not found", "TargetId item not found", "TargetId is not building type") changes nothing.
  void Start() override;

 private:
  void EnsureTargetExists(const SpScenesWrapper& scenes, SpSceneWrapper& buildScene) const;

  core::Dep<core::IGuardService<IGameplayModel>> _models =
      core::PullRequired<core::IGuardService<IGameplayModel>>();
  core::Dep<IStaticDataService> _staticData = core::PullRequired<IStaticDataService>();
};

}  // namespace game
