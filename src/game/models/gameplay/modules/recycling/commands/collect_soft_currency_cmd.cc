/*
 * Moves the currency stored on a recycler into the player's account before the server answers.
 * Start fixes the time for the hero's place, Validate refuses a recycler with nothing to collect,
 * and PreEdit makes the changes while gathering their undo states in one chain. The command has no
 * reply data to apply, so the local result stands unless Undo plays that chain back.
 */
#include "game/models/gameplay/modules/recycling/commands/collect_soft_currency_cmd.h"

#include <utility>

#include "base/exceptions.h"
#include "game/models/gameplay/modules/account/resources.h"
#include "game/models/gameplay/modules/account/sp_account_wrapper.h"
#include "game/models/gameplay/modules/recycling/commands/recycling_cmd_steps.h"
#include "game/models/gameplay/modules/scenes/commands/scene_cmd_steps.h"
#include "game/models/gameplay/modules/scenes/scene_object.h"
#include "game/models/gameplay/modules/scenes/sp_scene_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper.h"
#include "game/models/gameplay/undo.h"
#include "game/models/network/network_cmd_forms.h"

GAME_NETWORK_CMD_FORM(UserCmdFamily, ::game::CollectSoftCurrencyIn, void);

namespace game {

CollectSoftCurrencyCmd::CollectSoftCurrencyCmd(int32_t recyclerId,
                                               std::shared_ptr<SceneObjectPlace> playerPlace) {
  _input.RecyclerId = recyclerId;
  _input.PlayerPlace = std::move(playerPlace);
  SetServerMethod("Recycling.Collect");
}

CollectSoftCurrencyCmd::InputTuple CollectSoftCurrencyCmd::Start(IGameplayModel& /*model*/) {
  _now = SceneCmdTime(*Time, *_normalizer);
  return _input;
}

void CollectSoftCurrencyCmd::Validate(const IGameplayModelReadonly& model, const In& input) {
  const auto recycler =
      CheckedRecycler(model, *Static, input.RecyclerId, input.PlayerPlace.get(), _now, false);
  recycler->BuildingInfo->RecyclerInfo->EnsureHasSoftCurrency();
}

void CollectSoftCurrencyCmd::PreEdit(IGameplayModel& model, const In& input) {
  SpSceneWrapper& scene = RecyclingScene(model);
  const auto recycler = RecyclerToEdit(model, input.RecyclerId);
  SpAccountWrapper* account = model.User().Account();
  if (!account) throw base::InvalidOperationException("The player's model has no account.");
  const std::shared_ptr<RecyclerObjectInfo> info = recycler->BuildingInfo->RecyclerInfo;
  // Read before the field is cleared, because the payment and the undo step both need it: with 40
  // held, the account gains 40, the recycler drops to 0, and an undo writes 40 again.
  const int32_t held = info->SoftCurrency;
  UndoStatePtr<IGameplayModel> undo =
      UndoState::AsGameplay(scene.TrySetPlayerPlace(input.PlayerPlace, _now));
  UndoState::SaveTo(account->Add(Resources::OfSoftCurrency(held)), undo);
  info->SoftCurrency = 0;
  // The lambda shares ownership of the record, so the record lives as long as the undo step.
  UndoState::SaveTo(UndoState::Gameplay([info, held]() { info->SoftCurrency = held; }), undo);
  UndoState::SaveTo(Undo::Enqueue(ScenesOf(model).OnObjectChanged, recycler), undo);
  _undo = undo;
}

void CollectSoftCurrencyCmd::Undo(IGameplayModel& model, const In& /*input*/) {
  // The state is taken out of `_undo` before it runs, so it is played at most once.
  if (auto undo = std::exchange(_undo, nullptr)) undo->Undo(model);
}

}  // namespace game
