#pragma once

// The effects on the hero as the rules shared with the server read them; the player's data holds
// the derived UserEffectData.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "game/models/gameplay/modules/effects/effect.h"
#include "json/record.h"

namespace game {

struct SharedUserEffectData {
  int32_t NextId = 0;                                       // the id the next added effect gets
  std::optional<std::vector<std::shared_ptr<Effect>>> All;  // in the order they were added

  JSON_RECORD(SharedUserEffectData, JF(NextId, "n"), JF(All, "e"));
};

}  // namespace game
