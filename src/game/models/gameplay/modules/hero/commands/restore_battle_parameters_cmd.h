#pragma once

// Eats and drinks for the player (RestoreBattleParametersPlan): a local command named
// "RestoreBattleParametersCmd" that plans under the gameplay model's read guard (the caller's,
// when it holds one), lets the guard go, and then runs one item-use command per planned use, in
// planning order, each starting with the item type's use sound. It sends nothing itself: each use
// is a preliminary action with its own checks and batching. With nothing to restore it runs
// nothing and still reports success. A failure of the planning or of a use reports the error.
//
// TApplyItemCmd is the item use, the inventory's ApplyItemCmd(inventoryId, storageId, slotIndex,
// count) unless a test gives another local command of that constructor.

#include <cstdint>
#include <memory>
#include <vector>

#include "core/app/services.h"
#include "core/models/commands/wrapper_logic_cmd.h"
#include "core/models/guards/guard_service.h"
#include "game/models/common/sound/sound_service.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/modules/hero/commands/restore_battle_parameters_plan.h"
#include "game/models/gameplay/modules/inventory/commands/apply_item_cmd.h"
#include "game/models/gameplay/static_data_service.h"

namespace game {

template <class TApplyItemCmd = ApplyItemCmd>
class RestoreBattleParametersCmd final : public core::WrapperLogicCmd<>,
                                         public RestoreBattleParametersPlan {
 public:
  RestoreBattleParametersCmd() : WrapperLogicCmd("RestoreBattleParametersCmd") {}

 protected:
  void Start() override {
    Notifier().OnStarting();
    std::vector<Use> uses;
    {
      auto guard = _models->ReadOrUseCurrent();
      uses = Of(*guard.Model(), *_static);
    }
    for (const Use& use : uses) {
      auto cmd =
          std::make_shared<TApplyItemCmd>(use.InventoryId, use.StorageId, use.SlotIndex, use.Count);
      cmd->IfStarting([sound = _sound.Get(), typeId = use.ItemTypeId] {
        sound->PostEventInventoryItems(static_cast<int32_t>(typeId));
      });
      cmd->Execute();
    }
    Notifier().OnOk();
    Notifier().OnFinished();
  }

 private:
  core::Dep<core::IGuardService<IGameplayModelReadonly>> _models =
      core::PullRequired<core::IGuardService<IGameplayModelReadonly>>();
  core::Dep<IStaticDataService> _static = core::PullRequired<IStaticDataService>();
  core::Dep<ISoundService> _sound = core::PullRequired<ISoundService>();
};

}  // namespace game
