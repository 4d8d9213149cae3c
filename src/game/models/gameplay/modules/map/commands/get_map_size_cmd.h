#pragma once

// Asks the game server for the world map's size and the rectangle of cells missing from it
// ("GetMapSize", no input); the answer goes into the tracked map (SetMapSize) under the gameplay
// model's edit guard. A failure changes nothing.

#include <memory>

#include "core/app/services.h"
#include "core/models/guards/guard_service.h"
#include "game/models/commands/game_logic_cmds.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/modules/map/map_rect.h"
#include "json/record.h"

namespace game {

struct GetMapSizeOut {
  std::shared_ptr<MapRect> MapSize;
  std::shared_ptr<MapRect> MissingRect;

  JSON_RECORD(GetMapSizeOut, JF(MapSize, "m"), JF(MissingRect, "s"));
};

class GetMapSizeCmd final : public GameLogicOutputCmd<GetMapSizeOut> {
 public:
  using Out = GetMapSizeOut;

  GetMapSizeCmd();

 protected:
  // Under the edit guard (the one this thread holds, or a new one).
  OkStatus OnOk(const Out& output) override;

 private:
  core::Dep<core::IGuardService<IGameplayModel>> _models =
      core::PullRequired<core::IGuardService<IGameplayModel>>();
};

}  // namespace game
