#pragma once

// One challenge of the player: its type, whether its reward was taken, and exactly one kind record
// holding its goal. Held by reference: a merge keeps the held object.

#include <cstdint>
#include <memory>

#include "game/models/gameplay/modules/challenges/challenge_goals.h"
#include "game/models/gameplay/modules/challenges/daily_challenge_goals.h"
#include "game/models/gameplay/modules/challenges/daily_goal_kind_reads.h"
#include "json/record.h"

namespace game {

class IStaticDataService;
class SpUserWrapper;
struct ChallengeType;

struct BuildChallenge final {
  std::shared_ptr<BuildChallengeGoal> Goal;
  int32_t CalcHash() const;
  JSON_RECORD_DECL(BuildChallenge, JF(Goal, "g"));
};

struct CraftChallenge final {
  std::shared_ptr<CraftChallengeGoal> Goal;
  int32_t CalcHash() const;
  JSON_RECORD_DECL(CraftChallenge, JF(Goal, "g"));
};

struct KillChallenge final {
  std::shared_ptr<KillChallengeGoal> Goal;
  int32_t CalcHash() const;
  JSON_RECORD_DECL(KillChallenge, JF(Goal, "g"));
};

struct VisitChallenge final {
  std::shared_ptr<VisitChallengeGoal> Goal;
  int32_t CalcHash() const;
  JSON_RECORD_DECL(VisitChallenge, JF(Goal, "g"));
};

struct DailyChallenge final : DailyGoalKindReads<DailyChallenge> {
  std::shared_ptr<DailyChallengeGoal> Goal;

  int32_t CalcHash() const;
  JSON_RECORD_DECL(DailyChallenge, JF(Goal, "g"));
};

struct Challenge final {
  int32_t Id = 0;  // given from the challenges' NextId
  int32_t TypeId = 0;
  bool IsRewardTaken = false;
  std::shared_ptr<DailyChallenge> Daily;
  std::shared_ptr<CraftChallenge> Craft;
  std::shared_ptr<BuildChallenge> Build;
  std::shared_ptr<KillChallenge> Kill;
  std::shared_ptr<VisitChallenge> Visit;

  bool IsDaily() const noexcept { return Daily != nullptr; }
  bool IsCraft() const noexcept { return Craft != nullptr; }
  bool IsBuild() const noexcept { return Build != nullptr; }
  bool IsKill() const noexcept { return Kill != nullptr; }
  bool IsVisit() const noexcept { return Visit != nullptr; }

  // The type's static row, failing as StaticChallengesData::One does.
  std::shared_ptr<const ChallengeType> Type(const IStaticDataService& staticData) const;

  // The daily goal decides when Daily is set, else the first of Build, Craft, Kill, Visit set.
  // LogicException 0 "Challenge [ {0} ] is in undefined state. Json: {1}." when no goal decides.
  bool IsCompleted() const;
  // As IsCompleted, none for a challenge in the undefined state.
  std::optional<bool> TryIsCompleted() const;

  // Copies the id, the type and the reward flag, and takes the other's kind records.
  void Update(SpUserWrapper& user, Challenge& other);
  int32_t CalcHash() const;

  JSON_RECORD_DECL(Challenge, JF(Id, "i"), JF(TypeId, "t"), JF(IsRewardTaken, "r"), JF(Daily, "d"),
                   JF(Craft, "c"), JF(Build, "b"), JF(Kill, "k"), JF(Visit, "v"));
};

}  // namespace game
