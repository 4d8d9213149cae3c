/*
 * Fills the block for one development kind by joining two sources: the sector's current level from
 * the gameplay model and the level table from the static data. Set derives the next level from
 * both, collects that level's requirements as rows, then updates the list and the two indicators.
 * For a requirement that names several object types, a helper picks the one to show.
 */
#include "game/view_models/modules/settings_form/sector_level_tab_view_model.h"

#include <cstdint>
#include <optional>
#include <vector>

#include "base/format.h"
#include "core/view_models/collection_setters.h"
#include "game/models/gameplay/modules/scenes/scene_object_type.h"
#include "game/models/gameplay/modules/scenes/sp_scene_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper_readonly.h"
#include "game/models/gameplay/modules/scenes/static_user_scene_data.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/static_data.h"
#include "logging/log_manager.h"

namespace game {
namespace {

logging::ILog& SectorLevelLog() {
  static logging::ILog& log = logging::LogManager::GetLogger("SectorLevelTabViewModel");
  return log;
}

// The row's known type with the fewest lower levels (the first on a tie); none when the row
// names no known type.
std::optional<SceneObjectTypeId> LowestLevelType(const StaticUserSceneData& scenes,
                                                 const SceneDevelopmentRequirements& row) {
  std::optional<SceneObjectTypeId> lowest;
  int64_t lowestDepth = 0;
  for (const SceneObjectTypeId id : row.Objects) {
    // Unknown ids are passed over, so one bad id does not cost the row its known types.
    if (!scenes.Object(id)) continue;
    int64_t depth = 0;
    for ([[maybe_unused]] const auto& lower : scenes.PreviousLevels(id)) ++depth;
    // The first known type is taken whatever its depth; after that the strict comparison keeps the
    // earlier one on a tie. With depths 2, 0, 0 the second type wins.
    if (!lowest || depth < lowestDepth) {
      lowest = id;
      lowestDepth = depth;
    }
  }
  return lowest;
}

}  // namespace

void SectorLevelTabViewModel::Set(core::GuardRef<IGameplayModelReadonly> guard,
                                  SceneDevelopmentTypeId kind) {
  const IGameplayModelReadonly& model = *guard.Model();
  const ISpScenesWrapperReadonly* scenes = model.HasUser() ? model.User().Scenes() : nullptr;
  const ISpSceneWrapperReadonly* sector = scenes ? scenes->Sector() : nullptr;
  const int32_t current = sector ? sector->DevelopmentLevel(kind) : 0;

  const auto statics = _static->Data();
  // This pointer, and the entries found through it below, point into the static data held by
  // statics, so they must not outlive this call.
  const StaticUserSceneData* sceneData =
      statics && statics->UserScene ? &*statics->UserScene : nullptr;
  const auto* entries = sceneData ? sceneData->Development(kind) : nullptr;
  const SceneDevelopmentInfo* top = nullptr;
  if (entries) {
    // The whole table is scanned for its highest level, so the entries need not be sorted and null
    // ones do no harm.
    for (const auto& entry : *entries) {
      if (entry && (!top || entry->Level > top->Level)) top = entry.get();
    }
  }
  // With a top level of 5, a sector at 3 gets next 4. At 5 there is no next level and next stays
  // 5, so the lookup below finds the requirements of level 5 itself.
  const bool hasNext = top && current < top->Level;
  const int32_t next = hasNext ? current + 1 : current;
  HasNextLevel.Set(hasNext);

  std::vector<RequiredItemData> rows;
  if (entries && top) {
    const SceneDevelopmentInfo* shown = nullptr;
    for (const auto& entry : *entries) {
      // The first entry with this level wins. If the table has a gap at that level, shown stays
      // null and the list gets no rows.
      if (entry && entry->Level == next) {
        shown = entry.get();
        break;
      }
    }
    bool skipped = false;
    if (shown) {
      for (const auto& requirement : shown->Requirements) {
        const auto type = LowestLevelType(*sceneData, requirement);
        if (!type) {
          // Only noted here and logged after the loop, so several bad requirements still give a
          // single warning.
          skipped = true;
          continue;
        }
        rows.push_back({static_cast<int32_t>(*type), requirement.Count});
      }
    }
    if (skipped) {
      SectorLevelLog().Warn(base::Format(
          "Level {0} of development {1} has requirements without a known object type: left out",
          next, static_cast<int32_t>(kind)));
    }
  }
  core::CollectionSetterExtensions::Set(RequiredBuildings, guard, rows);

  CurrentLevel->Set(static_cast<int32_t>(kind), current);
  NextLevel->Set(static_cast<int32_t>(kind), next);
}

}  // namespace game
