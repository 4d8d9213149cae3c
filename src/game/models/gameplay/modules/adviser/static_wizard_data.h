#pragma once

// The adviser section of the static data. Its module adds the rows; until then any members the
// server sends are skipped when read.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "json/record.h"

namespace game {

// Scene types shown as dangerous to a hero below a level.
struct WizardDangerousScene {
  int32_t UntilLevel = 0;
  std::vector<int32_t> Scenes;  // scene type ids

  JSON_RECORD(WizardDangerousScene, JF(UntilLevel, "l"), JF(Scenes, "s"));
};

struct StaticWizardData {
  std::optional<std::vector<std::shared_ptr<WizardDangerousScene>>> DangerousScenes;

  // Whether some row lists the scene type with `level` below its UntilLevel; false without rows.
  bool IsSceneDangerous(int32_t sceneTypeId, int32_t level) const;

  JSON_RECORD(StaticWizardData, JF(DangerousScenes, "d"));
};

}  // namespace game
