#pragma once

// The player's data part of the effects on the hero (UserEffectData, a part of UserGameData): the
// next effect id and the effects in the order they were added. Its module adds the timed events;
// until then the part adds nothing to the model hash.

#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "game/models/gameplay/modules/effects/shared_user_effect_data.h"
#include "json/record.h"

namespace game {

class SpUserWrapper;

struct UserEffectData final : SharedUserEffectData {
  // Takes the server's next id and its whole list.
  void Update(SpUserWrapper& /*user*/, UserEffectData& other) {
    NextId = other.NextId;
    All = std::move(other.All);
  }
  int32_t CalcHash() const { return 0; }

  JSON_RECORD_BASE_DECL(UserEffectData, SharedUserEffectData);
};

}  // namespace game
