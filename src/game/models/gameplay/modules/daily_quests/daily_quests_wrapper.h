#pragma once

// The player's daily quests: the reads of the current set, the edits the daily quest commands
// apply, and the tracking that turns game events into quest progress. The part is read through the
// player's data at every call (a merge may replace it); without it every read answers its default
// and every edit does nothing.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "game/models/gameplay/gameplay_model_event.h"
#include "game/models/gameplay/ids/inventory/inventory_item_type_id.h"
#include "game/models/gameplay/ids/scenes/scene_object_type_id.h"
#include "game/models/gameplay/modules/daily_quests/daily_quest_ids.h"
#include "game/models/gameplay/undo_sink.h"
#include "game/models/gameplay/undo_state.h"
#include "game/models/gameplay/user_gameplay_wrapper.h"

namespace game::ChallengeProgress {
class FieldSteps;
}  // namespace game::ChallengeProgress

namespace game {

struct DailyQuest;
struct DailyQuestReward;
struct DailyQuestsSettings;
struct StaticDailyQuestData;
struct UserDailyQuestData;

class DailyQuestsWrapperReadonly : public UserGameplayWrapper {
 public:
  // The quests, the rank or the set's reward changed, or tracking ran. Handlers subscribe through
  // the read-only face, hence mutable.
  mutable core::Event<IGameplayModelReadonly> OnChanged{"DailyQuestsWrapper.OnChanged"};

  // The part; null when the player's data has none.
  UserDailyQuestData* Data() const;
  bool HasData() const { return Data() != nullptr; }
  // The server's section; null before the server sent one.
  std::shared_ptr<const DailyQuestsSettings> Settings() const;
  // The static section; null when the static data has none.
  std::shared_ptr<const StaticDailyQuestData> StaticSection() const;

  // None without the part.
  DailyQuestRankTypeId Rank() const;
  std::optional<DailyQuestTierTypeId> Tier() const;
  bool IsTotalCompletionRewardTaken() const;
  std::shared_ptr<DailyQuestReward> TotalCompletionReward() const;
  int32_t RerollsCount() const;
  // The active quests in order; empty without the part.
  std::vector<std::shared_ptr<DailyQuest>> Get() const;
  // The position of that very record; -1 without the part or when it is not there.
  int32_t IndexOf(const DailyQuest& quest) const;
  // The first active quest with the id, or null.
  std::shared_ptr<DailyQuest> GetQuest(int32_t id) const;
  // The active quests whose reward is not taken, completed ones included; always has a value.
  std::optional<int32_t> GetUncompletedQuestsCount() const;
  // The quest exists, its type's row at the player's rank has a reward, it is completed at that
  // rank and its reward is not taken. A type without a row at the rank has none.
  bool CanGetReward(int32_t questId) const;
  // At least one active quest, the set's reward present and not taken, and every quest completed
  // at the player's rank.
  bool CanGetTotalCompletionReward() const;
  // Some quest passes CanGetReward, or CanGetTotalCompletionReward holds.
  bool HasAnyReward() const;
  // The quest completed at the player's rank; false where its type has no row there, and the
  // lookups' LogicExceptions for an unknown type or requirement.
  bool IsCompleted(const DailyQuest& quest) const;

  DailyQuestsWrapperReadonly(IGameplayModel& model, int64_t userId,
                             std::shared_ptr<UserGameData> gameData)
      : UserGameplayWrapper(model, userId, std::move(gameData)) {}

 protected:
  // The section, or LogicException when the static data has none.
  std::shared_ptr<const StaticDailyQuestData> RequiredStatic() const;
};

class DailyQuestsWrapper : public DailyQuestsWrapperReadonly {
 public:
  DailyQuestsWrapper(IGameplayModel& model, int64_t userId, std::shared_ptr<UserGameData> gameData)
      : DailyQuestsWrapperReadonly(model, userId, std::move(gameData)) {}

  // Stored into the part when it is present; no undo, no event.
  void SetIsTotalCompletionRewardTaken(bool value);
  void SetRerollsCount(int32_t value);
  void SetTotalCompletionReward(std::shared_ptr<DailyQuestReward> value);

  // Appends the quest (-1) or inserts it at the index, and queues OnChanged; the undo takes that
  // record out again and queues OnChanged. Without the part, nothing and the empty state.
  [[nodiscard]] UndoStatePtr<IGameplayModel> Add(std::shared_ptr<DailyQuest> quest, int32_t index);
  // Takes the quest out of its place and queues OnChanged; the undo puts the same record back
  // there and queues OnChanged. Without the part, or for a quest not in the list, nothing and the
  // empty state.
  [[nodiscard]] UndoStatePtr<IGameplayModel> Remove(const std::shared_ptr<DailyQuest>& quest);
  // The rank moves on (Gold to None). No undo, no event.
  void MoveToNextRank();
  // The first static tier, in list order, that fits the hero's level becomes the active tier;
  // LogicException "Couldn't find tier for user with level {0}." when none does, changing nothing.
  // Nothing without the part. No undo, no event.
  void RefreshTier();

  // Tracking: each advances the matching progress of the quests not yet completed at the player's
  // rank, queues a DailyQuestCompletedNotification for each quest it completes and OnChanged once
  // (even when no quest changed, and again on undo), and answers the joined undo state. Nothing at
  // all while the settings switch the daily quests off; no quest changes without the part, without
  // quests or at rank None. A quest whose completion cannot be judged (an unknown type, a missing
  // requirement) is skipped with one warning.
  [[nodiscard]] UndoStatePtr<IGameplayModel> TrackCollectedResources(int32_t itemTypeId,
                                                                     int32_t count);
  // Advances the online-time quests by the seconds, saving the undo state of what it changed
  // into `undo`: through an empty sink (the normalization's steps) it builds none.
  virtual void TrackOnline(double seconds, UndoSink<IGameplayModel>& undo);
  [[nodiscard]] UndoStatePtr<IGameplayModel> TrackOnline(double seconds);
  [[nodiscard]] UndoStatePtr<IGameplayModel> TrackBuiltFurniture(int32_t typeId, int32_t count);
  [[nodiscard]] UndoStatePtr<IGameplayModel> TrackKill(SceneObjectTypeId typeId, int32_t count);
  [[nodiscard]] UndoStatePtr<IGameplayModel> TrackCraft(int32_t itemTypeId, int32_t count);
  [[nodiscard]] UndoStatePtr<IGameplayModel> TrackLoot(int32_t times);

 private:
  // A quest's step, recording into the steps when given (null: nothing recorded).
  using Step =
      std::function<UndoStatePtr<IGameplayModel>(DailyQuest&, ChallengeProgress::FieldSteps*)>;

  // The steps of `step` on the quests that pass `has`; with `record` false nothing is recorded
  // and none is answered.
  UndoStatePtr<IGameplayModel> TrackIf(bool (*has)(const DailyQuest&), const Step& step,
                                       bool record = true);

  std::vector<int32_t> _warnedUndefined;  // ids of the quests tracking skipped
};

}  // namespace game
