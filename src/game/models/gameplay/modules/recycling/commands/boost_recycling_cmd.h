#pragma once

// "Recycling.Boost": a recycler's run (with `all`, every item of its type in the storage) is
// finished at once for crystals; the server's recycler part replaces the local one, and a
// rejection takes the runs and the payment back.

#include <cstdint>
#include <memory>

#include "base/date_time.h"
#include "core/app/services.h"
#include "game/models/commands/user_logic_cmds.h"
#include "game/models/gameplay/auto_refresh_interfaces.h"
#include "game/models/gameplay/modules/account/resources.h"
#include "game/models/gameplay/modules/scenes/scene_object_info.h"
#include "game/models/gameplay/modules/scenes/scene_object_place.h"
#include "game/models/gameplay/normalizer.h"
#include "game/models/gameplay/undo_state.h"
#include "json/record.h"

namespace game {

struct BoostRecyclingIn final {
  int32_t RecyclerId = 0;
  std::shared_ptr<SceneObjectPlace> PlayerPlace;
  bool All = false;

  JSON_RECORD(BoostRecyclingIn, JF(RecyclerId, "i"), JF(PlayerPlace, "p"), JF(All, "a"));
};

struct BoostRecyclingOut final {
  std::shared_ptr<RecyclerObjectInfo> Info;

  JSON_RECORD(BoostRecyclingOut, JF(Info, "i"));
};

class BoostRecyclingCmd final : public UserLogicCmd<BoostRecyclingIn, BoostRecyclingOut> {
 public:
  using In = BoostRecyclingIn;
  using Out = BoostRecyclingOut;

  BoostRecyclingCmd(int32_t recyclerId, bool all, std::shared_ptr<SceneObjectPlace> playerPlace);

 protected:
  InputTuple Start(IGameplayModel& model) override;
  // In order: the recycler object (171), the hero's place, its type (2), a run in progress (0
  // "Recycler is not in progress."), and the boost price must be affordable (5).
  void Validate(const IGameplayModelReadonly& model, const In& input) override;
  // Moves the hero, pays, and finishes the run once, or with `all` while one runs (at most once
  // per item of the type held, plus one).
  void PreEdit(IGameplayModel& model, const In& input) override;
  void Edit(IGameplayModel& model, const In& input, const Out& output) override;
  void Undo(IGameplayModel& model, const In& input) override;

 private:
  In _input;
  base::DateTime _now;
  Resources _price;
  UndoStatePtr<IGameplayModel> _undo;
  core::Dep<INormalizer> _normalizer = core::PullRequired<INormalizer>();
  core::Dep<IAutoRefresh> _autoRefresh = core::Pull<IAutoRefresh>();
};

}  // namespace game
