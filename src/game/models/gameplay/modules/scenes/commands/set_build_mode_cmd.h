#pragma once

// Opens the build screens on a list (1 buildings, 2 furniture, 3 spawners) or closes them. A
// local command: the build scene's BuildMode changes at once under the gameplay model's edit
// guard and is never sent.

#include <cstdint>
#include <optional>

#include "core/app/services.h"
#include "core/models/commands/wrapper_logic_cmd.h"
#include "core/models/guards/guard_service.h"
#include "game/models/gameplay/gameplay_model.h"

namespace game {

class SetBuildModeCmd final : public core::WrapperInputLogicCmd<std::optional<int32_t>> {
 public:
  // true is build mode 1, false none.
  explicit SetBuildModeCmd(bool mode);
  // The number itself, 0 included.
  explicit SetBuildModeCmd(int32_t mode);

 protected:
  // The build scene's BuildMode becomes the input; its OnBuildTargetChanged is raised with no
  // object.
  void Start() override;

 private:
  core::Dep<core::IGuardService<IGameplayModel>> _models =
      core::PullRequired<core::IGuardService<IGameplayModel>>();
};

}  // namespace game
