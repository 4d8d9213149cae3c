/*
 * Sends the hero from its present location to a map cell, by one of two paths. Validate checks the
 * trip and keeps the departure state, the energy price and the transport id, which StartJourney
 * reads later. If the cell already holds a scene of the player, PreEdit starts the journey with
 * locally computed times and Edit corrects them. If not, PreEdit leaves the map as it is, and Edit
 * adds the scene from the answer and starts the journey then. Only the journey begun in PreEdit is
 * stored in _undo.
 */
#include "game/models/gameplay/modules/map/commands/move_to_scene_cmd.h"

#include <exception>
#include <utility>

#include "base/exceptions.h"
#include "base/format.h"
#include "core/models/network/logic_exception.h"
#include "game/models/gameplay/modules/inventory/inventory_container.h"
#include "game/models/gameplay/modules/inventory/sp_inventories_wrapper.h"
#include "game/models/gameplay/modules/map/commands/journey_answer.h"
#include "game/models/gameplay/modules/map/map_local_notifications.h"
#include "game/models/gameplay/modules/map/sp_map_wrapper.h"
#include "game/models/gameplay/modules/scenes/commands/scene_cmd_steps.h"
#include "game/models/gameplay/modules/scenes/pve_scene_requirements.h"
#include "game/models/gameplay/modules/scenes/pve_scene_type_info.h"
#include "game/models/gameplay/modules/scenes/scene_type.h"
#include "game/models/gameplay/modules/scenes/sp_scene_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper.h"
#include "game/models/gameplay/modules/scenes/static_pve_scene_data.h"
#include "game/models/gameplay/modules/scenes/user_scene_data.h"
#include "game/models/gameplay/modules/stats/stats_wrapper.h"
#include "game/models/gameplay/modules/transports/sp_transports_wrapper.h"
#include "game/models/gameplay/static_data.h"
#include "game/models/gameplay/static_data_service.h"
#include "game/models/gameplay/time_service.h"
#include "game/models/gameplay/undo_on_failure.h"
#include "game/models/gameplay/user_game_data.h"
#include "game/models/network/network_cmd_forms.h"
#include "game/models/protocol/error_codes.h"
#include "logging/log_manager.h"

GAME_NETWORK_CMD_FORM(UserCmdFamily, ::game::MoveToSceneIn, ::game::MoveToSceneOut);

namespace game {
namespace {

logging::ILog& MoveToSceneCmdLog() {
  static logging::ILog& log = logging::LogManager::GetLogger("MoveToSceneCmd");
  return log;
}

template <class T>
T& TravelModule(T* module, const char* name) {
  if (!module) {
    throw base::InvalidOperationException(
        base::Format("The player's model has no {0} module.", name));
  }
  return *module;
}

}  // namespace

MoveToSceneCmd::MoveToSceneCmd(std::shared_ptr<Vec2IntRef> targetPosition, bool restoreEnergy) {
  SetServerMethod("MapManager.MoveToScene");
  _input.TargetPosition = std::move(targetPosition);
  // With Fast false, Validate sets the price to 0 and PreEdit takes the walking time.
  _input.Fast = false;
  _input.RestoreEnergy = restoreEnergy;
}

void MoveToSceneCmd::LogTryMove(const ISpSceneWrapperReadonly& scene) {
  MoveToSceneCmdLog().InfoFormat("Trying to move to [ {0} ] scene.",
                                 static_cast<int32_t>(scene.TypeId()));
}

void MoveToSceneCmd::LogMove(const ISpSceneWrapperReadonly& scene) {
  MoveToSceneCmdLog().InfoFormat("Moved to scene: [ TypeId: {0} | FileId: {1} | MapId: {2} ].",
                                 static_cast<int32_t>(scene.TypeId()), scene.FileId(),
                                 scene.MapId());
}

MoveToSceneCmd::InputTuple MoveToSceneCmd::Start(IGameplayModel& /*model*/) { return _input; }

void MoveToSceneCmd::Validate(const IGameplayModelReadonly& model, const In& input) {
  if (!input.TargetPosition) {
    throw core::LogicException("Invalid input: target position is not specified.");
  }
  // The readers of the player's model: the model handed here is the player's gameplay model
  // under the command's guard, and these checks only read it.
  auto& gameplay = const_cast<IGameplayModel&>(dynamic_cast<const IGameplayModel&>(model));
  SpUserWrapper& user = gameplay.User();
  const SpMapWrapper& map = TravelModule(user.Map(), "map");
  const SpScenesWrapper& scenes = TravelModule(user.Scenes(), "scenes");
  const EntityId self = EntityId::User(scenes.UserId());

  map.EnsureIsOutScene();
  const std::shared_ptr<UserMapStateOutScene> out = map.OutSceneState();
  // The position of the location the hero stands at; distance, price and transport are all
  // reckoned from it.
  const std::shared_ptr<Vec2IntRef> from = map.RequiredPositionOf(out->SceneId);
  const Vec2IntRef& to = *input.TargetPosition;
  const std::shared_ptr<const StaticData> data = _static->Data();
  if (!data || !data->PveScene || !data->PveScene->TiledMap) {
    throw base::InvalidOperationException("The static data has no PvE map.");
  }
  const std::shared_ptr<PveTile> tile = data->PveScene->TiledMap->Tile(to);

  // A scene the player already has at the cell decides the type before the tile does. A static
  // tile without a scene takes its type from the static data, as there is no scene to ask yet. A
  // cell with neither is refused with Map_EventSceneDoesNotExist, which also covers a cell with no
  // tile.
  const std::optional<int32_t> sceneId = map.SceneId(to);
  std::shared_ptr<const SceneType> type;
  if (sceneId) {
    type = scenes.Required(self, *sceneId).Type();
  } else if (tile && tile->IsStatic()) {
    type = AsType(tile->StaticTile->SceneTypeId, *_static);
  } else {
    throw core::LogicException(static_cast<int32_t>(ErrorCodes::Map_EventSceneDoesNotExist),
                               "Couldn't get a scene at {0}.", to.ToString());
  }

  const ISpTransportsWrapperReadonly* transports = user.Transports();
  // Picked ahead of the distance check, which takes the transport into account. Null means going
  // on foot.
  const std::shared_ptr<Transport> transport = transports ? transports->Pick(*from, to) : nullptr;

  // Needed even when a scene was found above, because that branch never looked at the tile.
  if (!tile || tile->IsEmpty()) throw core::LogicException("Empty tile at {0}.", to.ToString());
  if (!sceneId) {
    // A home base can be a destination only if the player already has that scene; travelling does
    // not create one.
    if (tile->IsStatic() && tile->StaticTile->SceneTypeId == SceneTypeId::Homebase) {
      throw core::LogicException("Cannot move to nonexistent homebase.");
    }
    if (tile->IsEvent()) {
      throw core::LogicException(static_cast<int32_t>(ErrorCodes::Map_EventSceneDoesNotExist),
                                 "Cannot move to nonexistent event tile.");
    }
  }

  // A type without PvE info or requirements passes. A refusal is returned as a value and thrown
  // here, so the first failed rule ends the validation.
  if (type && type->PveInfo && type->PveInfo->Requirements) {
    if (auto refusal = type->PveInfo->Requirements->Validate(gameplay)) throw *refusal;
  }
  if (auto refusal = map.ValidateDistanceRequirements(*from, to, transport.get())) throw *refusal;

  // Only a fast journey costs energy. The refill flag goes into the check as well, since
  // StartJourney buys the refill before it spends.
  _price = input.Fast ? map.FastMovingEnergyPrice(*from, to) : 0;
  map.EnsureHasEnoughEnergy(_price, input.RestoreEnergy);
  // Kept after the last check has passed. The transport is remembered by id, and PreEdit and
  // StartJourney look it up again in the model they are given.
  _outScene = out;
  _transportId = transport ? std::optional<int32_t>(transport->Id) : std::nullopt;
}

// Shared by both paths: PreEdit passes its own times and stores the returned steps, while Edit
// passes the server's times and drops them. It needs a Validate that passed, as it dereferences
// _outScene and spends _price.
UndoStatePtr<IGameplayModel> MoveToSceneCmd::StartJourney(IGameplayModel& model, const In& input,
                                                          base::DateTime departure,
                                                          base::DateTime arrival,
                                                          int32_t sceneId) const {
  SpUserWrapper& user = model.User();
  SpMapWrapper& map = TravelModule(user.Map(), "map");
  SpTransportsWrapper* transports = user.Transports();
  const EntityId self = EntityId::User(TravelModule(user.Scenes(), "scenes").UserId());
  UndoStatePtr<IGameplayModel> undo = UndoState::EmptyGameplay();
  // A step that fails takes back the steps before it: nothing was sent yet.
  UndoOnFailure rollback(undo, model);
  // The refill comes before the spending. With 3 of 100 energy and a price of 20, this order ends
  // at 80; buying last would fill up again what the journey took.
  if (input.RestoreEnergy) UndoState::SaveTo(map.BuyFullEnergy(), undo);
  auto journey = std::make_shared<UserMapStateMoving>();
  journey->From(_outScene->SceneOwner, _outScene->SceneId)
      .To(self, sceneId)
      .Time(departure, arrival)
      .Fast(input.Fast)
      .Transport(_transportId);
  UndoState::SaveTo(map.Set(std::move(journey)), undo);
  UndoState::SaveTo(map.ReduceEnergy(_price), undo);
  // If the lookup gives no transport, the journey has no transport step and the hero travels
  // alone.
  if (const auto transport = transports ? transports->One(_transportId) : nullptr) {
    UndoState::SaveTo(UndoState::AsGameplay(transport->Move(self, sceneId)), undo);
  }
  // From here the caller owns the steps; without this call the rollback would reverse a journey
  // that started well.
  rollback.Dismiss();
  return undo;
}

void MoveToSceneCmd::PreEdit(IGameplayModel& model, const In& input) {
  // Drops steps of an earlier run, so that Undo has nothing to reverse if no journey starts below.
  _undo = UndoState::EmptyGameplay();
  SpUserWrapper& user = model.User();
  SpMapWrapper& map = TravelModule(user.Map(), "map");
  // No scene at the cell means the server has yet to create it, and without its id there is
  // nothing to travel to. The energy stays unspent until the answer.
  if (const auto sceneId = map.SceneId(*input.TargetPosition)) {
    const std::shared_ptr<Vec2IntRef> from = map.RequiredPositionOf(_outScene->SceneId);
    SpTransportsWrapper* transports = user.Transports();
    const auto transport = transports ? transports->One(_transportId) : nullptr;
    // The picked transport affects the walking time only; the running time depends on the two
    // cells alone.
    const base::TimeSpan duration =
        input.Fast ? map.RunTime(*from, *input.TargetPosition)
                   : map.WalkTime(*from, *input.TargetPosition, transport.get());
    const base::DateTime departure = _time->UtcNow();
    // A local estimate: leaving at 12:00:00 with a duration of 90 seconds gives an arrival at
    // 12:01:30, until Edit puts in the server's times.
    _undo = StartJourney(model, input, departure, departure + duration, *sceneId);
    map.OnChanged.Enqueue();
  }
  if (SpTransportsWrapper* transports = user.Transports()) transports->OnChanged.Enqueue();
}

void MoveToSceneCmd::Edit(IGameplayModel& model, const In& input, const Out& output) {
  ApplySceneReply(_autoRefresh.Get().get(), [&] {
    // Comes before the first change, so an answer refused for its times leaves the model
    // untouched.
    RequireJourneyTimes(output.DepartureTime, output.ArrivalTime);
    SpUserWrapper& user = model.User();
    SpMapWrapper& map = TravelModule(user.Map(), "map");
    SpScenesWrapper& scenes = TravelModule(user.Scenes(), "scenes");
    const EntityId self = EntityId::User(scenes.UserId());
    if (const auto& added = output.AddedScene) {
      // The container is checked before the counters move, because its id sets one of them.
      if (!added->Inventory) {
        throw base::FormatException("The added scene of the move has no inventory ('s'.'ic').");
      }
      const auto& sceneData = user.Data()->SceneData;
      if (!sceneData) throw base::InvalidOperationException("The player's data has no scene part.");
      // The server has used these ids, so the counters step past them: scene 14 with container 52
      // makes the next container id 53 and the next scene id 15.
      TravelModule(user.Inventories(), "inventories").SetNextInventoryId(added->Inventory->Id + 1);
      sceneData->NextSceneId = added->Id + 1;
      // The scene joins the player's scenes at the target cell first, so the journey started next
      // leads to one the model knows. The lookup by cell further down relies on this too.
      scenes.AddPveScene(added, *input.TargetPosition);
      // The server's journey: it is not taken back on a rejection.
      (void)StartJourney(model, input, output.DepartureTime, output.ArrivalTime, added->Id);
    } else if (map.IsMoving()) {
      // The journey from PreEdit keeps its ends, price and transport; only its estimated times are
      // replaced.
      map.MovingState()->DepartureTime = output.DepartureTime;
      map.MovingState()->ArriveTime = output.ArrivalTime;
    }
    // Looked up again after the branch above, so a scene added just now is counted like one the
    // player had before.
    if (const auto sceneId = map.SceneId(*input.TargetPosition)) {
      const auto typeId = static_cast<int32_t>(scenes.Required(self, *sceneId).TypeId());
      if (StatsWrapper* stats = user.Stats())
        stats->Track(&StatsWrapper::SceneMovements, typeId, 1);
    }
    // The trace is taken once the state holds the server's times, so it does not record the
    // estimate.
    if (map.IsMoving()) map.AddTrace(*map.MovingState());
    map.OnChanged.Enqueue();
    if (SpTransportsWrapper* transports = user.Transports()) transports->OnChanged.Enqueue();
    // The delay runs from the present time, not from the departure: an arrival at 12:05 handled at
    // 12:02 gives 3 minutes.
    std::make_shared<UserArrivedOnLocationNotification>(output.ArrivalTime - _time->UtcNow())
        ->Schedule(model);
  });
}

void MoveToSceneCmd::Undo(IGameplayModel& model, const In& /*input*/) {
  // Taking the steps out of _undo first makes a repeated call harmless. If PreEdit started no
  // journey, the set is empty and only the change events below are queued.
  std::exchange(_undo, UndoState::EmptyGameplay())->Undo(model);
  SpUserWrapper& user = model.User();
  if (SpMapWrapper* map = user.Map()) map->OnChanged.Enqueue();
  if (SpTransportsWrapper* transports = user.Transports()) transports->OnChanged.Enqueue();
}

}  // namespace game
