/*
 * Moves the map to the entered coordinates, first leaving the current scene if there is one. The
 * steps are chained through command callbacks: build mode is switched off if needed, the hero
 * moves out, the switch screen opens, and once it closes ShowMapAtCoordinates requests the map
 * blocks. _inProcess stays set along the whole chain to keep a second transition out, so each way
 * the chain can end has to clear it.
 */
#include "game/view_models/modules/debug_utils/coordinates_panel_view_model.h"

#include <algorithm>
#include <memory>

#include "game/models/common/vec2_int.h"
#include "game/models/gameplay/modules/map/commands/get_map_blocks_cmd.h"
#include "game/models/gameplay/modules/map/commands/move_out_scene_cmd.h"
#include "game/models/gameplay/modules/map/map_rect_struct.h"
#include "game/models/gameplay/modules/map/sp_map_wrapper.h"
#include "game/models/gameplay/modules/scenes/commands/set_build_mode_cmd.h"
#include "game/models/gameplay/modules/scenes/scene_object_place.h"
#include "game/models/gameplay/modules/scenes/sp_scene_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper_readonly.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/view_models/modules/loading/navigation/switch_scene_popup_navigation.h"

namespace game {

void CoordinatesPanelViewModel::TransitionOnCoordinates() {
  if (_inProcess) return;
  // Three states: empty means no current scene, so the map can be shown at once; false and true
  // tell LeaveScene whether build mode must be switched off first.
  std::optional<bool> sceneBuildMode;
  {
    const auto guard = _guardService->ReadOrUseCurrent();
    const IGameplayModelReadonly& model = *guard.Model();
    const ISpScenesWrapperReadonly* scenes = model.HasUser() ? model.User().Scenes() : nullptr;
    if (const ISpSceneWrapperReadonly* scene = scenes ? scenes->Current() : nullptr) {
      sceneBuildMode = scene->IsBuildMode();
    }
  }
  _inProcess = true;
  if (sceneBuildMode) {
    LeaveScene(*sceneBuildMode);
  } else {
    ShowMapAtCoordinates();
  }
}

void CoordinatesPanelViewModel::LeaveScene(bool isBuildMode) {
  if (!isBuildMode) {
    MoveOutScene();
    return;
  }
  auto weak = WeakFrom(this);
  // Shared by both callbacks: once MoveOutScene has taken over, clearing _inProcess is its duty,
  // and IfFinished must not do it early.
  auto moving = std::make_shared<bool>(false);
  std::make_shared<SetBuildModeCmd>(false)
      ->IfOk([weak, moving] {
        auto self = weak.lock();
        if (!self) return;
        *moving = true;
        self->MoveOutScene();
      })
      .IfFinished([weak, moving] {
        if (*moving) return;
        if (auto self = weak.lock()) self->_inProcess = false;
      })
      .Execute();
}

void CoordinatesPanelViewModel::MoveOutScene() {
  auto weak = WeakFrom(this);
  // The callbacks own these two services directly, so the AI and the player's activity are resumed
  // even if the panel is gone by then. Either pointer may be null.
  std::shared_ptr<IAiService> ai = _aiService.Get();
  std::shared_ptr<IPlayerActivityService> player = _playerService.Get();
  auto succeeded = std::make_shared<bool>(false);
  std::make_shared<MoveOutSceneCmd>(SceneObjectPlace::Create(0, 0, 0))
      ->IfStarting([ai, player] {
        if (ai) ai->SetIsPaused(true);
        if (player) player->StopPlayerActivity();
      })
      .IfOk([weak, succeeded] {
        *succeeded = true;
        auto switchScene = std::make_shared<SwitchScenePopupNavigation>();
        switchScene->IfClose([weak](SwitchScenePopupNavigation&) {
          if (auto self = weak.lock()) self->ShowMapAtCoordinates();
        });
        switchScene->Open();
      })
      .IfFinished([weak, ai, player, succeeded] {
        if (ai) ai->SetIsPaused(false);
        if (player) player->ResumePlayerActivity();
        if (*succeeded) return;  // the map moves once the switch screen closes
        if (auto self = weak.lock()) self->_inProcess = false;
      })
      .Execute();
}

void CoordinatesPanelViewModel::ShowMapAtCoordinates() {
  MapRectStruct rect;
  {
    const auto guard = _guardService->ReadOrUseCurrent();
    // The clamped values are written back to the properties, so the panel shows the coordinates
    // that are really used.
    XPos.Set(std::clamp(XPos.Value(), MIN_VALUE, MAX_VALUE));
    YPos.Set(std::clamp(YPos.Value(), MIN_VALUE, MAX_VALUE));
    const IGameplayModelReadonly& model = *guard.Model();
    const SpMapWrapperReadonly* map = model.HasUser() ? model.User().Map() : nullptr;
    // Only the size is taken from the current rect: with one of 20 by 10 and the input 5, 7, the
    // new rect is built from (5, 7) and is again 20 by 10. Without a map the size is that of a
    // default MapRectStruct.
    const MapRectStruct current = map ? map->CurrentMapRect() : MapRectStruct();
    rect = MapRectStruct(Vec2Int(XPos.Value(), YPos.Value()), current.Width(), current.Height());
  }
  // The transition ends here, before the blocks are requested, so a new one may start without
  // waiting for them.
  _inProcess = false;
  std::make_shared<GetMapBlocksCmd>(rect.GetRect())->Execute();
}

}  // namespace game
