#pragma once

// "MapManager.MoveOutScene": the hero leaves the current location for the map. Nothing changes
// before the server answers; the answer takes the hero out (ending the raid when leaving the PvP
// location) and may bring event locations and a new ban status.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "base/date_time.h"
#include "base/dictionary.h"
#include "core/app/services.h"
#include "game/models/commands/user_logic_cmds.h"
#include "game/models/common/vec2_int_ref.h"
#include "game/models/gameplay/auto_refresh_interfaces.h"
#include "game/models/gameplay/modules/ban/user_ban_data.h"
#include "game/models/gameplay/modules/scenes/scene.h"
#include "game/models/gameplay/modules/scenes/scene_object_place.h"
#include "game/models/gameplay/normalizer.h"
#include "json/record.h"

namespace game {

struct MoveOutSceneIn final {
  std::shared_ptr<SceneObjectPlace> PlayerPlace;  // where the hero stands when it leaves

  JSON_RECORD(MoveOutSceneIn, JF(PlayerPlace, "p"));
};

struct MoveOutSceneOut final {
  // Event locations given to the user on leaving, with their map cells.
  std::optional<std::vector<std::shared_ptr<Scene>>> EventScenes;
  std::optional<base::Dictionary<int32_t, std::shared_ptr<Vec2IntRef>>> EventScenePositions;
  std::optional<UserBanStatus> BanStatus;
  std::optional<base::DateTime> RaidFinishTime;  // the raid's end when leaving the PvP location

  JSON_RECORD(MoveOutSceneOut, JF(EventScenes, "e"), JF(EventScenePositions, "s"),
              JF(BanStatus, "b"), JF(RaidFinishTime, "t"));
};

class MoveOutSceneCmd final : public UserLogicCmd<MoveOutSceneIn, MoveOutSceneOut> {
 public:
  using In = MoveOutSceneIn;
  using Out = MoveOutSceneOut;

  explicit MoveOutSceneCmd(std::shared_ptr<SceneObjectPlace> playerPlace);

 protected:
  InputTuple Start(IGameplayModel& model) override;
  // In a scene, allowed to leave, alive, and the place one the hero may step to now.
  void Validate(const IGameplayModelReadonly& model, const In& input) override;
  // Out of the location (through the raid's end from the PvP location), then the event
  // locations and the ban status. An event location without its container or its cell fails with
  // FormatException before anything changes.
  void Edit(IGameplayModel& model, const In& input, const Out& output) override;

 private:
  core::Dep<INormalizer> _normalizer = core::PullRequired<INormalizer>();
  In _input;
  core::Dep<IAutoRefresh> _autoRefresh = core::Pull<IAutoRefresh>();
};

}  // namespace game
