#pragma once

// The player's data part of the player's account (UserAccountData, a part of UserGameData): the
// balance of the two currencies.

#include <cstdint>
#include <memory>

#include "core/models/guards/hash.h"
#include "game/models/gameplay/modules/account/resources.h"
#include "json/record.h"

namespace game {

class SpUserWrapper;

struct UserAccountData final {
  // The player's balance; absent reads as an empty amount. Replaced, not edited, by a merge: the
  // account wrapper reads it through the record at every use.
  std::shared_ptr<game::Resources> Resources;

  // Takes `other`'s balance object (a reply without one keeps the held balance), then queues the
  // account's OnChanged.
  void Update(SpUserWrapper& user, UserAccountData& other);
  // The balance alone.
  int32_t CalcHash() const { return core::Hash::Of(Resources); }

  JSON_RECORD_DECL(UserAccountData, JF(Resources, "r"));
};

}  // namespace game
