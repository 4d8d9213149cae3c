#pragma once

// "Transport.Mount" and "Transport.Dismount": the player's object goes into a mount or dismount
// state that ends after the static mount or dismount time; the mounted flag changes only when that
// state ends (the scene's timed events). A rejection puts the object's states back.

#include <cstdint>
#include <memory>

#include "base/date_time.h"
#include "core/app/services.h"
#include "game/models/commands/user_logic_cmds.h"
#include "game/models/gameplay/auto_refresh_interfaces.h"
#include "game/models/gameplay/modules/scenes/scene_object_place.h"
#include "game/models/gameplay/modules/scenes/scene_object_state.h"
#include "game/models/gameplay/normalizer.h"
#include "game/models/gameplay/static_data_service.h"
#include "json/record.h"

namespace game {

struct MountTransportIn final {
  int32_t TransportId = 0;
  std::shared_ptr<SceneObjectPlace> PlayerPlace;  // the player's place as the caller sees it

  JSON_RECORD(MountTransportIn, JF(TransportId, "x"), JF(PlayerPlace, "p"));
};

struct DismountTransportIn final {
  std::shared_ptr<SceneObjectPlace> PlayerPlace;

  JSON_RECORD(DismountTransportIn, JF(PlayerPlace, "p"));
};

// The player's state the server settled.
struct TransportStateOut final {
  std::shared_ptr<StateObjectInfo> StateInfo;

  JSON_RECORD(TransportStateOut, JF(StateInfo, "s"));
};

class MountTransportCmd final : public UserLogicCmd<MountTransportIn, TransportStateOut> {
 public:
  using In = MountTransportIn;
  using Out = TransportStateOut;

  MountTransportCmd(int32_t transportId, std::shared_ptr<SceneObjectPlace> playerPlace);

 protected:
  // Takes `now` from the normalizer.
  InputTuple Start(IGameplayModel& model) override;
  // The current scene and its player, in a scene, the transport, an idle player, the place, not
  // mounted, the transport standing there, and a scene that allows mounting, in this order.
  void Validate(const IGameplayModelReadonly& model, const In& input) override;
  // The mount state now and Nothing after MountSeconds; the hero stops sneaking.
  void PreEdit(IGameplayModel& model, const In& input) override;
  // The server's state; a reply without it fails with FormatException before any change.
  void Edit(IGameplayModel& model, const In& input, const Out& output) override;
  // The kept states; sneaking stays off.
  void Undo(IGameplayModel& model, const In& input) override;

 private:
  core::Dep<INormalizer> _normalizer = core::PullRequired<INormalizer>();
  core::Dep<IStaticDataService> _static = core::PullRequired<IStaticDataService>();
  In _input;
  base::DateTime _now;
  std::shared_ptr<SceneObjectState> _current;
  std::shared_ptr<NextSceneObjectState> _next;
  bool _kept = false;
  core::Dep<IAutoRefresh> _autoRefresh = core::Pull<IAutoRefresh>();
};

class DismountTransportCmd final : public UserLogicCmd<DismountTransportIn, TransportStateOut> {
 public:
  using In = DismountTransportIn;
  using Out = TransportStateOut;

  explicit DismountTransportCmd(std::shared_ptr<SceneObjectPlace> playerPlace);

 protected:
  InputTuple Start(IGameplayModel& model) override;
  // The current scene and its player, mounted, an idle player, the place.
  void Validate(const IGameplayModelReadonly& model, const In& input) override;
  // The dismount state now and Nothing after DismountSeconds.
  void PreEdit(IGameplayModel& model, const In& input) override;
  void Edit(IGameplayModel& model, const In& input, const Out& output) override;
  void Undo(IGameplayModel& model, const In& input) override;

 private:
  core::Dep<INormalizer> _normalizer = core::PullRequired<INormalizer>();
  core::Dep<IStaticDataService> _static = core::PullRequired<IStaticDataService>();
  In _input;
  base::DateTime _now;
  std::shared_ptr<SceneObjectState> _current;
  std::shared_ptr<NextSceneObjectState> _next;
  bool _kept = false;
  core::Dep<IAutoRefresh> _autoRefresh = core::Pull<IAutoRefresh>();
};

}  // namespace game
