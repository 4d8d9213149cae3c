/*
 * Sets or clears what the player is about to build, locally and under the edit guard. The target
 * id can mean a sector object, a furniture item or a building type, and the two input flags say
 * which. A new target is checked before anything is written, while clearing needs no check.
 */
#include "game/models/gameplay/modules/scenes/commands/set_build_target_cmd.h"

#include <memory>

#include "core/models/network/logic_exception.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_wrapper.h"
#include "game/models/gameplay/modules/scenes/commands/scene_cmd_steps.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper.h"
#include "game/models/gameplay/modules/scenes/static_user_scene_data.h"
#include "game/models/gameplay/static_data.h"
#include "game/models/protocol/error_codes.h"

namespace game {
namespace {

[[noreturn]] void ThrowInvalidBuildTarget(const char* message) {
  throw core::LogicException(static_cast<int32_t>(ErrorCodes::InvalidParameters), message);
}

}  // namespace

SetBuildTargetCmd::SetBuildTargetCmd(std::optional<int32_t> targetId, bool isExistingBuildingId,
                                     bool isInventoryItem)
    : WrapperInputLogicCmd("SetBuildTarget") {
  SetInput(In{targetId, isExistingBuildingId, isInventoryItem});
}

void SetBuildTargetCmd::Start() {
  Notifier().OnStarting();
  {
    auto guard = _models->Edit();
    SpScenesWrapper& scenes = ScenesOf(*guard.Model());
    SpSceneWrapper& scene = BuildSceneOf(scenes);
    const In& input = Input();
    if (!input.TargetId) {
      // Read before the reset below, so that clearing an already empty target raises no event.
      const bool wasSet = scene.BuildTargetId().has_value();
      scene.SetBuildTargetId(std::nullopt);
      scene.SetIsExistingBuildingTarget(false);
      scene.SetIsItemBuildTarget(false);
      if (wasSet) scene.OnBuildTargetChanged().Enqueue(nullptr);
    } else {
      // Throws on an unknown id before the first setter, so the former target and its flags stay
      // whole and OnOk is not reached.
      EnsureTargetExists(scenes, scene);
      scene.SetBuildTargetId(input.TargetId);
      scene.SetIsExistingBuildingTarget(input.IsExistingBuildingId);
      scene.SetIsItemBuildTarget(input.IsItemId);
      scene.OnBuildTargetChanged().Enqueue(SectorOf(scenes).Object(*input.TargetId));
    }
  }
  Notifier().OnOk();
  Notifier().OnFinished();
}

void SetBuildTargetCmd::EnsureTargetExists(const SpScenesWrapper& scenes,
                                           SpSceneWrapper& buildScene) const {
  const In& input = Input();
  const int32_t id = *input.TargetId;
  // The existing-building flag is tested first and wins when both flags are set; with neither set,
  // the id is taken as a building type.
  if (input.IsExistingBuildingId) {
    if (!SectorOf(scenes).Object(id)) ThrowInvalidBuildTarget("Building not found");
  } else if (input.IsItemId) {
    const InventoryWrapper* inventory = buildScene.Inventory();
    const auto furniture = inventory ? inventory->Furniture() : nullptr;
    // A missing inventory or furniture storage is refused with the same error as an item that is
    // not there.
    if (!furniture || !furniture->Items().One(id))
      ThrowInvalidBuildTarget("TargetId item not found");
  } else {
    const auto statics = _staticData->Data();
    const StaticUserSceneData* section =
        statics && statics->UserScene ? &*statics->UserScene : nullptr;
    // Until the static data and its scene section are there, each type id is refused as unknown.
    if (!section || !section->Object(static_cast<SceneObjectTypeId>(id))) {
      ThrowInvalidBuildTarget("TargetId is not building type");
    }
  }
}

}  // namespace game
