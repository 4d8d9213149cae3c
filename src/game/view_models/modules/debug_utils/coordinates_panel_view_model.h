#pragma once

// The developers' coordinates panel: the developer types a world-map cell and asks to go there.
// Inside a scene the hero first leaves build mode, then the scene (the AI and the hero's
// controller held while the command runs), and the map moves once the scene switch screen has
// closed; on the map it moves at once. The typed cell is clamped to the map's bounds.
//
// One sequence at a time: while one runs, a further press does nothing.
//
// Threads: main thread only; the model is read under read guards when the command runs.

#include <cstdint>

#include "core/app/services.h"
#include "core/models/guards/guard_service.h"
#include "core/view_models/simple_view_model.h"
#include "core/view_models/typed_properties.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/view_models/common/ai_service.h"

namespace game {

class CoordinatesPanelViewModel final : public core::SimpleViewModel {
 public:
  static constexpr int32_t MIN_VALUE = -499999;
  static constexpr int32_t MAX_VALUE = 499999;

  core::IntProperty XPos;
  core::IntProperty YPos;

  VIEW_MODEL(CoordinatesPanelViewModel, core::SimpleViewModel, VM_FIELD(XPos), VM_FIELD(YPos),
             VM_COMMAND(TransitionOnCoordinates))

  void TransitionOnCoordinates();

  // A sequence started by TransitionOnCoordinates has not ended.
  bool IsTransitionInProcess() const noexcept { return _inProcess; }

 private:
  void LeaveScene(bool isBuildMode);
  void MoveOutScene();
  void ShowMapAtCoordinates();

  bool _inProcess = false;
  core::Dep<core::IGuardService<IGameplayModelReadonly>> _guardService =
      core::PullRequired<core::IGuardService<IGameplayModelReadonly>>();
  // Optional: registered with the views.
  core::Dep<IAiService> _aiService = core::Pull<IAiService>();
  core::Dep<IPlayerActivityService> _playerService = core::Pull<IPlayerActivityService>();
};

}  // namespace game
