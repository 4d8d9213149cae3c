/*
 * Counts progress on the daily challenge goals and tells whether a goal is met. The counting
 * methods name their counter to ChallengeProgress::Add through a member pointer and return the
 * undo state it produces, so a caller can take a step back. DailyChallengeGoal gathers the kinds
 * of goal and answers for the first one that is set. The hashes of the counted goals take in the
 * target as well as the progress.
 */
#include "game/models/gameplay/modules/challenges/daily_challenge_goals.h"

#include "core/models/guards/hash.h"
#include "game/models/gameplay/modules/challenges/challenge_progress.h"
#include "json/record_define.h"

JSON_RECORD_DEFINE(game::DailyChallengeCollectGoal::Resource);
JSON_RECORD_DEFINE(game::DailyChallengeCollectGoal);
JSON_RECORD_DEFINE(game::DailyChallengeLootGoal::Chest);
JSON_RECORD_DEFINE(game::DailyChallengeLootGoal);
JSON_RECORD_DEFINE(game::DailyChallengeCompleteGoal);
JSON_RECORD_DEFINE(game::DailyChallengeLearnBlueprintGoal);
JSON_RECORD_DEFINE(game::DailyChallengeOpenSessionChestGoal);
JSON_RECORD_DEFINE(game::DailyChallengeGainXpGoal);
JSON_RECORD_DEFINE(game::DailyChallengeBeOnlineGoal);
JSON_RECORD_DEFINE(game::DailyChallengeGoal);

namespace game {

// The caller must keep the returned state if this step may have to be undone; nothing here stores
// it.
UndoStatePtr<IGameplayModel> DailyChallengeCollectGoal::Resource::Complete(int32_t count) {
  return ChallengeProgress::Add(*this, &Resource::CompletedCount, count);
}

// With the target hashed next to the count, a changed requirement shows up as well as a counted
// step.
int32_t DailyChallengeCollectGoal::Resource::CalcHash() const {
  return core::Hash::Of(TypeId).With(RequiredCount).With(CompletedCount);
}

// Worked out from the entries on each call, so no separate flag has to be kept in step with
// Complete.
bool DailyChallengeCollectGoal::IsCompleted() const {
  return ChallengeProgress::AllCounted(Resources);
}

int32_t DailyChallengeCollectGoal::CalcHash() const { return core::Hash::Of(Resources); }

UndoStatePtr<IGameplayModel> DailyChallengeLootGoal::Chest::Complete(int32_t count) {
  return ChallengeProgress::Add(*this, &Chest::CompletedCount, count);
}

int32_t DailyChallengeLootGoal::Chest::CalcHash() const {
  return core::Hash::Of(TypeId).With(RequiredCount).With(CompletedCount);
}

bool DailyChallengeLootGoal::IsCompleted() const { return ChallengeProgress::AllCounted(Chests); }

int32_t DailyChallengeLootGoal::CalcHash() const { return core::Hash::Of(Chests); }

// Counts one per call: three completions take three calls and give three undo states, where
// Collect and Loot take a count in a single call.
UndoStatePtr<IGameplayModel> DailyChallengeCompleteGoal::Complete() {
  return ChallengeProgress::Add(*this, &DailyChallengeCompleteGoal::CompletedCount, 1);
}

int32_t DailyChallengeCompleteGoal::CalcHash() const {
  return core::Hash::Of(RequiredCount).With(CompletedCount);
}

UndoStatePtr<IGameplayModel> DailyChallengeLearnBlueprintGoal::Learn() {
  return ChallengeProgress::Add(*this, &DailyChallengeLearnBlueprintGoal::CompletedCount, 1);
}

int32_t DailyChallengeLearnBlueprintGoal::CalcHash() const {
  return core::Hash::Of(RequiredCount).With(CompletedCount);
}

UndoStatePtr<IGameplayModel> DailyChallengeOpenSessionChestGoal::Open() {
  return ChallengeProgress::Add(*this, &DailyChallengeOpenSessionChestGoal::CompletedCount, 1);
}

int32_t DailyChallengeOpenSessionChestGoal::CalcHash() const {
  return core::Hash::Of(RequiredCount).With(CompletedCount);
}

// Takes the whole gain at once, so 250 points are one call and one undo state.
UndoStatePtr<IGameplayModel> DailyChallengeGainXpGoal::Gain(int32_t amount) {
  return ChallengeProgress::Add(*this, &DailyChallengeGainXpGoal::CompletedAmount, amount);
}

int32_t DailyChallengeGainXpGoal::CalcHash() const {
  return core::Hash::Of(RequiredAmount).With(CompletedAmount);
}

UndoStatePtr<IGameplayModel> DailyChallengeBeOnlineGoal::Gain(double amount) {
  return ChallengeProgress::Add(*this, &DailyChallengeBeOnlineGoal::CompletedAmount, amount);
}

int32_t DailyChallengeBeOnlineGoal::CalcHash() const {
  return core::Hash::Of(RequiredAmount).With(CompletedAmount);
}

// The first member set decides, in the order tested here: with both Collect and Visit set, only
// Collect is asked. The result has three states, so a caller must test for a value before reading
// it as true or false.
std::optional<bool> DailyChallengeGoal::IsCompleted() const {
  if (Collect) return Collect->IsCompleted();
  if (Kill) return Kill->IsCompleted();
  if (Loot) return Loot->IsCompleted();
  if (Complete) return Complete->IsCompleted();
  if (LearnBlueprint) return LearnBlueprint->IsCompleted();
  if (GainXp) return GainXp->IsCompleted();
  if (BeOnline) return BeOnline->IsCompleted();
  if (OpenSessionChest) return OpenSessionChest->IsCompleted();
  if (Visit) return Visit->IsCompleted();
  // No known kind is set, which is not the same as an unfinished goal. A new kind needs its own
  // test above, or a goal of that kind ends here without a verdict.
  return std::nullopt;
}

// Unlike IsCompleted, this does not stop at the first member set: all nine go in, so a change in a
// later one still counts. A new kind of goal has to be added to this chain too, or its progress
// would leave the hash as it was.
int32_t DailyChallengeGoal::CalcHash() const {
  return core::Hash::Of(Collect)
      .With(Kill)
      .With(Loot)
      .With(Complete)
      .With(LearnBlueprint)
      .With(GainXp)
      .With(BeOnline)
      .With(OpenSessionChest)
      .With(Visit);
}

}  // namespace game
