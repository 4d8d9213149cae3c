#pragma once

// "Crafting.StartBench": starts the selected recipe of a bench of the home sector or the wizard
// scene as a bench order that runs while its storage holds ingredients and room, at once, and
// takes it back when the server rejects it.

#include <cstdint>
#include <memory>

#include "base/date_time.h"
#include "core/app/services.h"
#include "game/models/commands/user_logic_cmds.h"
#include "game/models/gameplay/modules/crafting/user_crafting_data.h"
#include "game/models/gameplay/modules/scenes/scene_object_place.h"
#include "game/models/gameplay/normalizer.h"
#include "game/models/gameplay/undo_state.h"
#include "json/record.h"

namespace game {

struct StartBenchCraftingIn final {
  int32_t BenchId = 0;                            // the bench object in the current scene
  std::shared_ptr<SceneObjectPlace> PlayerPlace;  // where the hero stands; none: where it is

  JSON_RECORD(StartBenchCraftingIn, JF(BenchId, "b"), JF(PlayerPlace, "p"));
};

class StartBenchCraftingCmd final : public UserLogicInputCmd<StartBenchCraftingIn> {
 public:
  using In = StartBenchCraftingIn;

  explicit StartBenchCraftingCmd(int32_t benchId);
  // Sets the hero's place; returns the command.
  StartBenchCraftingCmd& SetPlayerPlace(std::shared_ptr<SceneObjectPlace> place);

 protected:
  InputTuple Start(IGameplayModel& model) override;
  // In order: the home sector or the wizard scene is current (3), the bench (171) is a bench
  // (2), the hero's next place and its distance, no order and a selected recipe (103), then the
  // order's first iteration can start (103, 104, 109).
  void Validate(const IGameplayModelReadonly& model, const In& input) override;
  // Adds the order and starts it, names it on the bench, moves the hero, queues the bench's
  // OnObjectChanged and plans the bench's pushes.
  void PreEdit(IGameplayModel& model, const In& input) override;
  // Replays the undo and plans the bench's pushes again from the restored state.
  void Undo(IGameplayModel& model, const In& input) override;

 private:
  In _input;
  base::DateTime _now;
  std::shared_ptr<CraftingOrder> _order;
  UndoStatePtr<IGameplayModel> _undo;
  core::Dep<INormalizer> _normalizer = core::PullRequired<INormalizer>();
};

}  // namespace game
