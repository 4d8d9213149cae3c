#pragma once

// Reports the visit of a location scene to the challenges' goal tracking: a local command run
// by the scene switch once a location scene of a known type has opened. Under the gameplay
// model's edit guard (the one this thread holds, or a new one); nothing goes to the server and
// the tracking's undo state is dropped.

#include "core/app/services.h"
#include "core/models/commands/wrapper_logic_cmd.h"
#include "core/models/guards/guard_service.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/ids/scenes/scene_type_id.h"

namespace game {

class ChallengesTrackSceneVisitCmd final : public core::WrapperLogicCmd<> {
 public:
  explicit ChallengesTrackSceneVisitCmd(SceneTypeId typeId)
      : WrapperLogicCmd("TrackSceneVisitCmd"), _typeId(typeId) {}

  SceneTypeId TypeId() const noexcept { return _typeId; }

 protected:
  void Start() override;

 private:
  core::Dep<core::IGuardService<IGameplayModel>> _models =
      core::PullRequired<core::IGuardService<IGameplayModel>>();
  const SceneTypeId _typeId;
};

}  // namespace game
