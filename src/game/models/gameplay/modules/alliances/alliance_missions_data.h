#pragma once

// The alliance missions' records: the alliance's missions with each member's points (the
// "i" part of AllianceGameData) and the player's own progress in them with the rewards the player
// missed (the "m" part of UserAllianceData). Merged in place; the missions keep their objects.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/date_time.h"
#include "base/dictionary.h"
#include "json/record.h"

namespace game {

class SpAllianceWrapper;
class SpUserWrapper;
struct AllianceMissionType;
struct Prize;
struct StaticAllianceMissionsData;

// The server's counters of missions per category, and its initial-mode flag.
struct AllianceMissionsRevision final {
  base::Dictionary<int32_t, int32_t> NumberByCategory;
  bool InInitialMode = false;

  // Takes both fields.
  void Update(SpAllianceWrapper& alliance, AllianceMissionsRevision& other);
  int32_t CalcHash() const;

  JSON_RECORD_DECL(AllianceMissionsRevision, JF(NumberByCategory, "r"), JF(InInitialMode, "m"));
};

struct AllianceMission final {
  int32_t TypeId = 0;
  int32_t Id = 0;  // within the alliance
  bool Finished = false;
  base::Dictionary<int64_t, int32_t> PointsByMember;  // by user id
  base::DateTime WillBeFinishedAt;                    // UTC

  // The mission's static type; none when the data lacks it.
  std::shared_ptr<const AllianceMissionType> Type(const StaticAllianceMissionsData* data) const;

  // Takes every field (the incoming points map itself).
  void Update(SpAllianceWrapper& alliance, AllianceMission& other);
  // The id first, then the type.
  int32_t CalcHash() const;

  JSON_RECORD_DECL(AllianceMission, JF(TypeId, "t"), JF(Id, "i"), JF(Finished, "e"),
                   JF(PointsByMember, "p"), JF(WillBeFinishedAt, "f"));
};

struct AllianceMissionsData final {
  int32_t NextId = 0;  // the server's next mission id
  std::shared_ptr<AllianceMissionsRevision> Revision;
  std::optional<std::vector<std::shared_ptr<AllianceMission>>> All;  // running and finished
  std::optional<std::vector<int32_t>> LastTypeIds;
  std::optional<base::DateTime> NextWillBeAvailableAt;  // UTC

  // Takes NextId, LastTypeIds and NextWillBeAvailableAt, merges Revision in place and the
  // missions by Id (held ones merged, missing ones removed, new ones appended).
  void Update(SpAllianceWrapper& alliance, AllianceMissionsData& other);
  int32_t CalcHash() const;

  JSON_RECORD_DECL(AllianceMissionsData, JF(NextId, "n"), JF(Revision, "r"), JF(All, "i"),
                   JF(LastTypeIds, "l"), JF(NextWillBeAvailableAt, "a"));
};

// The player's own progress in one of the alliance's missions.
struct UserAllianceMission final {
  int32_t TypeId = 0;
  int32_t Id = 0;  // the alliance mission's
  int32_t Points = 0;
  int32_t TotalPoints = 0;  // the alliance's, as the player's state knows them
  bool RewardClaimed = false;
  bool Finished = false;
  bool OutroShown = false;

  std::shared_ptr<const AllianceMissionType> Type(const StaticAllianceMissionsData* data) const;
  // The claim rule: not finished, claimed, the player's points below the type's threshold, the
  // alliance's below the lowest reward step, in this order, each with its message in `error`
  // (empty when the reward can be claimed). A type the data lacks refuses with the type lookup's
  // message; a type without reward steps sets no alliance threshold.
  bool CanClaimReward(const StaticAllianceMissionsData* data, std::string& error) const;
  bool CanClaimReward(const StaticAllianceMissionsData* data) const;

  // Takes every field.
  void Update(SpUserWrapper& user, UserAllianceMission& other);
  int32_t CalcHash() const;

  JSON_RECORD_DECL(UserAllianceMission, JF(TypeId, "t"), JF(Id, "i"), JF(Points, "p"),
                   JF(TotalPoints, "n"), JF(RewardClaimed, "c"), JF(Finished, "f"),
                   JF(OutroShown, "o"));
};

struct UserAllianceMissionsData final {
  std::optional<std::vector<std::shared_ptr<UserAllianceMission>>> All;
  std::optional<std::vector<std::shared_ptr<Prize>>> MissedRewards;  // owed, not yet taken

  // Both lists empty.
  static std::shared_ptr<UserAllianceMissionsData> New();

  // Merges the missions by Id and takes MissedRewards as it comes.
  void Update(SpUserWrapper& user, UserAllianceMissionsData& other);
  int32_t CalcHash() const;

  JSON_RECORD_DECL(UserAllianceMissionsData, JF(All, "i"), JF(MissedRewards, "u"));
};

}  // namespace game
