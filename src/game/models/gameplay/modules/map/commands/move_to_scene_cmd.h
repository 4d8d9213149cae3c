#pragma once

// "MapManager.MoveToScene": the hero sets out from the location it stands at to a map cell. A
// journey to one of the player's own scenes starts at once (walking, or with the picked transport);
// a journey to a location the server creates starts with the server's answer, which brings the
// location and the times. A rejection takes back the energy, the refill, the map state and the
// transport's journey.

#include <cstdint>
#include <memory>
#include <optional>

#include "base/date_time.h"
#include "core/app/services.h"
#include "game/models/commands/user_logic_cmds.h"
#include "game/models/common/vec2_int_ref.h"
#include "game/models/gameplay/auto_refresh_interfaces.h"
#include "game/models/gameplay/modules/scenes/scene.h"
#include "game/models/gameplay/static_data_service.h"
#include "game/models/gameplay/time_service.h"
#include "game/models/gameplay/undo_state.h"
#include "json/record.h"

namespace game {

class ISpSceneWrapperReadonly;
struct UserMapStateOutScene;

struct MoveToSceneIn final {
  std::shared_ptr<Vec2IntRef> TargetPosition;  // the destination cell
  bool Fast = false;                           // fast travel; never set by the constructor
  bool RestoreEnergy = false;                  // buy a full energy pool first

  JSON_RECORD(MoveToSceneIn, JF(TargetPosition, "p"), JF(Fast, "f"), JF(RestoreEnergy, "r"));
};

struct MoveToSceneOut final {
  base::DateTime ArrivalTime;
  base::DateTime DepartureTime;
  std::shared_ptr<Scene> AddedScene;  // a location the server created for this journey

  JSON_RECORD(MoveToSceneOut, JF(ArrivalTime, "a"), JF(DepartureTime, "d"), JF(AddedScene, "s"));
};

class MoveToSceneCmd final : public UserLogicCmd<MoveToSceneIn, MoveToSceneOut> {
 public:
  using In = MoveToSceneIn;
  using Out = MoveToSceneOut;

  MoveToSceneCmd(std::shared_ptr<Vec2IntRef> targetPosition, bool restoreEnergy);

  // Info lines for the callers: "Trying to move to [ {0} ] scene." with the scene type's id, and
  // "Moved to scene: [ TypeId: {0} | FileId: {1} | MapId: {2} ].".
  static void LogTryMove(const ISpSceneWrapperReadonly& scene);
  static void LogMove(const ISpSceneWrapperReadonly& scene);

 protected:
  InputTuple Start(IGameplayModel& model) override;
  // The target, the out-of-scene state, the destination's type and tile, its PvE requirements,
  // the distance rules and the energy, in this order; keeps the departure and the transport.
  void Validate(const IGameplayModelReadonly& model, const In& input) override;
  // A journey to one of the player's scenes starts now; otherwise nothing changes yet.
  void PreEdit(IGameplayModel& model, const In& input) override;
  // Takes the server's location or times, counts the movement, records the trace and plans the
  // arrival push. A location without its container or id fails with FormatException before
  // anything changes.
  void Edit(IGameplayModel& model, const In& input, const Out& output) override;
  void Undo(IGameplayModel& model, const In& input) override;

 private:
  // Sets out for the scene: the refill, the map state, the energy and the transport's journey;
  // all or nothing.
  UndoStatePtr<IGameplayModel> StartJourney(IGameplayModel& model, const In& input,
                                            base::DateTime departure, base::DateTime arrival,
                                            int32_t sceneId) const;

  core::Dep<IStaticDataService> _static = core::PullRequired<IStaticDataService>();
  core::Dep<ITimeService> _time = core::PullRequired<ITimeService>();
  In _input;
  double _price = 0;
  std::shared_ptr<UserMapStateOutScene> _outScene;
  std::optional<int32_t> _transportId;
  UndoStatePtr<IGameplayModel> _undo = UndoState::EmptyGameplay();
  core::Dep<IAutoRefresh> _autoRefresh = core::Pull<IAutoRefresh>();
};

}  // namespace game
