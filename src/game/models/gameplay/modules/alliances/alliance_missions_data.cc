/*
 * Merges, hashes and checks the mission records of an alliance and of a single player. The Update
 * methods move content out of the incoming record, which must not be read afterwards. Mission
 * lists are matched by mission id, so a held mission object stays the same across a refresh while
 * its fields change. Static mission types are looked up by type id at the time of use, and
 * CanClaimReward builds on that lookup to decide whether a player may take a reward.
 */
#include "game/models/gameplay/modules/alliances/alliance_missions_data.h"

#include <exception>
#include <utility>

#include "base/format.h"
#include "core/models/guards/hash.h"
#include "core/models/network/logic_exception.h"
#include "game/models/common/updatable.h"
#include "game/models/gameplay/modules/alliances/sp_alliance_wrapper.h"
#include "game/models/gameplay/modules/alliances/static_alliance_missions_data.h"
#include "game/models/gameplay/modules/prizes/prize.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "json/record_define.h"

JSON_RECORD_DEFINE(game::AllianceMissionsRevision);
JSON_RECORD_DEFINE(game::AllianceMission);
JSON_RECORD_DEFINE(game::AllianceMissionsData);
JSON_RECORD_DEFINE(game::UserAllianceMission);
JSON_RECORD_DEFINE(game::UserAllianceMissionsData);

namespace game {

namespace {

// Shared by both mission records. Null without static data, so callers must check the result
// before reading a threshold from it.
std::shared_ptr<const AllianceMissionType> TypeIn(const StaticAllianceMissionsData* data,
                                                  int32_t typeId) {
  return data ? data->OneWith(typeId) : nullptr;
}

}  // namespace

void AllianceMissionsRevision::Update(SpAllianceWrapper& /*alliance*/,
                                      AllianceMissionsRevision& other) {
  // Takes the numbers whole instead of merging them: a category missing from the incoming record
  // is gone afterwards.
  NumberByCategory = std::move(other.NumberByCategory);
  InInitialMode = other.InInitialMode;
}

int32_t AllianceMissionsRevision::CalcHash() const {
  return core::Hash::Of(NumberByCategory).With(InInitialMode);
}

std::shared_ptr<const AllianceMissionType> AllianceMission::Type(
    const StaticAllianceMissionsData* data) const {
  return TypeIn(data, TypeId);
}

// Queues no event itself, unlike the updates of the alliance's appearance and membership.
void AllianceMission::Update(SpAllianceWrapper& /*alliance*/, AllianceMission& other) {
  TypeId = other.TypeId;
  Id = other.Id;
  Finished = other.Finished;
  PointsByMember = std::move(other.PointsByMember);
  WillBeFinishedAt = other.WillBeFinishedAt;
}

// Covers the same five fields that Update takes. A field added to the record belongs in both, or
// it would change without the hash showing it.
int32_t AllianceMission::CalcHash() const {
  return core::Hash::Of(Id).With(TypeId).With(Finished).With(PointsByMember).With(WillBeFinishedAt);
}

void AllianceMissionsData::Update(SpAllianceWrapper& alliance, AllianceMissionsData& other) {
  NextId = other.NextId;
  UpdatableExtensions::Update(alliance, Revision, std::move(other.Revision));
  // Matching goes by Id and not by TypeId, so two missions of one type stay separate. Held
  // missions without an incoming match are removed, while an absent incoming list leaves the held
  // one as it is.
  UpdatableExtensions::UpdateAll<SpAllianceWrapper, AllianceMission>(
      alliance, All, std::move(other.All),
      [](const AllianceMission& a, const AllianceMission& b) { return a.Id == b.Id; });
  // Unlike the mission list, these two are plainly replaced, so nothing of the previous values
  // survives a refresh.
  LastTypeIds = std::move(other.LastTypeIds);
  NextWillBeAvailableAt = other.NextWillBeAvailableAt;
}

int32_t AllianceMissionsData::CalcHash() const {
  return core::Hash::Of(NextId)
      .With(Revision)
      .With(All)
      .With(LastTypeIds)
      .With(NextWillBeAvailableAt);
}

std::shared_ptr<const AllianceMissionType> UserAllianceMission::Type(
    const StaticAllianceMissionsData* data) const {
  return TypeIn(data, TypeId);
}

// The checks run from the mission's own state to the static data, and the first that fails sets
// the message. A mission that is unfinished or already claimed is therefore refused with its own
// reason even when `data` is null.
bool UserAllianceMission::CanClaimReward(const StaticAllianceMissionsData* data,
                                         std::string& error) const {
  // The result is read from whether `error` is empty, so text left by an earlier call has to go
  // first.
  error.clear();
  const std::string opening = base::Format("Couldn't claim reward for [ {0} ] mission: ", Id);
  if (!Finished) {
    error = opening + "mission is not finished.";
  } else if (RewardClaimed) {
    error = opening + "reward is already taken.";
  } else {
    const std::shared_ptr<const AllianceMissionType> type = Type(data);
    if (!type) {
      // Names the type id, not the mission id, since it is the static entry that was not found.
      // This branch also catches null static data, and the ones below rely on `type` being
      // present.
      error = base::Format("Couldn't find alliance mission type with [ {0} ] id.", TypeId);
    } else if (Points < type->MinRewardThreshold) {
      // The player's own points come first, and reaching the threshold is enough: with a minimum
      // of 10, 9 points are refused and 10 pass.
      error = opening + base::Format("user has only [ {0} ], but at least [ {1} ] are required.",
                                     Points, type->MinRewardThreshold);
    } else if (const std::optional<int32_t> lowest = type->LowestRewardPoints();
               lowest && TotalPoints < *lowest) {
      error =
          opening + base::Format("alliance has only [ {0} ], but at least [ {1} ] are required.",
                                 TotalPoints, *lowest);
    }
  }
  return error.empty();
}

// Runs the full check and discards the message, so both overloads give the same answer.
bool UserAllianceMission::CanClaimReward(const StaticAllianceMissionsData* data) const {
  std::string error;
  return CanClaimReward(data, error);
}

// Every field is overwritten, RewardClaimed and OutroShown included, so a flag set only on the
// held record is lost if the incoming one lacks it.
void UserAllianceMission::Update(SpUserWrapper& /*user*/, UserAllianceMission& other) {
  TypeId = other.TypeId;
  Id = other.Id;
  Points = other.Points;
  TotalPoints = other.TotalPoints;
  RewardClaimed = other.RewardClaimed;
  Finished = other.Finished;
  OutroShown = other.OutroShown;
}

int32_t UserAllianceMission::CalcHash() const {
  return core::Hash::Of(TypeId)
      .With(Id)
      .With(Points)
      .With(TotalPoints)
      .With(RewardClaimed)
      .With(Finished)
      .With(OutroShown);
}

// Both lists start present and empty, so a new record reads as having no missions rather than as
// missing its lists.
std::shared_ptr<UserAllianceMissionsData> UserAllianceMissionsData::New() {
  auto data = std::make_shared<UserAllianceMissionsData>();
  data->All.emplace();
  data->MissedRewards.emplace();
  return data;
}

void UserAllianceMissionsData::Update(SpUserWrapper& user, UserAllianceMissionsData& other) {
  // Held missions are kept and updated in place by Id, whereas the missed rewards below are taken
  // whole from the incoming record.
  UpdatableExtensions::UpdateAll<SpUserWrapper, UserAllianceMission>(
      user, All, std::move(other.All),
      [](const UserAllianceMission& a, const UserAllianceMission& b) { return a.Id == b.Id; });
  MissedRewards = std::move(other.MissedRewards);
}

int32_t UserAllianceMissionsData::CalcHash() const {
  return core::Hash::Of(All).With(MissedRewards);
}

}  // namespace game
