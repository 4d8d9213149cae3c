/*
 * Drives the client side of mounting and dismounting as optimistic commands. Start fixes the time,
 * Validate checks the player's modules at that time, and PreEdit swaps in a temporary state with a
 * timed return to Nothing while keeping the two old state pointers. Edit then replaces the whole
 * state with the one in the reply, and Undo puts the kept pointers back. Both commands share the
 * helpers at the top, and the changes to the player object end by queueing the same pair of scene
 * events.
 */
#include "game/models/gameplay/modules/transports/commands/mount_transport_cmd.h"

#include <string>
#include <utility>

#include "base/exceptions.h"
#include "base/format.h"
#include "core/models/network/logic_exception.h"
#include "game/models/gameplay/modules/hero/sp_user_hero_wrapper.h"
#include "game/models/gameplay/modules/map/sp_map_wrapper.h"
#include "game/models/gameplay/modules/scenes/commands/scene_cmd_steps.h"
#include "game/models/gameplay/modules/scenes/scene_object.h"
#include "game/models/gameplay/modules/scenes/sp_scene_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper.h"
#include "game/models/gameplay/modules/transports/sp_transports_wrapper.h"
#include "game/models/gameplay/modules/transports/static_transport_data.h"
#include "game/models/gameplay/static_data.h"
#include "game/models/network/network_cmd_forms.h"

GAME_NETWORK_CMD_FORM(UserCmdFamily, ::game::MountTransportIn, ::game::TransportStateOut);
GAME_NETWORK_CMD_FORM(UserCmdFamily, ::game::DismountTransportIn, ::game::TransportStateOut);

namespace game {
namespace {

// The player's model behind the read-only face: the checks only read it.
SpUserWrapper& MountPlayer(const IGameplayModelReadonly& model) {
  // The dynamic_cast on a reference throws std::bad_cast if the model does not also implement the
  // editable interface, so a wrong model type cannot go on unnoticed.
  return const_cast<IGameplayModel&>(dynamic_cast<const IGameplayModel&>(model)).User();
}

// Turns a module pointer that may be null into a reference, so callers can chain calls on it. The
// text in `what` completes the message, for example "The player's model has no map module."
template <class T>
T& MountModule(T* module, const char* what) {
  if (!module) {
    throw base::InvalidOperationException(std::string("The player's model has no ") + what + ".");
  }
  return *module;
}

const StaticTransportData& MountStatics(const IStaticDataService& service) {
  const std::shared_ptr<const StaticData> data = service.Data();
  if (!data || !data->Transport) {
    throw base::InvalidOperationException("The static data has no transport section.");
  }
  // The static data set lives as long as the service holds it; read at once.
  return *data->Transport;
}

// The player's current scene and object; the scenes' failures without them.
struct MountScene {
  // The scene is only borrowed while the player object is shared, so keep this pair for the length
  // of one call and look it up again in the next step.
  SpSceneWrapper& scene;
  std::shared_ptr<SceneObject> player;
};

MountScene CurrentMountScene(SpUserWrapper& user) {
  SpSceneWrapper& scene = MountModule(user.Scenes(), "scenes module").CurrentRequired();
  return {scene, scene.RequiredPlayer()};
}

// Queues the scene-wide change first and then the change of the one object. Call it after the
// states are written, so that listeners find the new values.
void RaiseMountEvents(SpUserWrapper& user, SpSceneWrapper& scene,
                      const std::shared_ptr<SceneObject>& player) {
  scene.OnChanged().Enqueue();
  MountModule(user.Scenes(), "scenes module").OnObjectChanged.Enqueue(player);
}

// The player object's state from the reply; FormatException when the reply lacks it.
void TakeServerState(SpUserWrapper& user, const TransportStateOut& output) {
  // This check comes before the scene lookup and the assignment, so a reply without a state throws
  // while the player object is still as it was.
  if (!output.StateInfo) throw base::FormatException("The reply has no player state ('s').");
  MountScene current = CurrentMountScene(user);
  // Replaces the whole state object, so the CurrentState and NextState that PreEdit wrote go away
  // together with the old one.
  current.player->StateInfo = output.StateInfo;
}

}  // namespace

MountTransportCmd::MountTransportCmd(int32_t transportId,
                                     std::shared_ptr<SceneObjectPlace> playerPlace) {
  SetServerMethod("Transport.Mount");
  _input.TransportId = transportId;
  _input.PlayerPlace = std::move(playerPlace);
}

MountTransportCmd::InputTuple MountTransportCmd::Start(IGameplayModel& /*model*/) {
  // Validate and PreEdit both use this one time, so the place check and the end of the mount state
  // are measured from the same moment.
  _now = _normalizer->NormalizeNow();
  return _input;
}

void MountTransportCmd::Validate(const IGameplayModelReadonly& model, const In& input) {
  SpUserWrapper& user = MountPlayer(model);
  const MountScene current = CurrentMountScene(user);
  const UserMapStateInScene& in =
      MountModule(user.Map(), "map module").Require(&SpMapWrapperReadonly::InSceneState);
  const SpTransportsWrapper& transports = MountModule(user.Transports(), "transports module");
  const Transport& transport = transports.Required(input.TransportId);
  // The player must be in the Nothing state with no next state queued, because PreEdit overwrites
  // both and a pending change would be lost.
  current.player->StateInfo->EnsureIsNothingWithoutNext();
  // The place is optional: with a null one the check is skipped and the command goes on.
  if (input.PlayerPlace) current.scene.ValidateNextPlace(*current.player, *input.PlayerPlace, _now);
  transports.EnsureIsDismounted();
  transport.EnsureIsLocatedAt(in.SceneOwner, in.SceneId);
  if (!transports.CanMountOn(current.scene)) {
    throw core::LogicException(std::string("Transport cannot be mounted on current scene: ") +
                               base::Format("[ Transport: {0}, Scene: {1} ].",
                                            ToString(transport.TypeId),
                                            static_cast<int32_t>(current.scene.TypeId())));
  }
}

void MountTransportCmd::PreEdit(IGameplayModel& model, const In& input) {
  SpUserWrapper& user = model.User();
  const MountScene current = CurrentMountScene(user);
  StateObjectInfo& state = *current.player->StateInfo;
  // Built before anything is kept or written, since MountStatics can throw. A failure here leaves
  // the player's states untouched and `_kept` false. With MountSeconds at 3, for example, Nothing
  // is due three seconds after `_now`.
  const auto next =
      NextSceneObjectState::CreateNothing(*_normalizer, _now, MountStatics(*_static).MountSeconds);
  // Keeping the pointers is enough, because the lines below install new state objects instead of
  // changing the old ones.
  _current = state.CurrentState;
  _next = state.NextState;
  // A separate flag is needed because a null `_next` is an ordinary kept value, so the pointers
  // alone cannot tell whether PreEdit got this far.
  _kept = true;
  state.CurrentState = SceneObjectState::CreateMount(input.TransportId);
  state.NextState = next;
  // A model without a hero module is accepted here; the mount state is set all the same.
  if (const SpUserHeroWrapper* hero = user.Hero()) hero->SetIsSneaking(false);
  RaiseMountEvents(user, current.scene, current.player);
}

void MountTransportCmd::Edit(IGameplayModel& model, const In& /*input*/, const Out& output) {
  ApplySceneReply(_autoRefresh.Get().get(), [&] {
    SpUserWrapper& user = model.User();
    TakeServerState(user, output);
    // Repeated from PreEdit, so the hero is not sneaking after the reply even if the flag was
    // turned on in between.
    if (const SpUserHeroWrapper* hero = user.Hero()) hero->SetIsSneaking(false);
    const MountScene current = CurrentMountScene(user);
    RaiseMountEvents(user, current.scene, current.player);
  });
}

void MountTransportCmd::Undo(IGameplayModel& model, const In& /*input*/) {
  // Does nothing unless PreEdit kept the states. Clearing the flag also makes a second call
  // harmless: the moves below empty the kept pointers, and running them again would write nulls
  // into the player's state.
  if (!std::exchange(_kept, false)) return;
  SpUserWrapper& user = model.User();
  const MountScene current = CurrentMountScene(user);
  current.player->StateInfo->CurrentState = std::move(_current);
  current.player->StateInfo->NextState = std::move(_next);
  RaiseMountEvents(user, current.scene, current.player);
}

DismountTransportCmd::DismountTransportCmd(std::shared_ptr<SceneObjectPlace> playerPlace) {
  SetServerMethod("Transport.Dismount");
  _input.PlayerPlace = std::move(playerPlace);
}

DismountTransportCmd::InputTuple DismountTransportCmd::Start(IGameplayModel& /*model*/) {
  _now = _normalizer->NormalizeNow();
  return _input;
}

void DismountTransportCmd::Validate(const IGameplayModelReadonly& model, const In& input) {
  SpUserWrapper& user = MountPlayer(model);
  const MountScene current = CurrentMountScene(user);
  // The input carries no transport id, so this check rests on the player's own mounted id.
  MountModule(user.Transports(), "transports module").EnsureIsMounted();
  current.player->StateInfo->EnsureIsNothingWithoutNext();
  if (input.PlayerPlace) current.scene.ValidateNextPlace(*current.player, *input.PlayerPlace, _now);
}

void DismountTransportCmd::PreEdit(IGameplayModel& model, const In& /*input*/) {
  SpUserWrapper& user = model.User();
  const MountScene current = CurrentMountScene(user);
  StateObjectInfo& state = *current.player->StateInfo;
  // Built first for the same reason as in mounting: missing static data must throw before any
  // state is kept or replaced.
  const auto next = NextSceneObjectState::CreateNothing(*_normalizer, _now,
                                                        MountStatics(*_static).DismountSeconds);
  _current = state.CurrentState;
  _next = state.NextState;
  _kept = true;
  // Only the player object's state changes here; the mounted id stays set, so IsMounted still
  // answers true during the dismount.
  state.CurrentState = SceneObjectState::CreateDismount();
  state.NextState = next;
  RaiseMountEvents(user, current.scene, current.player);
}

void DismountTransportCmd::Edit(IGameplayModel& model, const In& /*input*/, const Out& output) {
  // Works as the mount reply does, except that the hero's sneaking flag is left alone.
  ApplySceneReply(_autoRefresh.Get().get(), [&] {
    SpUserWrapper& user = model.User();
    TakeServerState(user, output);
    const MountScene current = CurrentMountScene(user);
    RaiseMountEvents(user, current.scene, current.player);
  });
}

void DismountTransportCmd::Undo(IGameplayModel& model, const In& /*input*/) {
  // The same one-shot guard as in the mount command: no restore without a completed PreEdit, and
  // none twice.
  if (!std::exchange(_kept, false)) return;
  SpUserWrapper& user = model.User();
  const MountScene current = CurrentMountScene(user);
  current.player->StateInfo->CurrentState = std::move(_current);
  current.player->StateInfo->NextState = std::move(_next);
  RaiseMountEvents(user, current.scene, current.player);
}

}  // namespace game
