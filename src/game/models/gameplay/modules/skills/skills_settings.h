#pragma once

// The server's skills switches (section "x" of the game settings). An absent record counts as
// skills disabled.

#include <string_view>

#include "json/record.h"

namespace game {

struct SkillsSettings {
  static constexpr bool kSetting = true;
  static constexpr std::string_view kSettingName = "SkillsSettings";

  // Repairs may be made at all.
  bool Enabled = false;
  // The toolbox's wear divides by the bonus adjusted by the repair effect, not the bare bonus.
  bool ToolboxDurabilityFixEnabled = false;

  JSON_RECORD_DECL(SkillsSettings, JF(Enabled, "e"), JF(ToolboxDurabilityFixEnabled, "f"));
};

}  // namespace game
