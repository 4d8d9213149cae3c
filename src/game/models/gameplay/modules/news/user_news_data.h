#pragma once

// The player's data part of the news read (UserNewsData, key "nd" of UserGameData): the last news
// id the player has seen and the ids still unread. A full update replaces the record whole.

#include <cstdint>
#include <vector>

#include "core/models/guards/hash.h"
#include "json/record.h"

namespace game {

struct UserNewsData final {
  int32_t LastKnownId = 0;
  std::vector<int32_t> UnreadIds;

  int32_t CalcHash() const { return core::Hash::Of(LastKnownId).With(UnreadIds); }

  JSON_RECORD_DECL(UserNewsData, JF(LastKnownId, "l"), JF(UnreadIds, "u"));
};

}  // namespace game
