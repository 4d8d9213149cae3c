#include "game/models/gameplay/modules/adviser/static_wizard_data.h"

#include <algorithm>

namespace game {

bool StaticWizardData::IsSceneDangerous(int32_t sceneTypeId, int32_t level) const {
  if (!DangerousScenes) return false;
  return std::any_of(DangerousScenes->begin(), DangerousScenes->end(), [&](const auto& row) {
    return row && level < row->UntilLevel &&
           std::find(row->Scenes.begin(), row->Scenes.end(), sceneTypeId) != row->Scenes.end();
  });
}

}  // namespace game
