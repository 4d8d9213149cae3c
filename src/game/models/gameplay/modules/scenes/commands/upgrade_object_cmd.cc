/*
 * Starts an object's upgrade locally before the server answers, and keeps what is needed to take
 * it back. Validate refuses without changing anything; PreEdit installs the upgrade, withdraws the
 * ingredients and may grant experience. The private members carry the former state from PreEdit to
 * Undo, while Edit works from the object id and the reply alone.
 */
#include "game/models/gameplay/modules/scenes/commands/upgrade_object_cmd.h"

#include <string>
#include <utility>

#include "base/exceptions.h"
#include "core/models/network/logic_exception.h"
#include "game/models/gameplay/modules/hero/sp_user_hero_wrapper.h"
#include "game/models/gameplay/modules/scenes/commands/scene_cmd_steps.h"
#include "game/models/gameplay/modules/scenes/scene_object.h"
#include "game/models/gameplay/modules/scenes/scene_object_type.h"
#include "game/models/gameplay/modules/scenes/scene_settings.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper.h"
#include "game/models/gameplay/modules/user_normalization/sp_user_normalization_wrapper.h"
#include "game/models/gameplay/server_settings_service.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/static_data.h"
#include "game/models/network/network_cmd_forms.h"
#include "game/models/protocol/error_codes.h"

GAME_NETWORK_CMD_FORM(UserCmdFamily, ::game::UpgradeObjectIn, ::game::UpgradeObjectOut);

namespace game {

UpgradeObjectCmd::UpgradeObjectCmd(int32_t buildingId) {
  _input.ObjectId = buildingId;
  SetServerMethod("Scene.UpgradeObject");
}

UpgradeObjectCmd::InputTuple UpgradeObjectCmd::Start(IGameplayModel& /*model*/) { return _input; }

void UpgradeObjectCmd::Validate(const IGameplayModelReadonly& model, const In& input) {
  const SpSceneWrapper& scene = ScenesOf(model).CurrentRequired();
  const auto upgraded = scene.Object(input.ObjectId);
  // Object is used instead of RequiredObject so that an unknown id fails with
  // Generic_ObjectNotFound.
  if (!upgraded) {
    throw core::LogicException(
        static_cast<int32_t>(ErrorCodes::Generic_ObjectNotFound),
        "Object with id " + std::to_string(input.ObjectId) + " was not found.");
  }
  // ValidateUpgrade hands its refusal back as a value, and an empty result lets the upgrade go on.
  if (auto failure = scene.ValidateUpgrade(*upgraded)) throw *failure;
}

void UpgradeObjectCmd::PreEdit(IGameplayModel& model, const In& input) {
  const auto statics = SceneCmdStatics(*Static);
  SpUserWrapper& user = model.User();
  SpScenesWrapper& scenes = ScenesOf(model);
  SpSceneWrapper& scene = scenes.CurrentRequired();
  const auto upgraded = scene.RequiredObject(input.ObjectId);
  const auto type = upgraded->Type(*statics);
  const UpgradeTypeInfo* upgrade =
      type && type->SaleableInfo ? type->SaleableInfo->UpgradeInfo.get() : nullptr;
  if (!upgrade) throw base::InvalidOperationException("The object's type has no upgrade.");
  SpUserNormalizationWrapper* normalization = user.Normalization();
  if (!normalization) throw base::InvalidOperationException("An upgrade needs the model's clock.");
  const base::DateTime start = normalization->Time();

  // Remembered because an object without a saleable part must lose the new one again when the
  // upgrade is taken back.
  const bool madeSaleable = !upgraded->SaleableInfo;
  if (madeSaleable) upgraded->SaleableInfo = std::make_shared<SaleableObjectInfo>();
  std::shared_ptr<SaleableObjectInfo> saleable = upgraded->SaleableInfo;
  // The upgrade it replaces is kept in former. With a start at 12:00 and a duration of 30 minutes,
  // the new one runs to 12:30.
  std::shared_ptr<UpgradeObjectInfo> former = std::exchange(
      saleable->UpgradeInfo, UpgradeObjectInfo::Create(start, start + upgrade->Duration));
  try {
    UndoState::SaveTo(scene.WithdrawItemsForUpgrade(*upgraded), _undo);
    const auto settings = Settings->Get<SceneSettings>();
    // Without settings no experience is given. The type's SaleableInfo is not null here, since the
    // upgrade was read from it.
    if (settings && !settings->FacadePartsExperienceGainFixed && type->IsFacadePart()) {
      SpUserHeroWrapper* hero = user.Hero();
      if (!hero) throw base::InvalidOperationException("A facade part's upgrade needs the hero.");
      UndoState::SaveTo(hero->Gain(type->SaleableInfo->Experience), _undo);
    }
  } catch (...) {
    // Nothing was sent yet: the steps made so far are taken back.
    std::exchange(_undo, UndoState::EmptyShared())->Undo(model);
    saleable->UpgradeInfo = std::move(former);
    if (madeSaleable && upgraded->SaleableInfo == saleable) upgraded->SaleableInfo.reset();
    throw;
  }
  // The members are filled after the last step that can fail, so a failed PreEdit leaves no
  // half-made record for Undo.
  _upgraded = upgraded;
  _saleable = std::move(saleable);
  _formerUpgrade = std::move(former);
  _madeSaleable = madeSaleable;
  scenes.OnObjectChanged.Enqueue(upgraded);
}

void UpgradeObjectCmd::Edit(IGameplayModel& model, const In& input, const Out& output) {
  ApplySceneReply(_autoRefresh.Get().get(), [&] {
    // Checked first, so a malformed reply leaves the object as it was.
    if (!output.Progress) throw base::FormatException("The upgrade's reply has no progress ('p').");
    SpScenesWrapper& scenes = ScenesOf(model);
    // The object is looked up again by id, so the reply reaches the one the scene holds now, which
    // may lack a saleable part.
    const auto upgraded = scenes.CurrentRequired().RequiredObject(input.ObjectId);
    if (!upgraded->SaleableInfo) upgraded->SaleableInfo = std::make_shared<SaleableObjectInfo>();
    upgraded->SaleableInfo->UpgradeInfo = output.Progress;
    scenes.OnObjectChanged.Enqueue(upgraded);
  });
}

void UpgradeObjectCmd::Undo(IGameplayModel& model, const In& /*input*/) {
  std::exchange(_undo, UndoState::EmptyShared())->Undo(model);
  // The exchange empties the member, and _saleable is reset below, so a repeated Undo does not
  // write the former upgrade again.
  if (_saleable) _saleable->UpgradeInfo = std::exchange(_formerUpgrade, nullptr);
  // A part made for the upgrade goes with it: the object is as the server keeps it.
  if (_madeSaleable && _upgraded && _upgraded->SaleableInfo == _saleable &&
      !_saleable->UpgradeInfo) {
    _upgraded->SaleableInfo.reset();
  }
  _madeSaleable = false;
  if (_upgraded) ScenesOf(model).OnObjectChanged.Enqueue(std::exchange(_upgraded, nullptr));
  _saleable.reset();
}

}  // namespace game
