/*
 * Charges the player for new offers on a recycler, whose content is known once the server replies.
 * Validate copies the price from the static data into `_price` and PreEdit subtracts that same
 * amount, so Validate must run first. The old offers stay in place until Edit writes the reply's
 * list, and Undo returns the payment and the hero's former place.
 */
#include "game/models/gameplay/modules/recycling/commands/refresh_recycling_offers_cmd.h"

#include <utility>

#include "base/exceptions.h"
#include "core/models/network/logic_exception.h"
#include "game/models/gameplay/modules/account/sp_account_wrapper.h"
#include "game/models/gameplay/modules/recycling/commands/recycling_cmd_steps.h"
#include "game/models/gameplay/modules/recycling/static_recycling_data.h"
#include "game/models/gameplay/modules/scenes/commands/scene_cmd_steps.h"
#include "game/models/gameplay/modules/scenes/scene_object.h"
#include "game/models/gameplay/modules/scenes/sp_scene_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper.h"
#include "game/models/gameplay/static_data.h"
#include "game/models/network/network_cmd_forms.h"

GAME_NETWORK_CMD_FORM(UserCmdFamily, ::game::RefreshRecyclingOffersIn,
                      ::game::RefreshRecyclingOffersOut);

namespace game {

RefreshRecyclingOffersCmd::RefreshRecyclingOffersCmd(
    int32_t recyclerId, std::shared_ptr<SceneObjectPlace> playerPlace) {
  _input.RecyclerId = recyclerId;
  _input.PlayerPlace = std::move(playerPlace);
  SetServerMethod("Recycling.RefreshOffers");
}

RefreshRecyclingOffersCmd::InputTuple RefreshRecyclingOffersCmd::Start(IGameplayModel& /*model*/) {
  _now = SceneCmdTime(*Time, *_normalizer);
  return _input;
}

// CheckedRecycler is called for its exceptions alone, and its result is dropped. The last
// argument, true, has the type checked before the place, unlike in the other recycling commands.
void RefreshRecyclingOffersCmd::Validate(const IGameplayModelReadonly& model, const In& input) {
  (void)CheckedRecycler(model, *Static, input.RecyclerId, input.PlayerPlace.get(), _now, true);
  const auto statics = SceneCmdStatics(*Static);
  if (!statics->Recycling) {
    throw core::LogicException("Static data section '{0}' is not available.", "re");
  }
  // Kept in a member so that the amount checked here is the amount PreEdit takes.
  _price = statics->Recycling->OffersRefreshPrice;
  const ISpAccountWrapperReadonly* account = model.User().Account();
  if (!account) throw base::InvalidOperationException("The player's model has no account.");
  account->EnsureHasEnough(_price);
}

void RefreshRecyclingOffersCmd::PreEdit(IGameplayModel& model, const In& input) {
  SpSceneWrapper& scene = RecyclingScene(model);
  SpAccountWrapper* account = model.User().Account();
  if (!account) throw base::InvalidOperationException("The player's model has no account.");
  UndoStatePtr<IGameplayModel> undo =
      UndoState::AsGameplay(scene.TrySetPlayerPlace(input.PlayerPlace, _now));
  // The payment joins the state of the hero's move, so one Undo call reverts both.
  UndoState::SaveTo(account->Subtract(_price), undo);
  _undo = undo;
}

void RefreshRecyclingOffersCmd::Edit(IGameplayModel& model, const In& input, const Out& output) {
  ApplySceneReply(_autoRefresh.Get().get(), [&] {
    const auto recycler = RecyclerToEdit(model, input.RecyclerId);
    // The list is replaced, not merged, so an empty reply clears the offers. The recycler's
    // progress and currency are left alone.
    recycler->BuildingInfo->RecyclerInfo->Offers = output.Offers;
    ScenesOf(model).OnObjectChanged.Enqueue(recycler);
  });
}

void RefreshRecyclingOffersCmd::Undo(IGameplayModel& model, const In& /*input*/) {
  if (auto undo = std::exchange(_undo, nullptr)) undo->Undo(model);
}

}  // namespace game
