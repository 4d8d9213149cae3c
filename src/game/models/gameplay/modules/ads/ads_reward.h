#pragma once

// A pending ad reward: a prize that waits, until it expires, for the player to watch a rewarded
// video. The ads model adds its type lookups and the player's list of them.

#include <cstdint>
#include <memory>

#include "base/date_time.h"
#include "core/models/guards/hash.h"
#include "game/models/gameplay/modules/prizes/prize.h"
#include "json/record.h"

namespace game {

struct AdsReward {
  int32_t Id = 0;
  AdsRewardTypeId TypeId{};
  // What it gives, shown by the screens; set by the server, none for a reward the client makes.
  std::shared_ptr<game::Prize> Prize;
  base::DateTime Until;

  // Id, TypeId, Until; the prize is not hashed.
  int32_t CalcHash() const { return core::Hash::Of(Id).With(TypeId).With(Until); }

  JSON_RECORD(AdsReward, JF(Id, "i"), JF(TypeId, "t"), JF(Prize, "p"), JF(Until, "e"));
};

}  // namespace game
