#pragma once

// "MapManager.MoveInScene": the hero enters the location it stands at on the map. The map state
// turns in-scene at once (mounting the first transport standing there, outside the own sector);
// the server's answer fixes the time of entry, the location's activity and the hero's object. A
// rejection takes the entry and the mount back.

#include <memory>
#include <optional>

#include "base/date_time.h"
#include "core/app/services.h"
#include "game/models/commands/user_logic_cmds.h"
#include "game/models/gameplay/auto_refresh_interfaces.h"
#include "game/models/gameplay/modules/scenes/scene_object.h"
#include "game/models/gameplay/time_service.h"
#include "game/models/gameplay/undo_state.h"
#include "json/record.h"

namespace game {

struct MoveInSceneOut final {
  std::shared_ptr<SceneObject> Player;        // the hero's object, placed by the server
  std::optional<base::DateTime> ActiveUntil;  // until when the location stays
  base::DateTime FromTime;                    // since when the hero is inside, by the server

  JSON_RECORD(MoveInSceneOut, JF(Player, "p"), JF(ActiveUntil, "a"), JF(FromTime, "f"));
};

class MoveInSceneCmd final : public UserLogicOutputCmd<MoveInSceneOut> {
 public:
  using Out = MoveInSceneOut;

  MoveInSceneCmd();

 protected:
  // The hero stands on the map.
  void Validate(const IGameplayModelReadonly& model) override;
  // In the location since the normalization time, with the first transport standing there
  // mounted unless it is the own sector; all or nothing.
  void PreEdit(IGameplayModel& model) override;
  // The server's time of entry and activity, the refresh push, the hero's object and the scene
  // type's effects. An answer without the hero's object fails with FormatException before
  // anything changes.
  void Edit(IGameplayModel& model, const Out& output) override;
  void Undo(IGameplayModel& model) override;

 private:
  core::Dep<ITimeService> _time = core::PullRequired<ITimeService>();
  UndoStatePtr<IGameplayModel> _undo = UndoState::EmptyGameplay();
  core::Dep<IAutoRefresh> _autoRefresh = core::Pull<IAutoRefresh>();
};

}  // namespace game
