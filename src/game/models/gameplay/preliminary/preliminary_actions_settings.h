#pragma once

// The queue of unsent preliminary actions as the local settings store keeps it between runs.
// Sign-in sends the actions again only for the same client version.

#include <cstdint>
#include <string_view>
#include <vector>

#include "game/models/gameplay/preliminary/preliminary_action_dto.h"
#include "json/record.h"

namespace game {

struct PreliminaryActionsSettings final {
  static constexpr std::string_view kSettingName = "PreliminaryActionsSettings";

  // The build's integer client version that saved the actions.
  int32_t ClientVersion = 0;
  // Oldest first; possibly empty.
  std::vector<PreliminaryActionDto> NotSentActions;

  JSON_RECORD_DECL(PreliminaryActionsSettings, JF(ClientVersion, "v"), JF(NotSentActions, "a"));
};

}  // namespace game
