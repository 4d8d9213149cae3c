/*
 * Looks up triggers and dangerous scenes by linear scan, treating a missing list or a null row as
 * no match.
 */
#include "game/models/gameplay/modules/adviser/static_wizard_data.h"

#include <algorithm>

#include "json/record_define.h"

namespace game {

std::shared_ptr<const WizardTrigger> StaticWizardData::GetTrigger(WizardTriggerId id) const {
  if (!Triggers) return nullptr;
  for (const auto& trigger : *Triggers) {
    if (trigger && trigger->Id == id) return trigger;
  }
  return nullptr;
}

bool StaticWizardData::IsSceneDangerous(int32_t sceneTypeId, int32_t level) const {
  if (!DangerousScenes) return false;
  // The level bound is exclusive: a row with UntilLevel 10 marks its scenes for level 9 but not
  // for level 10.
  return std::any_of(DangerousScenes->begin(), DangerousScenes->end(), [&](const auto& row) {
    return row && level < row->UntilLevel &&
           std::find(row->Scenes.begin(), row->Scenes.end(), sceneTypeId) != row->Scenes.end();
  });
}

}  // namespace game

JSON_RECORD_DEFINE(game::StaticWizardData);
