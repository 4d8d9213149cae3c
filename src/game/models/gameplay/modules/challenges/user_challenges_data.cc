/*
 * Merges a newer copy of the player's challenges data into the held one and hashes the result.
 * Update and CalcHash cover the same fields, so a field added to one belongs in the other as well.
 */
#include "game/models/gameplay/modules/challenges/user_challenges_data.h"

#include <utility>

#include "core/models/guards/hash.h"
#include "game/models/common/updatable.h"
#include "game/models/gameplay/modules/challenges/sp_challenges_wrapper.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "json/record_define.h"

JSON_RECORD_DEFINE(game::UserChallengeChestsData);
JSON_RECORD_DEFINE(game::UserChallengesData);

namespace game {

void UserChallengeChestsData::Update(SpUserWrapper& /*user*/, UserChallengeChestsData& other) {
  Revision = other.Revision;
  IsInitialMode = other.IsInitialMode;
}

int32_t UserChallengeChestsData::CalcHash() const {
  return core::Hash::Of(Revision).With(IsInitialMode);
}

void UserChallengesData::Update(SpUserWrapper& user, UserChallengesData& other) {
  NextId = other.NextId;
  Points = other.Points;
  ReceivedChallengeTypeIds = other.ReceivedChallengeTypeIds;
  ReceivedChallengesCountByCategory = other.ReceivedChallengesCountByCategory;
  Rerolls = other.Rerolls;
  // The parts and the challenge list are moved out of other, so the caller must not rely on them
  // after the call; the fields above are copied.
  UpdatableExtensions::Update(user, OldDaily, std::move(other.OldDaily));
  UpdatableExtensions::Update(user, Chests, std::move(other.Chests));
  UpdatableExtensions::UpdateAll<SpUserWrapper, Challenge>(
      user, All, std::move(other.All),
      [](const Challenge& a, const Challenge& b) { return a.Id == b.Id; });
  // Queued last, once every field has its new value. A user without a challenges wrapper still
  // gets the data.
  if (auto* challenges = user.Challenges()) challenges->OnChanged.Enqueue();
}

int32_t UserChallengesData::CalcHash() const {
  // The order of the fields is part of the hash and differs from their order in the struct.
  return core::Hash::Of(NextId)
      .With(Points)
      .With(ReceivedChallengeTypeIds)
      .With(ReceivedChallengesCountByCategory)
      .With(Rerolls)
      .With(OldDaily)
      .With(Chests)
      .With(All);
}

}  // namespace game
