/*
 * Computes the hashes of the player's session chest state and replaces that state with the
 * server's.
 */
#include "game/models/gameplay/modules/session_chests/user_session_chests_data.h"

#include <utility>

#include "core/models/guards/hash.h"
#include "game/models/gameplay/modules/session_chests/sp_session_chests_wrapper.h"
#include "game/models/gameplay/sp_user_wrapper.h"

namespace game {

int32_t SessionChest::Reward::CalcHash() const { return core::Hash::Of(Prize).With(Chest); }

int32_t SessionChest::CalcHash() const { return core::Hash::Of(Rewards); }

void UserSessionChestsData::Update(SpUserWrapper& user, UserSessionChestsData& other) {
  // The move leaves other.Current null, so `other` no longer describes the chest afterwards.
  Current = std::move(other.Current);
  LastGivenTime = other.LastGivenTime;
  TodayGivenTimes = other.TodayGivenTimes;
  // A user without the wrapper still gets the new state; there is just no event to queue.
  if (SpSessionChestsWrapper* chests = user.SessionChests()) chests->OnChanged.Enqueue();
}

int32_t UserSessionChestsData::CalcHash() const {
  return core::Hash::Of(Current).With(LastGivenTime).With(TodayGivenTimes);
}

}  // namespace game
