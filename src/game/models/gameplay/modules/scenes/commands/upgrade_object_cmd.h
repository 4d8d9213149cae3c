#pragma once

// "Scene.UpgradeObject": starts the upgrade of an object of the current scene, paid with the
// ingredients of its upgrade source, at once; a rejection gives back the ingredients and the
// experience and puts back the upgrade the object had before.

#include <cstdint>
#include <memory>

#include "core/app/services.h"
#include "game/models/commands/user_logic_cmds.h"
#include "game/models/gameplay/auto_refresh_interfaces.h"
#include "game/models/gameplay/modules/scenes/scene_object_info.h"
#include "game/models/gameplay/undo_state.h"
#include "json/record.h"

namespace game {

struct SceneObject;

struct UpgradeObjectIn final {
  int32_t ObjectId = 0;  // the object to upgrade

  JSON_RECORD(UpgradeObjectIn, JF(ObjectId, "t"));
};

struct UpgradeObjectOut final {
  std::shared_ptr<UpgradeObjectInfo> Progress;  // the upgrade as the server runs it

  JSON_RECORD(UpgradeObjectOut, JF(Progress, "p"));
};

class UpgradeObjectCmd final : public UserLogicCmd<UpgradeObjectIn, UpgradeObjectOut> {
 public:
  using In = UpgradeObjectIn;
  using Out = UpgradeObjectOut;

  explicit UpgradeObjectCmd(int32_t buildingId);

 protected:
  InputTuple Start(IGameplayModel& model) override;
  // In order: the current scene, the object (code 1), the scene's upgrade check.
  void Validate(const IGameplayModelReadonly& model, const In& input) override;
  // The upgrade runs from the player's normalization time for the type's duration; the
  // ingredients leave the upgrade source and a facade part gives its experience while the scene
  // settings ask for it. All or nothing: a step that fails takes back the steps before it.
  void PreEdit(IGameplayModel& model, const In& input) override;
  // The server's upgrade replaces the local one. A reply without it is malformed: the command
  // fails and the next poll brings the whole state.
  void Edit(IGameplayModel& model, const In& input, const Out& output) override;
  // The ingredients and the experience come back, and the upgrade the object had before (none
  // stays none; a saleable part PreEdit made goes again).
  void Undo(IGameplayModel& model, const In& input) override;

 private:
  In _input;
  UndoStatePtr<ISharedModel> _undo = UndoState::EmptyShared();
  std::shared_ptr<SceneObject> _upgraded;
  std::shared_ptr<SaleableObjectInfo> _saleable;
  std::shared_ptr<UpgradeObjectInfo> _formerUpgrade;
  bool _madeSaleable = false;  // PreEdit gave the object its saleable part
  core::Dep<IAutoRefresh> _autoRefresh = core::Pull<IAutoRefresh>();
};

}  // namespace game
