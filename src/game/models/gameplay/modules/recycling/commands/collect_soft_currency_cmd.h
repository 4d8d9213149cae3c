#pragma once

// "Recycling.Collect": the currency a recycler holds goes to the account at once; a rejection
// puts it back on the recycler.

#include <cstdint>
#include <memory>

#include "base/date_time.h"
#include "core/app/services.h"
#include "game/models/commands/user_logic_cmds.h"
#include "game/models/gameplay/modules/scenes/scene_object_place.h"
#include "game/models/gameplay/normalizer.h"
#include "game/models/gameplay/undo_state.h"
#include "json/record.h"

namespace game {

struct CollectSoftCurrencyIn final {
  int32_t RecyclerId = 0;
  std::shared_ptr<SceneObjectPlace> PlayerPlace;

  JSON_RECORD(CollectSoftCurrencyIn, JF(RecyclerId, "i"), JF(PlayerPlace, "p"));
};

class CollectSoftCurrencyCmd final : public UserLogicInputCmd<CollectSoftCurrencyIn> {
 public:
  using In = CollectSoftCurrencyIn;

  CollectSoftCurrencyCmd(int32_t recyclerId, std::shared_ptr<SceneObjectPlace> playerPlace);

 protected:
  InputTuple Start(IGameplayModel& model) override;
  // In order: the recycler object (171), the hero's place, its type (2), at least 1 currency (0
  // "Recycler doesn't have any currency.").
  void Validate(const IGameplayModelReadonly& model, const In& input) override;
  void PreEdit(IGameplayModel& model, const In& input) override;
  void Undo(IGameplayModel& model, const In& input) override;

 private:
  In _input;
  base::DateTime _now;
  UndoStatePtr<IGameplayModel> _undo;
  core::Dep<INormalizer> _normalizer = core::PullRequired<INormalizer>();
};

}  // namespace game
