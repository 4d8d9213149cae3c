#pragma once

// "Recycling.Start": a recycler of the current scene starts on the first item of its regular
// slots that recycles, at once; the server's progress replaces the local one, and a rejection
// takes the run back.

#include <cstdint>
#include <memory>

#include "base/date_time.h"
#include "core/app/services.h"
#include "game/models/commands/user_logic_cmds.h"
#include "game/models/gameplay/auto_refresh_interfaces.h"
#include "game/models/gameplay/modules/scenes/scene_object_info.h"
#include "game/models/gameplay/modules/scenes/scene_object_place.h"
#include "game/models/gameplay/normalizer.h"
#include "game/models/gameplay/undo_state.h"
#include "json/record.h"

namespace game {

struct StartRecyclingIn final {
  int32_t RecyclerId = 0;
  std::shared_ptr<SceneObjectPlace> PlayerPlace;

  JSON_RECORD(StartRecyclingIn, JF(RecyclerId, "x"), JF(PlayerPlace, "p"));
};

struct StartRecyclingOut final {
  std::shared_ptr<ItemRecyclingProgress> Progress;

  JSON_RECORD(StartRecyclingOut, JF(Progress, "p"));
};

class StartRecyclingCmd final : public UserLogicCmd<StartRecyclingIn, StartRecyclingOut> {
 public:
  using In = StartRecyclingIn;
  using Out = StartRecyclingOut;

  StartRecyclingCmd(int32_t recyclerId, std::shared_ptr<SceneObjectPlace> playerPlace);

 protected:
  InputTuple Start(IGameplayModel& model) override;
  // In order: the recycler object (171), the hero's place, its type (2), idle (0 "Recycler is
  // in progress."), and an item of a recycling row with a duration (0 "Cannot start recycling:
  // item was not found.").
  void Validate(const IGameplayModelReadonly& model, const In& input) override;
  void PreEdit(IGameplayModel& model, const In& input) override;
  void Edit(IGameplayModel& model, const In& input, const Out& output) override;
  void Undo(IGameplayModel& model, const In& input) override;

 private:
  In _input;
  base::DateTime _now;
  UndoStatePtr<IGameplayModel> _undo;
  core::Dep<INormalizer> _normalizer = core::PullRequired<INormalizer>();
  core::Dep<IAutoRefresh> _autoRefresh = core::Pull<IAutoRefresh>();
};

}  // namespace game
