/*
 * Builds the world around a map event, opens the event's popup over it and captures the journeys
 * it starts. SetUpWorld publishes the static data first and then shapes the player inside the
 * sign-in callback. Shown then opens the navigation and attaches an enabled view model to it.
 * CaptureMoves has to run before the journey under test, because it installs the hook that keeps
 * requests in `moves` for the test to answer.
 */
#include "support/view_models/map_event_popup_fixture.h"

#include <algorithm>
#include <string>

#include "base/date_time.h"
#include "core/models/guards/guard_service.h"
#include "game/models/gameplay/composite_model.h"
#include "game/models/gameplay/modules/map/sp_map_wrapper.h"
#include "game/models/gameplay/modules/map/user_map_data.h"
#include "game/models/gameplay/modules/map/user_map_states.h"
#include "game/models/gameplay/modules/map/user_scene_position.h"
#include "game/models/gameplay/modules/scenes/scene.h"
#include "game/models/gameplay/modules/scenes/scene_type.h"
#include "game/models/gameplay/modules/scenes/static_user_scene_data.h"
#include "game/models/gameplay/modules/scenes/user_scene_data.h"
#include "game/models/gameplay/modules/transports/static_transport_data.h"
#include "game/models/gameplay/modules/transports/transport.h"
#include "game/models/gameplay/modules/transports/user_transport_data.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/static_data.h"
#include "game/models/gameplay/user_game_data.h"
#include "game/models/protocol/user_envelope.h"
#include "json/json_main.h"
#include "support/static_data_copy.h"

namespace game::test {

// Scene types and transports are changed on a copy of the current static data, which is then
// published again, so that data must already be set.
void MapEventPopupTest::SetUpWorld(int32_t eventType, const MapEventWorld& world,
                                   const std::function<void(UserGameData&)>& adjust) {
  auto data = CopyStaticData(*statics->Data());
  auto& types = *data->UserScene->Scenes;
  // The type is added only when absent, so a served event type keeps its own parameters and no id
  // appears twice.
  if (std::none_of(types.begin(), types.end(), [eventType](const auto& type) {
        return static_cast<int32_t>(type->Id) == eventType;
      })) {
    types.push_back(json::FromJsonStr<std::shared_ptr<SceneType>>(
        R"({"i":)" + std::to_string(eventType) + R"(,"p":{}})"));
  }
  data->Transport = *json::FromJsonStr<StaticTransportData>(
      R"({"t":[{"i":1,"s":30,"o":2,"p":6,"e":{"e":40,"p":3}}],"m":1,"d":1})");
  statics->Set(data);
  const base::DateTime now = clock->UtcNow();
  SignInWorld([&](UserGameData& player) {
    const int32_t sector = player.SceneData->SectorScene->Id;
    const auto home = player.MapData->ScenePositions[sector]->Position;
    // The id written here must equal kMapEventId, under which the position is stored below and the
    // popup is opened.
    auto event = json::FromJsonStr<std::shared_ptr<Scene>>(
        R"({"i":40,"t":)" + std::to_string(eventType) + R"(,"sx":10,"sy":10})");
    // With no `endsIn` the field stays as parsed; 3600 puts the end one hour after the fixture
    // clock's time.
    if (world.endsIn) event->ActiveUntil = now + base::TimeSpan::FromSeconds(*world.endsIn);
    auto forest = json::FromJsonStr<std::shared_ptr<Scene>>(R"({"i":41,"t":1,"sx":10,"sy":10})");
    if (!player.SceneData->PveScenes) player.SceneData->PveScenes.emplace();
    player.SceneData->PveScenes->Add(event);
    player.SceneData->PveScenes->Add(forest);
    eventCell = Vec2IntRef(home->X + 3, home->Y);
    // Rounds the home cell down to the start of its 16 by 16 block, then adds the tile's offset:
    // home (35, 20) gives (32 + 5, 16 + 6) = (37, 22).
    if (world.onEventTile) {
      // The stand-in's 16 by 16 map has an event tile at (5, 6).
      eventCell = Vec2IntRef(home->X - home->X % 16 + 5, home->Y - home->Y % 16 + 6);
    }
    player.MapData->ScenePositions.Set(
        kMapEventId, UserScenePosition::Make(eventCell.Clone(), UserScenePositionKind::Normal));
    // The forest is placed from the home sector, not from the event, so it stays put when the
    // event moves to its tile.
    player.MapData->ScenePositions.Set(
        41, UserScenePosition::Make(std::make_shared<Vec2IntRef>(home->X + 4, home->Y),
                                    UserScenePositionKind::Normal));
    // Cleared in either case; when `outScene` is false, the out-of-scene state is left as the new
    // player had it and `atForest` has no effect.
    player.MapData->InSceneState = nullptr;
    if (world.outScene) {
      player.MapData->OutSceneState = std::make_shared<UserMapStateOutScene>(
          EntityId::User(kMapEventUserId), world.atForest ? 41 : sector);
    }
    const std::string at = std::to_string(world.horseAtForest ? 41 : sector);
    // The fragment carries its own trailing comma, so the JSON below stays valid with or without
    // it.
    const std::string activity = world.horseActive ? R"("a":{"f":0,"u":4102444800000},)" : "";
    player.TransportData = json::FromJsonStr<std::shared_ptr<UserTransportData>>(
        R"({"n":2,"t":[{"i":1,"t":1,"s":1,"e":{"e":30},)" + activity +
        R"("o":{"f":{"i":7,"t":0},"h":)" + at + "}}]}");
    if (adjust) adjust(player);
  });
}

// The navigation is open and a frame has run before the view model receives it, and it is set
// before Enable. The caller owns the view model, while `navigation` stays in the fixture.
std::shared_ptr<MapEventPopupViewModel> MapEventPopupTest::Shown() {
  navigation = std::make_shared<MapEventPopupNavigation>(kMapEventId);
  navigation->Open();
  Frame();
  auto viewModel = std::make_shared<MapEventPopupViewModel>();
  viewModel->SetNavigation(navigation);
  viewModel->Enable();
  Frame();
  return viewModel;
}

void MapEventPopupTest::CaptureMoves() {
  ConnectSegment();
  // Wraps each order as a move to a scene, so other kinds of command should not be sent while this
  // hook is in place.
  network->answerWith = [this](const NetworkCmdOrder& order) -> std::shared_ptr<core::INetworkCmd> {
    auto move = std::make_shared<MoveNetwork>(
        order.CmdAs<FamilyCmdInput<UserCmdFamily, MoveToSceneIn>,
                    FamilyCmdOutput<UserCmdFamily, MoveToSceneOut>>());
    move->startOnExecute = true;
    // The same object is kept and returned, which lets a test answer the request later, for
    // example through Reject.
    moves.push_back(move);
    return move;
  };
}

// The read guard is held until the id has been copied out. A player must be signed in.
std::optional<int32_t> MapEventPopupTest::AutoEnteringSceneId() {
  auto guard = static_cast<core::IGuardService<IGameplayModelReadonly>&>(*models).Read();
  return guard.Model()->User().Map()->AutoEnteringSceneId();
}

}  // namespace game::test
