/*
 * Looks up a challenge's static type, decides whether it is completed, merges another copy into
 * the held object and computes its hash. Completion runs from the kind record down to its goal:
 * TryIsCompleted picks the record and asks the goal, and IsCompleted turns an undecided answer
 * into an exception.
 */
#include "game/models/gameplay/modules/challenges/challenge.h"

#include "core/models/guards/hash.h"
#include "core/models/network/logic_exception.h"
#include "game/models/gameplay/modules/challenges/static_challenges_data.h"
#include "game/models/gameplay/static_data.h"
#include "game/models/gameplay/static_data_service.h"
#include "json/json_main.h"
#include "json/record_define.h"

JSON_RECORD_DEFINE(game::BuildChallenge);
JSON_RECORD_DEFINE(game::CraftChallenge);
JSON_RECORD_DEFINE(game::KillChallenge);
JSON_RECORD_DEFINE(game::VisitChallenge);
JSON_RECORD_DEFINE(game::DailyChallenge);
JSON_RECORD_DEFINE(game::Challenge);

namespace game {
namespace {

// Keeps a missing goal (none) apart from an unfinished one (false), so that IsCompleted can throw
// for the first alone.
template <class TKind>
std::optional<bool> GoalIsCompleted(const TKind& kind) {
  if (!kind.Goal) return std::nullopt;
  return kind.Goal->IsCompleted();
}

}  // namespace

int32_t BuildChallenge::CalcHash() const { return core::Hash::Of(Goal); }
int32_t CraftChallenge::CalcHash() const { return core::Hash::Of(Goal); }
int32_t KillChallenge::CalcHash() const { return core::Hash::Of(Goal); }
int32_t VisitChallenge::CalcHash() const { return core::Hash::Of(Goal); }
int32_t DailyChallenge::CalcHash() const { return core::Hash::Of(Goal); }

std::shared_ptr<const ChallengeType> Challenge::Type(const IStaticDataService& staticData) const {
  // The local pointer keeps the static data alive while the row is looked up.
  const std::shared_ptr<const StaticData> data = staticData.Data();
  if (!data || !data->Challenges) {
    throw core::LogicException(0, "The static data has no challenges section.");
  }
  return data->Challenges->One(TypeId);
}

std::optional<bool> Challenge::TryIsCompleted() const {
  // A set Daily ends the search even when its goal is missing or undecided; the other kinds are
  // then not tried.
  if (Daily) return Daily->Goal ? Daily->Goal->IsCompleted() : std::nullopt;
  if (Build) return GoalIsCompleted(*Build);
  if (Craft) return GoalIsCompleted(*Craft);
  if (Kill) return GoalIsCompleted(*Kill);
  if (Visit) return GoalIsCompleted(*Visit);
  return std::nullopt;
}

bool Challenge::IsCompleted() const {
  const std::optional<bool> completed = TryIsCompleted();
  if (!completed) {
    throw core::LogicException(
        0, base::Format("Challenge [ {0} ] is in undefined state. Json: {1}.", Id,
                        json::ToJsonStr(*this)));
  }
  return *completed;
}

void Challenge::Update(SpUserWrapper& /*user*/, Challenge& other) {
  Id = other.Id;
  TypeId = other.TypeId;
  IsRewardTaken = other.IsRewardTaken;
  // The pointers are shared, not cloned: afterwards both challenges see the same goal progress.
  // Undo states made on the replaced goals hold their entries weakly and do nothing once those are
  // gone.
  Daily = other.Daily;
  Craft = other.Craft;
  Build = other.Build;
  Kill = other.Kill;
  Visit = other.Visit;
}

int32_t Challenge::CalcHash() const {
  // Covers the same fields that Update takes over; a new field has to be added in both places.
  return core::Hash::Of(Id)
      .With(TypeId)
      .With(IsRewardTaken)
      .With(Daily)
      .With(Craft)
      .With(Build)
      .With(Kill)
      .With(Visit);
}

}  // namespace game
