#pragma once

// "Scene.UpgradeObjectWithCrystals": starts the upgrade of an object of the current scene paid
// with crystals that stand in for the ingredients missing from its upgrade slots. The upgrade
// starts at once; the crystals and the slots' items are taken when the server has charged them.

#include <cstdint>
#include <memory>

#include "core/app/services.h"
#include "game/models/commands/user_logic_cmds.h"
#include "game/models/gameplay/auto_refresh_interfaces.h"
#include "game/models/gameplay/modules/account/resources.h"
#include "game/models/gameplay/modules/scenes/scene_object_info.h"
#include "game/models/gameplay/undo_state.h"
#include "json/record.h"

namespace game {

struct UpgradeObjectWithCrystalsIn final {
  int32_t Id = 0;  // the object to upgrade

  JSON_RECORD(UpgradeObjectWithCrystalsIn, JF(Id, "i"));
};

struct UpgradeObjectWithCrystalsOut final {
  std::shared_ptr<UpgradeObjectInfo> Progress;  // the upgrade as the server runs it
  game::Resources Resources;                    // what the server charged

  JSON_RECORD(UpgradeObjectWithCrystalsOut, JF(Progress, "p"), JF(Resources, "r"));
};

class UpgradeObjectWithCrystalsCmd final
    : public UserLogicCmd<UpgradeObjectWithCrystalsIn, UpgradeObjectWithCrystalsOut> {
 public:
  using In = UpgradeObjectWithCrystalsIn;
  using Out = UpgradeObjectWithCrystalsOut;

  explicit UpgradeObjectWithCrystalsCmd(int32_t id);

 protected:
  InputTuple Start(IGameplayModel& model) override;
  // In order: the current scene, the object (171), the price (which needs the object's
  // storage), the scene's upgrade check, a crystal price for the type (0), and the crystals in
  // the account (5).
  void Validate(const IGameplayModelReadonly& model, const In& input) override;
  // The scene's upgrade: from the player's normalization time, with a facade part's experience
  // while the scene settings ask for it. Nothing is taken from the player yet.
  void PreEdit(IGameplayModel& model, const In& input) override;
  // The server's upgrade replaces the local one, every upgrade slot of the object's storage is
  // emptied and the account pays what the server charged. The object and its storage are looked
  // up, and the reply checked, before anything changes.
  void Edit(IGameplayModel& model, const In& input, const Out& output) override;
  void Undo(IGameplayModel& model, const In& input) override;

 private:
  In _input;
  UndoStatePtr<ISharedModel> _undo = UndoState::EmptyShared();
  core::Dep<IAutoRefresh> _autoRefresh = core::Pull<IAutoRefresh>();
};

}  // namespace game
