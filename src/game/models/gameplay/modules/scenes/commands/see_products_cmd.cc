/*
 * Lets the player view a trader's offers once, with the walk done ahead of the reply and the
 * offers filled in from it. Start fixes the time, Validate and PreEdit both use it for the move,
 * and Edit marks the trader as seen. Undo reverses the move only, through the state PreEdit kept.
 */
#include "game/models/gameplay/modules/scenes/commands/see_products_cmd.h"

#include <utility>

#include "core/models/network/logic_exception.h"
#include "game/models/gameplay/modules/scenes/commands/scene_cmd_steps.h"
#include "game/models/gameplay/modules/scenes/scene_object.h"
#include "game/models/gameplay/modules/scenes/scene_object_type.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper.h"
#include "game/models/gameplay/static_data.h"
#include "game/models/network/network_cmd_forms.h"
#include "game/models/protocol/error_codes.h"

GAME_NETWORK_CMD_FORM(UserCmdFamily, ::game::SeeProductsIn, ::game::SeeProductsOut);

namespace game {

SeeProductsCmd::SeeProductsCmd(int32_t traderId) {
  _input.TraderId = traderId;
  SetServerMethod("Scene.SeeProducts");
}

SeeProductsCmd& SeeProductsCmd::SetPlayerPlace(std::shared_ptr<SceneObjectPlace> place) {
  _input.PlayerPlace = std::move(place);
  return *this;
}

SeeProductsCmd::InputTuple SeeProductsCmd::Start(IGameplayModel& /*model*/) {
  // Read once, so the move is checked and made for the same instant even if the clock advances in
  // between.
  _now = SceneCmdTime(*Time, *_normalizer);
  return _input;
}

void SeeProductsCmd::Validate(const IGameplayModelReadonly& model, const In& input) {
  const SpSceneWrapper& scene = ScenesOf(model).CurrentRequired();
  const auto trader = scene.RequiredObject(input.TraderId);
  EnsureObjectType(*trader, &SceneObjectType::IsTrader, *SceneCmdStatics(*Static));
  scene.ValidateNextPlayerPlace(input.PlayerPlace.get(), _now);
  scene.ValidateDistanceToPlayer(input.PlayerPlace.get(), *trader);
  // A trader without TraderInfo counts as not seen, and Edit creates the info for it.
  if (trader->TraderInfo && trader->TraderInfo->WereProductsSeen) {
    throw core::LogicException(static_cast<int32_t>(ErrorCodes::Generic_ObjectInvalidState),
                               "Products have already been seen.");
  }
}

void SeeProductsCmd::PreEdit(IGameplayModel& model, const In& input) {
  _undo = ScenesOf(model).CurrentRequired().TrySetPlayerPlace(input.PlayerPlace, _now);
}

void SeeProductsCmd::Edit(IGameplayModel& model, const In& input, const Out& output) {
  ApplySceneReply(_autoRefresh.Get().get(), [&] {
    SpScenesWrapper& scenes = ScenesOf(model);
    // The trader is looked up again by id rather than kept from Validate, so the reply is written
    // to the object the current scene holds now.
    const auto trader = scenes.CurrentRequired().RequiredObject(input.TraderId);
    if (!trader->TraderInfo) trader->TraderInfo = std::make_shared<TraderObjectInfo>();
    trader->TraderInfo->WereProductsSeen = true;
    trader->TraderInfo->Mocks = output.Mocks;
    scenes.OnObjectChanged.Enqueue(trader);
  });
}

void SeeProductsCmd::Undo(IGameplayModel& model, const In& /*input*/) {
  // _undo may be empty, and the exchange stops a second call from moving the player back twice.
  if (auto undo = std::exchange(_undo, nullptr)) undo->Undo(model);
}

}  // namespace game
