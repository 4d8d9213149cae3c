#pragma once

// Remembers which location to enter automatically on arrival (the map wrapper's
// AutoEnteringSceneId). A local command: it runs at once under the gameplay model's edit guard,
// never reaches the server and keeps no undo.

#include <cstdint>
#include <optional>

#include "core/app/services.h"
#include "core/models/commands/wrapper_logic_cmd.h"
#include "core/models/guards/guard_service.h"
#include "game/models/gameplay/gameplay_model.h"

namespace game {

class SaveAutoEnteringSceneCmd final : public core::WrapperInputLogicCmd<std::optional<int32_t>> {
 public:
  explicit SaveAutoEnteringSceneCmd(std::optional<int32_t> sceneId);

 protected:
  // InvalidOperationException when the player's model has no map.
  void Start() override;

 private:
  core::Dep<core::IGuardService<IGameplayModel>> _models =
      core::PullRequired<core::IGuardService<IGameplayModel>>();
};

}  // namespace game
