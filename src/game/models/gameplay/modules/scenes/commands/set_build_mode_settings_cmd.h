#pragma once

// How the sector shows while building (flags; the build screens use 1 for walls hidden). A
// local command: the sector's BuildModeSettings changes at once and is never sent.

#include <cstdint>

#include "core/app/services.h"
#include "core/models/commands/wrapper_logic_cmd.h"
#include "core/models/guards/guard_service.h"
#include "game/models/gameplay/gameplay_model.h"

namespace game {

class SetBuildModeSettingsCmd final : public core::WrapperInputLogicCmd<int32_t> {
 public:
  explicit SetBuildModeSettingsCmd(int32_t settings);

 protected:
  // The sector's BuildModeSettings becomes the input and the sector's OnChanged is raised.
  void Start() override;

 private:
  core::Dep<core::IGuardService<IGameplayModel>> _models =
      core::PullRequired<core::IGuardService<IGameplayModel>>();
};

}  // namespace game
