#pragma once

// The adviser section of the static data ("w"): the triggers the adviser evaluates, the
// recommendation triggers (carried; no operation reads them) and the dangerous scenes.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "game/models/gameplay/modules/adviser/wizard_trigger.h"
#include "game/models/gameplay/modules/adviser/wizard_trigger_id.h"
#include "json/record.h"

namespace game {

// Scene types shown as dangerous to a hero below a level.
struct WizardDangerousScene {
  int32_t UntilLevel = 0;
  std::vector<int32_t> Scenes;  // scene type ids

  JSON_RECORD(WizardDangerousScene, JF(UntilLevel, "l"), JF(Scenes, "s"));
};

struct StaticWizardData {
  std::optional<std::vector<std::shared_ptr<WizardTrigger>>> Triggers;
  std::optional<std::vector<std::shared_ptr<WizardTrigger>>> RecommendationTriggers;
  std::optional<std::vector<std::shared_ptr<WizardDangerousScene>>> DangerousScenes;

  // The first trigger with the id, or null.
  std::shared_ptr<const WizardTrigger> GetTrigger(WizardTriggerId id) const;

  // Whether some row lists the scene type with `level` below its UntilLevel; false without rows.
  bool IsSceneDangerous(int32_t sceneTypeId, int32_t level) const;

  JSON_RECORD_DECL(StaticWizardData, JF(Triggers, "t"), JF(RecommendationTriggers, "r"),
                   JF(DangerousScenes, "d"));
};

}  // namespace game
