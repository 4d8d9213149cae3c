#pragma once

// Eats and drinks for the player (RestoreBattleParametersPlan): a local command named
// "RestoreBattleParametersCmd" that plans under the gameplay model's read guard (the caller's,
// when it holds one), lets the guard go, and then runs one item-use command per planned use, in
// planning order, each starting with the item type's use sound. It sends nothing itself: each use
// is a preliminary action with its own checks and batching. With nothing to restore it runs
// nothing and still reports success. A failure of the planning or of a use reports the error.
//
// TApplyItemCmd is the inventory's item use, ApplyItemCmd(inventoryId, storageId, slotIndex,
// count), a local command.

#include <cstdint>
#include <memory>
#include <vector>

#include "core/app/services.h"
#include "core/models/commands/wrapper_logic_cmd.h"
#include "core/models/guards/guard_service.h"
#include "game/models/common/sound/sound_service.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/modules/hero/commands/restore_battle_parameters_plan.h"
#include "game/models/gameplay/static_data_service.h"
#include "logging/log.h"
#include "logging/log_manager.h"

namespace game {

// The inventory's preliminary item use (modules/inventory/commands/apply_item_cmd.h).
class ApplyItemCmd;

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
        if (!sound) {
          logging::LogManager::GetLogger("RestoreBattleParametersCmd")
              .Debug("No sound service: the use sound is skipped.");
          return;
        }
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
  // Optional until the sound service is registered.
  core::Dep<game::ISoundService> _sound = core::Pull<game::ISoundService>();
};

}  // namespace game
