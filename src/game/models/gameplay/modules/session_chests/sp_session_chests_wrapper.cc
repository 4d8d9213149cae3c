/*
 * Checks and applies the giving and claiming of a player's session chest. The Ensure methods read
 * and throw but change nothing; Give and ClaimReward change the record without running those
 * checks, so the matching check has to come first. Reads go through Data, which may be null, and
 * the writers go through EnsureData, which makes the missing part. Both writers queue OnChanged
 * last, when the record already holds its new state.
 */
#include "game/models/gameplay/modules/session_chests/sp_session_chests_wrapper.h"

#include <string>

#include "base/exceptions.h"
#include "core/models/network/logic_exception.h"
#include "game/models/gameplay/modules/bank_storage/sp_bank_storage_wrapper.h"
#include "game/models/gameplay/modules/challenges/sp_challenges_wrapper.h"
#include "game/models/gameplay/modules/session_chests/session_chests_settings.h"
#include "game/models/gameplay/modules/session_chests/static_session_chests_data.h"
#include "game/models/gameplay/modules/session_chests/user_session_chests_data.h"
#include "game/models/gameplay/server_settings_service.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/static_data.h"

namespace game {

// The pointer is borrowed from the record, which owns the part: use it at once and don't keep it
// across a change of the record.
UserSessionChestsData* SpSessionChestsWrapper::Data() const {
  const auto& data = GameData();
  return data ? data->SessionChestsData.get() : nullptr;
}

UserSessionChestsData& SpSessionChestsWrapper::EnsureData() {
  const auto& data = GameData();
  if (!data) throw base::InvalidOperationException("The session chests have no player's data.");
  // Until the first write makes the part, the readers report no chest, no last time and 0 gifts
  // today.
  if (!data->SessionChestsData) data->SessionChestsData = std::make_shared<UserSessionChestsData>();
  return *data->SessionChestsData;
}

const StaticSessionChestsData* SpSessionChestsWrapper::StaticChests() const {
  const auto data = Static ? Static->Data() : nullptr;
  return data && data->SessionChests ? &*data->SessionChests : nullptr;
}

// The static section counts as part of the switch. EnsureCanBeGiven relies on this when it reads
// Period through StaticChests without a null check of its own.
bool SpSessionChestsWrapper::IsEnabled() const {
  const auto settings = Settings ? Settings->Get<SessionChestsSettings>() : nullptr;
  return settings && settings->Enabled && StaticChests();
}

std::shared_ptr<SessionChest> SpSessionChestsWrapper::Current() const {
  const UserSessionChestsData* data = Data();
  return data ? data->Current : nullptr;
}

bool SpSessionChestsWrapper::IsDailyLimitReached() const {
  const StaticSessionChestsData* chests = StaticChests();
  const UserSessionChestsData* data = Data();
  const int32_t given = data ? data->TodayGivenTimes : 0;
  // With a MaxPerDay of 3, 2 gifts leave room for one more and 3 reach the limit; a MaxPerDay of 0
  // is reached before the first gift.
  return !chests || given >= chests->MaxPerDay;
}

std::optional<base::DateTime> SpSessionChestsWrapper::LastGivenTime() const {
  const UserSessionChestsData* data = Data();
  return data ? data->LastGivenTime : std::nullopt;
}

void SpSessionChestsWrapper::EnsureCanBeGiven() const {
  if (!IsEnabled()) {
    throw core::LogicException(0, "Session chest cannot be given: feature is disabled.");
  }
  if (Exists()) throw core::LogicException(0, "Session chest cannot be given: already given.");
  if (IsDailyLimitReached()) {
    throw core::LogicException(0, "Session chest cannot be given: max count exceeded.");
  }
  const std::optional<base::DateTime> last = LastGivenTime();
  const base::TimeSpan period = StaticChests()->Period;
  const base::DateTime now = User().GameData().NormalizationTime();
  // A player with no last gift skips the pause. With a Period of 4 hours and a last gift at 10:00,
  // 13:59 is refused and 14:00 passes, because the comparison is strict.
  if (last && now - *last < period) {
    throw core::LogicException(
        0, "Session chest cannot be given: not enough time elapsed. [ Last: " + last->ToString() +
               ", Now: " + now.ToString() + ", Period: " + period.ToString() + " ]");
  }
}

void SpSessionChestsWrapper::EnsureCanClaimReward(int32_t at) const {
  if (!IsEnabled()) {
    throw core::LogicException(0, "Session chest cannot be claimed: feature is disabled.");
  }
  const std::shared_ptr<SessionChest> chest = Current();
  if (!chest)
    throw core::LogicException(0, "Session chest cannot be claimed: chest is not available.");
  // A missing list counts as empty, so no index passes; with 3 cards, 0 to 2 pass.
  const size_t count = chest->Rewards ? chest->Rewards->size() : 0;
  if (at < 0 || static_cast<size_t>(at) >= count) {
    throw core::LogicException(0, "Session chest cannot be claimed: prize at [ " +
                                      std::to_string(at) + " ] doesn't exist.");
  }
}

void SpSessionChestsWrapper::Give(std::shared_ptr<SessionChest> chest) {
  // Uses the same clock that EnsureCanBeGiven compares with, so the next pause is measured from a
  // matching time.
  Give(std::move(chest), User().GameData().NormalizationTime());
}

// Replaces whatever chest is held: refusing a second one is the work of EnsureCanBeGiven. The
// count and the time change together with the chest, since the next check reads all three.
void SpSessionChestsWrapper::Give(std::shared_ptr<SessionChest> chest, base::DateTime now) {
  UserSessionChestsData& data = EnsureData();
  data.Current = std::move(chest);
  ++data.TodayGivenTimes;
  data.LastGivenTime = now;
  OnChanged.Enqueue();
}

void SpSessionChestsWrapper::ClaimReward(const std::shared_ptr<Prize>& prize) {
  SpBankStorageWrapper* bank = User().BankStorage();
  // Tested before any change, so this throw leaves the chest in place. Below, a null prize is
  // given as an empty one, which still goes through the bank with a report.
  if (!bank) throw base::InvalidOperationException("The player's model has no bank storage.");
  (void)bank->Give(prize ? prize : std::make_shared<Prize>(), /*report=*/true);
  // Challenges are optional: without them the claim goes on and is simply not counted.
  if (SpChallengesWrapper* challenges = User().Challenges()) {
    (void)challenges->Track([](Tracking& tracking) { return tracking.OpenedSessionChest(); });
  }
  // The chest is cleared only after the bank and the challenges have returned, so it stays current
  // if either throws.
  EnsureData().Current = nullptr;
  OnChanged.Enqueue();
}

}  // namespace game
