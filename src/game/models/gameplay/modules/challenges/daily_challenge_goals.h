/*
 * Keeps the progress side of a daily challenge as plain records: how much is required, how much is
 * done, and whether that is enough. A DailyChallengeGoal points to one concrete goal and its kind
 * reads tell which; progress is then made on the concrete goal, whose step methods hand back an
 * undo state the caller has to keep or discard on purpose. The list goals keep their progress in
 * shared entries, the counter goals in two numbers of their own. Each record also declares the
 * JSON keys it is stored under and a hash of its state.
 */
#pragma once

// The goals of the daily challenges: the collect and loot lists, the five counter goals, and the
// goal holder of which exactly one kind is set. The steps behave as the other goals' steps
// (challenge_goals.h).

#include <cstdint>
#include <memory>
#include <vector>

#include "game/models/gameplay/modules/challenges/challenge_goals.h"

namespace game {

struct DailyChallengeCollectGoal final {
  // A step can obtain an owning pointer to its own entry through enable_shared_from_this. That
  // works only while a shared_ptr already owns the entry, so create entries with std::make_shared
  // and not as plain values.
  struct Resource final : std::enable_shared_from_this<Resource> {
    InventoryItemTypeId TypeId{};
    int32_t RequiredCount = 0;
    int32_t CompletedCount = 0;

    [[nodiscard]] UndoStatePtr<IGameplayModel> Complete(int32_t count);
    int32_t CalcHash() const;

    // The quoted letters are the JSON names. A member can be renamed freely, but changing a letter
    // changes the stored format.
    JSON_RECORD_DECL(Resource, JF(TypeId, "t"), JF(RequiredCount, "r"), JF(CompletedCount, "c"));
  };

  std::vector<std::shared_ptr<Resource>> Resources;

  bool IsCompleted() const;
  int32_t CalcHash() const;

  JSON_RECORD_DECL(DailyChallengeCollectGoal, JF(Resources, "i"));
};

struct DailyChallengeLootGoal final {
  struct Chest final : std::enable_shared_from_this<Chest> {
    SceneObjectTypeId TypeId{};  // a lootable scene object type
    int32_t RequiredCount = 0;
    int32_t CompletedCount = 0;

    [[nodiscard]] UndoStatePtr<IGameplayModel> Complete(int32_t count);
    int32_t CalcHash() const;

    JSON_RECORD_DECL(Chest, JF(TypeId, "t"), JF(RequiredCount, "r"), JF(CompletedCount, "c"));
  };

  std::vector<std::shared_ptr<Chest>> Chests;

  bool IsCompleted() const;
  int32_t CalcHash() const;

  // The key "c" is the chest list here and the completed count inside a Chest; they do not clash
  // because they belong to different JSON objects.
  JSON_RECORD_DECL(DailyChallengeLootGoal, JF(Chests, "c"));
};

// The counter goals. Each hashes its required and completed counts, in that order.
struct DailyChallengeCompleteGoal final : std::enable_shared_from_this<DailyChallengeCompleteGoal> {
  int32_t RequiredCount = 0;
  int32_t CompletedCount = 0;

  // Overshooting still counts as completed: 5 of 3 is true, 2 of 3 is false. A goal left at its
  // default of 0 required is completed from the start.
  bool IsCompleted() const noexcept { return CompletedCount >= RequiredCount; }
  // One more daily challenge completed.
  [[nodiscard]] UndoStatePtr<IGameplayModel> Complete();
  int32_t CalcHash() const;

  JSON_RECORD_DECL(DailyChallengeCompleteGoal, JF(RequiredCount, "r"), JF(CompletedCount, "c"));
};

struct DailyChallengeLearnBlueprintGoal final
    : std::enable_shared_from_this<DailyChallengeLearnBlueprintGoal> {
  int32_t RequiredCount = 0;
  int32_t CompletedCount = 0;

  bool IsCompleted() const noexcept { return CompletedCount >= RequiredCount; }
  [[nodiscard]] UndoStatePtr<IGameplayModel> Learn();
  int32_t CalcHash() const;

  JSON_RECORD_DECL(DailyChallengeLearnBlueprintGoal, JF(RequiredCount, "r"),
                   JF(CompletedCount, "c"));
};

struct DailyChallengeOpenSessionChestGoal final
    : std::enable_shared_from_this<DailyChallengeOpenSessionChestGoal> {
  int32_t RequiredCount = 0;
  int32_t CompletedCount = 0;

  bool IsCompleted() const noexcept { return CompletedCount >= RequiredCount; }
  [[nodiscard]] UndoStatePtr<IGameplayModel> Open();
  int32_t CalcHash() const;

  JSON_RECORD_DECL(DailyChallengeOpenSessionChestGoal, JF(RequiredCount, "r"),
                   JF(CompletedCount, "c"));
};

struct DailyChallengeGainXpGoal final : std::enable_shared_from_this<DailyChallengeGainXpGoal> {
  int32_t RequiredAmount = 0;  // experience points
  int32_t CompletedAmount = 0;

  bool IsCompleted() const noexcept { return CompletedAmount >= RequiredAmount; }
  [[nodiscard]] UndoStatePtr<IGameplayModel> Gain(int32_t amount);
  int32_t CalcHash() const;

  JSON_RECORD_DECL(DailyChallengeGainXpGoal, JF(RequiredAmount, "r"), JF(CompletedAmount, "c"));
};

struct DailyChallengeBeOnlineGoal final : std::enable_shared_from_this<DailyChallengeBeOnlineGoal> {
  int32_t RequiredAmount = 0;  // whole seconds
  // A double, so that steps shorter than a second add up instead of being rounded away. With 60
  // required, 59.5 is not yet completed and 60.0 is.
  double CompletedAmount = 0;  // seconds online

  bool IsCompleted() const noexcept { return CompletedAmount >= RequiredAmount; }
  [[nodiscard]] UndoStatePtr<IGameplayModel> Gain(double amount);
  int32_t CalcHash() const;

  JSON_RECORD_DECL(DailyChallengeBeOnlineGoal, JF(RequiredAmount, "r"), JF(CompletedAmount, "c"));
};

// Exactly one kind is set; it tells the daily goal's kind.
struct DailyChallengeGoal final {
  std::shared_ptr<DailyChallengeCollectGoal> Collect;
  // Kill and Visit use the goal types of the ordinary challenges, so a change to those types
  // changes the daily goals too.
  std::shared_ptr<KillChallengeGoal> Kill;
  std::shared_ptr<DailyChallengeLootGoal> Loot;
  std::shared_ptr<DailyChallengeCompleteGoal> Complete;
  std::shared_ptr<DailyChallengeLearnBlueprintGoal> LearnBlueprint;
  std::shared_ptr<DailyChallengeGainXpGoal> GainXp;
  std::shared_ptr<DailyChallengeBeOnlineGoal> BeOnline;
  std::shared_ptr<DailyChallengeOpenSessionChestGoal> OpenSessionChest;
  std::shared_ptr<VisitChallengeGoal> Visit;

  // Each read looks at its own pointer alone; keeping exactly one pointer set is up to the code
  // that fills the record.
  bool IsCollect() const noexcept { return Collect != nullptr; }
  bool IsKill() const noexcept { return Kill != nullptr; }
  bool IsLoot() const noexcept { return Loot != nullptr; }
  bool IsComplete() const noexcept { return Complete != nullptr; }
  bool IsLearnBlueprint() const noexcept { return LearnBlueprint != nullptr; }
  bool IsGainXp() const noexcept { return GainXp != nullptr; }
  bool IsBeOnline() const noexcept { return BeOnline != nullptr; }
  bool IsOpenSessionChest() const noexcept { return OpenSessionChest != nullptr; }
  bool IsVisit() const noexcept { return Visit != nullptr; }

  // The first set kind in the order Collect, Kill, Loot, Complete, LearnBlueprint, GainXp,
  // BeOnline, OpenSessionChest, Visit decides; none when no kind is set.
  std::optional<bool> IsCompleted() const;
  int32_t CalcHash() const;

  // Keys must differ within one record: "c" belongs to Collect, so Complete is stored under "d".
  JSON_RECORD_DECL(DailyChallengeGoal, JF(Collect, "c"), JF(Kill, "k"), JF(Loot, "l"),
                   JF(Complete, "d"), JF(LearnBlueprint, "b"), JF(GainXp, "x"), JF(BeOnline, "o"),
                   JF(OpenSessionChest, "s"), JF(Visit, "v"));
};

}  // namespace game
