#pragma once

// "Inventory.ApplyBlueprint": reads a blueprint item at once. The first copy teaches the
// blueprint, a copy of one already known gives its experience once; the item is used up and the
// learnt blueprint tracked. The notification shows when the server confirms; a refusal takes the
// whole change back.

#include <cstdint>
#include <memory>

#include "base/date_time.h"
#include "core/app/services.h"
#include "game/models/commands/user_logic_cmds.h"
#include "game/models/gameplay/modules/inventory/commands/apply_item_server_cmd.h"
#include "game/models/gameplay/normalizer.h"
#include "game/models/gameplay/static_data_service.h"
#include "game/models/gameplay/time_service.h"
#include "game/models/gameplay/undo_state.h"

namespace game {

class BlueprintLearntNotification;

class ApplyBlueprintCmd final : public UserLogicInputCmd<ApplyItemServerIn> {
 public:
  using In = ApplyItemServerIn;

  ApplyBlueprintCmd(int32_t inventoryId, int32_t storageId, int32_t index,
                    std::shared_ptr<SceneObjectPlace> playerPlace);

 protected:
  // The normalized now, then the input.
  InputTuple Start(IGameplayModel& model) override;
  // The item by the Required lookups; code 0 "Item '{0}' cannot be applied: must be blueprint."
  // for another type; then the player's checks in the current scene.
  void Validate(const IGameplayModelReadonly& model, const In& input) override;
  // Learns the blueprint (or, when known, gains its experience), subtracts the item, tracks the
  // challenges and moves the player; all or nothing. Code 0 "Blueprint '{0}' was not found."
  // before any change when the static data lacks the blueprint.
  void PreEdit(IGameplayModel& model, const In& input) override;
  // Both show the prepared notification.
  void Edit(IGameplayModel& model, const In& input) override;
  void EditOnFullUserRefresh(IGameplayModel& model, const In& input) override;
  void Undo(IGameplayModel& model, const In& input) override;

 private:
  void Notify(IGameplayModel& model) const;

  In _in;
  base::DateTime _now;
  UndoStatePtr<IGameplayModel> _undoState;
  std::shared_ptr<const BlueprintLearntNotification> _notification;
  core::Dep<INormalizer> _normalizer = core::PullRequired<INormalizer>();
  core::Dep<ITimeService> _time = core::PullRequired<ITimeService>();
  core::Dep<IStaticDataService> _static = core::PullRequired<IStaticDataService>();
};

}  // namespace game
