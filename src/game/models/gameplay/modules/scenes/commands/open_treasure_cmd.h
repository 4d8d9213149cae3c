#pragma once

// "Scene.OpenTreasure": the player walks up to a treasure and stands in an Opening state for the
// treasure's opening time, while the server rolls the loot into the treasure's storage. With the
// server's fix switch on, a treasure that takes keys opens at once instead.

#include <cstdint>
#include <memory>
#include <optional>

#include "base/date_time.h"
#include "core/app/services.h"
#include "game/models/commands/user_logic_cmds.h"
#include "game/models/gameplay/auto_refresh_interfaces.h"
#include "game/models/gameplay/modules/scenes/generated_loot.h"
#include "game/models/gameplay/modules/scenes/scene_object_place.h"
#include "game/models/gameplay/normalizer.h"
#include "game/models/gameplay/undo_state.h"
#include "json/record.h"

namespace game {

struct OpenTreasureIn final {
  std::shared_ptr<SceneObjectPlace> PlayerPlace;  // where the player stands while opening
  int32_t SceneObjectId = 0;                      // the treasure

  JSON_RECORD(OpenTreasureIn, JF(PlayerPlace, "p"), JF(SceneObjectId, "c"));
};

struct OpenTreasureOut final {
  std::optional<base::DateTime> NextStateTime;  // the server's end of the opening
  std::shared_ptr<GeneratedLoot> Loot;          // rolled by the server

  JSON_RECORD(OpenTreasureOut, JF(NextStateTime, "f"), JF(Loot, "l"));
};

class OpenTreasureCmd final : public UserLogicCmd<OpenTreasureIn, OpenTreasureOut> {
 public:
  using In = OpenTreasureIn;
  using Out = OpenTreasureOut;

  explicit OpenTreasureCmd(int32_t sceneObjectId);

  // The place is required: the command checks the move there and makes it.
  OpenTreasureCmd& SetPlayerPlace(std::shared_ptr<SceneObjectPlace> place);

 protected:
  InputTuple Start(IGameplayModel& model) override;
  // In order: the current scene, the object (171), its storage, a treasure part, not opened,
  // enough keys in the keyhole slots (all code 0), the player idle (3), the move to the place.
  // No distance check: the place is where the player will stand.
  void Validate(const IGameplayModelReadonly& model, const In& input) override;
  // Opens the treasure at once (the fix switch on and a key list) or starts the timed opening;
  // either way the player moves to the place and OnObjectChanged is raised for it.
  void PreEdit(IGameplayModel& model, const In& input) override;
  // The server's end of the opening, and its loot into the treasure's storage.
  void Edit(IGameplayModel& model, const In& input, const Out& output) override;
  // Everything PreEdit changed, in reverse order; OnObjectChanged for the player again.
  void Undo(IGameplayModel& model, const In& input) override;

 private:
  In _input;
  base::DateTime _now;
  UndoStatePtr<ISharedModel> _undo = UndoState::EmptyShared();
  core::Dep<INormalizer> _normalizer = core::PullRequired<INormalizer>();
  core::Dep<IAutoRefresh> _autoRefresh = core::Pull<IAutoRefresh>();
};

}  // namespace game
