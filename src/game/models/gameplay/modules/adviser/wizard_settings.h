#pragma once

// The server's adviser section of the game settings ("w"). It is read from the settings; nothing
// in the model acts on its values.

#include <cstdint>
#include <string_view>

#include "json/record.h"

namespace game {

struct WizardSettings {
  static constexpr bool kSetting = true;
  static constexpr std::string_view kSettingName = "WizardSettings";

  bool Enabled = false;
  int32_t HintGuideUntilLevel = 0;
  bool MovementHintEnabled = false;
  int32_t MovementHintDelaySeconds = 0;
  bool AttackHintEnabled = false;
  bool PickupHintEnabled = false;
  bool MineHintEnabled = false;

  JSON_RECORD_DECL(WizardSettings, JF(Enabled, "e"), JF(HintGuideUntilLevel, "l"),
                   JF(MovementHintEnabled, "mv"), JF(MovementHintDelaySeconds, "mvd"),
                   JF(AttackHintEnabled, "ah"), JF(PickupHintEnabled, "ph"),
                   JF(MineHintEnabled, "mh"));
};

}  // namespace game
