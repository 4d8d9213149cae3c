/*
 * Finds the chest the player is working towards and moves on once it is opened. The position is a
 * revision plus a mode flag in the player's data, while the chests themselves come from static
 * data; Current joins the two on each call, and the other reads build on it. EnsureCanOpen only
 * checks and throws, whereas Open changes the position and the points without checking the points
 * again, so the check belongs before it.
 */
#include "game/models/gameplay/modules/challenges/sp_challenge_chest_wrapper.h"

#include "base/format.h"
#include "core/models/network/logic_exception.h"
#include "game/models/gameplay/modules/challenges/sp_challenges_wrapper.h"
#include "game/models/gameplay/modules/challenges/static_challenges_data.h"
#include "game/models/gameplay/modules/challenges/user_challenges_data.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/static_data.h"

namespace game {

UserChallengesData* ISpChallengeChestWrapperReadonly::Challenges() const {
  return _gameData ? _gameData->ChallengesData.get() : nullptr;
}

UserChallengeChestsData* ISpChallengeChestWrapperReadonly::Chests() const {
  const UserChallengesData* data = Challenges();
  return data ? data->Chests.get() : nullptr;
}

// Hands out the whole static data, not just its challenges section, so that the caller's pointer
// keeps alive the pool reference PoolOf takes from it.
std::shared_ptr<const StaticData> ISpChallengeChestWrapperReadonly::Section() const {
  std::shared_ptr<const StaticData> data = Static ? Static->Data() : nullptr;
  return data && data->Challenges ? data : nullptr;
}

const ChallengeRewardsPool& ISpChallengeChestWrapperReadonly::PoolOf(
    const StaticData& data, const UserChallengeChestsData& chests) {
  return chests.IsInitialMode ? data.Challenges->InitialRewardsPool : data.Challenges->RewardsPool;
}

std::shared_ptr<const ChallengeChest> ISpChallengeChestWrapperReadonly::Current() const {
  const UserChallengeChestsData* chests = Chests();
  const auto data = Section();
  return chests && data ? PoolOf(*data, *chests).ChestOfRevision(chests->Revision) : nullptr;
}

int32_t ISpChallengeChestWrapperReadonly::Points() const {
  const auto chest = Current();
  return chest ? chest->RequiredPoints : 0;
}

std::optional<RewardChestTypeId> ISpChallengeChestWrapperReadonly::RewardChestTypeId() const {
  const auto chest = Current();
  return chest ? chest->RewardChestTypeId : std::nullopt;
}

base::Dictionary<int32_t, int32_t> ISpChallengeChestWrapperReadonly::RewardChestsByTier() const {
  const auto chest = Current();
  return chest ? chest->RewardChestsByTier : base::Dictionary<int32_t, int32_t>{};
}

void ISpChallengeChestWrapperReadonly::EnsureCanOpen() const {
  const auto chest = Current();
  if (!chest) throw core::LogicException(0, "Couldn't open chest: there is no chest for user.");
  // Challenges() needs no null check here: Current() answers a chest only when the player's
  // challenges part exists.
  const int32_t points = Challenges()->Points;
  if (points >= chest->RequiredPoints) return;
  throw core::LogicException(
      0, base::Format("Couldn't open [ {0} ] chest: ", ToString(chest->Id)) +
             base::Format("user has only [ {0} ] points but [ {1} ] are required.", points,
                          chest->RequiredPoints));
}

void SpChallengeChestWrapper::IncrementRevision() {
  UserChallengeChestsData* held = Chests();
  const auto data = Section();
  if (!held || !data) return;
  UserChallengeChestsData& chests = *held;
  // Looks one ahead before moving. With chests at revisions 0 to 2, revision 1 moves to 2, but at
  // 2 the lookup of 3 finds nothing and the position wraps below.
  if (PoolOf(*data, chests).ChestOfRevision(chests.Revision + 1)) {
    ++chests.Revision;
    return;
  }
  // Serves both pools: the initial pool gives way to the regular one, and the regular one starts
  // again at 0. Nothing here sets the flag back to true, so the initial pool is not entered again.
  chests.Revision = 0;
  chests.IsInitialMode = false;
}

void SpChallengeChestWrapper::Open() {
  // Taken before the move, because afterwards Current() answers the next chest and the wrong price
  // would be spent.
  const auto chest = Current();
  if (!chest) return;
  IncrementRevision();
  SpChallengesWrapper* challenges = Model().User().Challenges();
  if (!challenges) return;
  (void)challenges->ChangePoints(-chest->RequiredPoints);
  challenges->OnChanged.Enqueue();
}

}  // namespace game
