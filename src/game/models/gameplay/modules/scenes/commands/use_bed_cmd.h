#pragma once

// "Scene.UseBed": the player lies down in a bed of the sector and sleeps for the bed's use time;
// the timed event that ends the sleep restores the hero. A bed must have rested since its last
// use, and sleeping is refused to a hero who is full and free of curse.

#include <cstdint>
#include <memory>

#include "base/date_time.h"
#include "core/app/services.h"
#include "game/models/commands/user_logic_cmds.h"
#include "game/models/gameplay/auto_refresh_interfaces.h"
#include "game/models/gameplay/modules/scenes/scene_object_place.h"
#include "game/models/gameplay/normalizer.h"
#include "game/models/gameplay/undo_state.h"
#include "json/record.h"

namespace game {

struct UseBedIn final {
  int32_t BedId = 0;
  std::shared_ptr<SceneObjectPlace> PlayerPlace;  // where the player lies down

  JSON_RECORD(UseBedIn, JF(BedId, "i"), JF(PlayerPlace, "p"));
};

struct UseBedOut final {
  base::DateTime NextStateTime;  // the server's end of the sleep

  JSON_RECORD(UseBedOut, JF(NextStateTime, "f"));
};

class UseBedCmd final : public UserLogicCmd<UseBedIn, UseBedOut> {
 public:
  using In = UseBedIn;
  using Out = UseBedOut;

  UseBedCmd(int32_t bedId, std::shared_ptr<SceneObjectPlace> playerPlace);

 protected:
  InputTuple Start(IGameplayModel& model) override;
  // In order: the current scene is the sector (3), the bed (171) of type Bed (3), the player
  // idle (3), the bed rested for BedRefreshDuration (8, with the span left), the distance (150),
  // the move to the place, and a hero who lacks health, hunger or thirst or has a curse (169).
  void Validate(const IGameplayModelReadonly& model, const In& input) override;
  // The player uses the bed until now + BedUseTimeSeconds on the grid and moves to the place;
  // OnObjectChanged for the player. The bed's last use is left to the event that ends it.
  void PreEdit(IGameplayModel& model, const In& input) override;
  // The sleep ends when the server says.
  void Edit(IGameplayModel& model, const In& input, const Out& output) override;
  // The player moves back and is idle again; OnObjectChanged for the player.
  void Undo(IGameplayModel& model, const In& input) override;

 private:
  In _input;
  base::DateTime _now;
  UndoStatePtr<ISharedModel> _moveUndo;
  core::Dep<INormalizer> _normalizer = core::PullRequired<INormalizer>();
  core::Dep<IAutoRefresh> _autoRefresh = core::Pull<IAutoRefresh>();
};

}  // namespace game
