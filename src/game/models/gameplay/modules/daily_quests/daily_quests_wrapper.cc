/*
 * Answers questions about a player's daily quests, edits the set and turns game events into quest
 * progress. Reads and edits fetch the part anew through Data(), and completion is judged against
 * the static section at the player's rank. The Track methods meet in TrackIf: each hands it a test
 * for the quests it concerns and a step that advances one of them, and TrackIf does the judging,
 * the notifications, the event and the undo. Add, Remove and recorded tracking answer an undo
 * state; the setters, MoveToNextRank and RefreshTier answer none.
 */
#include "game/models/gameplay/modules/daily_quests/daily_quests_wrapper.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

#include "base/format.h"
#include "core/models/events/event.h"
#include "core/models/network/logic_exception.h"
#include "game/models/gameplay/modules/challenges/challenge_progress.h"
#include "game/models/gameplay/modules/daily_quests/daily_quest.h"
#include "game/models/gameplay/modules/daily_quests/daily_quest_completed_notification.h"
#include "game/models/gameplay/modules/daily_quests/daily_quests_settings.h"
#include "game/models/gameplay/modules/daily_quests/static_daily_quest_data.h"
#include "game/models/gameplay/modules/daily_quests/user_daily_quest_data.h"
#include "game/models/gameplay/modules/hero/sp_user_hero_wrapper.h"
#include "game/models/gameplay/notifications/game_notification_wrapper.h"
#include "game/models/gameplay/server_settings_service.h"
#include "game/models/gameplay/static_data.h"
#include "game/models/gameplay/static_data_service.h"
#include "game/models/gameplay/undo.h"
#include "json/json_main.h"
#include "logging/log_manager.h"

namespace game {
namespace {

using State = UndoStatePtr<IGameplayModel>;

// The logger is looked up on the first call and the reference kept for later ones.
logging::ILog& DailyQuestsLog() {
  static logging::ILog& log = logging::LogManager::GetLogger("DailyQuestsWrapper");
  return log;
}

// The second test is by identity with the shared empty state; another state that happens to do
// nothing still counts as one to keep.
bool IsEmpty(const State& state) { return !state || state == UndoState::EmptyGameplay(); }

using QuestsChangedCore = core::IEventNoExcept<core::GuardRef<IGameplayModelReadonly>>;

// The undo of one tracking call: queues the part's change event again, then writes the advanced
// quests' steps back and undoes the other states saved among them, the latest first. One object
// per call, the first few steps held in place.
class DailyQuestsTrackUndo final : public IUndoState<IGameplayModel> {
 public:
  // The positions in `others` count into `steps`, so both must come from the same tracking call.
  DailyQuestsTrackUndo(std::shared_ptr<const QuestsChangedCore> changed,
                       ChallengeProgress::FieldSteps steps,
                       std::vector<std::pair<size_t, State>> others)
      : _changed(std::move(changed)), _steps(std::move(steps)), _others(std::move(others)) {}

  // Steps and other states are undone in the exact reverse of their recording. With three steps
  // and one state saved at position 2, step 2 is written back, then the state is undone, then
  // steps 1 and 0. When two changes touched the same field, this order leaves the oldest value in
  // place.
  void Undo(IGameplayModel& model) const override {
    core::Pull<core::IEventQueue<IGameplayModelReadonly>>()->Enqueue(_changed);
    size_t end = _steps.Size();
    for (auto other = _others.rbegin(); other != _others.rend(); ++other) {
      WriteBack(other->first, end);
      end = other->first;
      other->second->Undo(model);
    }
    WriteBack(0, end);
  }

 private:
  void WriteBack(size_t from, size_t end) const {
    // Visits end - 1 down to `from`. The comparison uses the value before the decrement, so the
    // unsigned index is never used after wrapping, and an empty range (0, 0) does nothing.
    for (size_t at = end; at-- > from;) _steps[at].WriteBack();
  }

  // Shared ownership of the event's core, not a reference to the wrapper: the core stays alive as
  // long as this undo state does.
  const std::shared_ptr<const QuestsChangedCore> _changed;
  const ChallengeProgress::FieldSteps _steps;
  const std::vector<std::pair<size_t, State>> _others;  // each after the first `first` steps
};

}  // namespace

// The pointer is borrowed from the game data, which owns the part. Use it within one call and
// don't store it, since it dangles once the part is replaced and released.
UserDailyQuestData* DailyQuestsWrapperReadonly::Data() const {
  const auto& data = GameData();
  return data ? data->DailyQuestData.get() : nullptr;
}

// The base's Settings slot has to be named with its class, because this method's own name hides
// it.
std::shared_ptr<const DailyQuestsSettings> DailyQuestsWrapperReadonly::Settings() const {
  // One read of the service slot, not one for the test and one for the call.
  const auto service = UserGameplayWrapper::Settings.Get();
  return service ? service->Get<DailyQuestsSettings>() : nullptr;
}

std::shared_ptr<const StaticDailyQuestData> DailyQuestsWrapperReadonly::StaticSection() const {
  const auto service = Static.Get();
  std::shared_ptr<const StaticData> data = service ? service->Data() : nullptr;
  if (!data || !data->DailyQuests) return nullptr;
  // Points at the section but shares ownership of the whole StaticData, so a caller's section
  // stays valid even if the service moves on to other data meanwhile.
  return {data, &*data->DailyQuests};
}

// For callers that cannot go on without the section. Reads that should just answer false, and
// tracking, use StaticSection() and test for null.
std::shared_ptr<const StaticDailyQuestData> DailyQuestsWrapperReadonly::RequiredStatic() const {
  auto section = StaticSection();
  if (!section) throw core::LogicException("The static data has no daily quests section.");
  return section;
}

DailyQuestRankTypeId DailyQuestsWrapperReadonly::Rank() const {
  const UserDailyQuestData* data = Data();
  return data ? data->Rank : DailyQuestRankTypeId::None;
}

std::optional<DailyQuestTierTypeId> DailyQuestsWrapperReadonly::Tier() const {
  const UserDailyQuestData* data = Data();
  return data ? data->ActiveTierTypeId : std::nullopt;
}

bool DailyQuestsWrapperReadonly::IsTotalCompletionRewardTaken() const {
  const UserDailyQuestData* data = Data();
  return data && data->IsTotalCompletionRewardTaken;
}

std::shared_ptr<DailyQuestReward> DailyQuestsWrapperReadonly::TotalCompletionReward() const {
  const UserDailyQuestData* data = Data();
  return data ? data->TotalCompletionReward : nullptr;
}

int32_t DailyQuestsWrapperReadonly::RerollsCount() const {
  const UserDailyQuestData* data = Data();
  return data ? data->RerollsCount : 0;
}

// The list is a copy but the quests are shared: adding or removing quests doesn't disturb a
// caller's loop, while changes to a quest show through. Entries can be null, so callers test them.
std::vector<std::shared_ptr<DailyQuest>> DailyQuestsWrapperReadonly::Get() const {
  const UserDailyQuestData* data = Data();
  if (!data || !data->ActiveQuests) return {};
  return *data->ActiveQuests;
}

// Compares addresses, not ids: a copy of an active quest with the same Id answers -1.
int32_t DailyQuestsWrapperReadonly::IndexOf(const DailyQuest& quest) const {
  const UserDailyQuestData* data = Data();
  if (!data || !data->ActiveQuests) return -1;
  const auto& quests = *data->ActiveQuests;
  const auto at =
      std::find_if(quests.begin(), quests.end(),
                   [&](const std::shared_ptr<DailyQuest>& q) { return q.get() == &quest; });
  return at == quests.end() ? -1 : static_cast<int32_t>(at - quests.begin());
}

std::shared_ptr<DailyQuest> DailyQuestsWrapperReadonly::GetQuest(int32_t id) const {
  const UserDailyQuestData* data = Data();
  if (!data || !data->ActiveQuests) return nullptr;
  for (const auto& quest : *data->ActiveQuests) {
    if (quest && quest->Id == id) return quest;
  }
  return nullptr;
}

// Counts by the taken reward, not by progress. With one quest in progress, one completed but
// unclaimed and one claimed, the answer is 2.
std::optional<int32_t> DailyQuestsWrapperReadonly::GetUncompletedQuestsCount() const {
  int32_t count = 0;
  for (const auto& quest : Get()) {
    if (quest && !quest->IsRewardTaken) ++count;
  }
  return count;
}

bool DailyQuestsWrapperReadonly::IsCompleted(const DailyQuest& quest) const {
  // The temporary section pointer lives until the end of this statement, which covers the whole
  // judgement.
  return quest.IsCompleted(*RequiredStatic(), Rank());
}

bool DailyQuestsWrapperReadonly::CanGetReward(int32_t questId) const {
  const std::shared_ptr<DailyQuest> quest = GetQuest(questId);
  const auto statics = StaticSection();
  if (!quest || !statics || quest->IsRewardTaken) return false;
  const auto type = statics->FindQuestType(quest->TypeId);
  // The row lies inside the quest type, so `type` has to stay in scope while `row` is used.
  const DailyQuestRankType* row = type ? type->Rank(Rank()) : nullptr;
  if (!row || !row->HasReward()) return false;
  // A quest that cannot be judged gives an empty optional, which is unequal to true and so means
  // no reward instead of an exception.
  return quest->TryIsCompleted(*statics, Rank()) == std::optional<bool>(true);
}

bool DailyQuestsWrapperReadonly::CanGetTotalCompletionReward() const {
  const UserDailyQuestData* data = Data();
  const auto statics = StaticSection();
  // The test for an empty list matters: all_of is true for an empty range, so without it a set
  // with no quests would earn the total reward.
  if (!data || !data->ActiveQuests || data->ActiveQuests->empty() || !statics) return false;
  if (!data->TotalCompletionReward || data->IsTotalCompletionRewardTaken) return false;
  return std::all_of(data->ActiveQuests->begin(), data->ActiveQuests->end(),
                     [&](const std::shared_ptr<DailyQuest>& quest) {
                       // One null or unjudgeable quest blocks the set's reward. Whether the
                       // quests' own rewards were taken plays no part.
                       return quest && quest->TryIsCompleted(*statics, data->Rank) ==
                                           std::optional<bool>(true);
                     });
}

// Each quest is looked up again by id, so of two quests sharing an id the first in the list is
// judged both times.
bool DailyQuestsWrapperReadonly::HasAnyReward() const {
  for (const auto& quest : Get()) {
    if (quest && CanGetReward(quest->Id)) return true;
  }
  return CanGetTotalCompletionReward();
}

void DailyQuestsWrapper::SetIsTotalCompletionRewardTaken(bool value) {
  if (UserDailyQuestData* data = Data()) data->IsTotalCompletionRewardTaken = value;
}

void DailyQuestsWrapper::SetRerollsCount(int32_t value) {
  if (UserDailyQuestData* data = Data()) data->RerollsCount = value;
}

void DailyQuestsWrapper::SetTotalCompletionReward(std::shared_ptr<DailyQuestReward> value) {
  if (UserDailyQuestData* data = Data()) data->TotalCompletionReward = std::move(value);
}

State DailyQuestsWrapper::Add(std::shared_ptr<DailyQuest> quest, int32_t index) {
  UserDailyQuestData* data = Data();
  if (!data || !quest) return UndoState::EmptyGameplay();
  if (!data->ActiveQuests) data->ActiveQuests.emplace();
  auto& quests = *data->ActiveQuests;
  // Any index outside the list appends. In a list of three, -1, 3 and 4 all put the quest last,
  // while 1 makes it the second.
  const auto at = index < 0 || static_cast<size_t>(index) > quests.size() ? quests.end()
                                                                          : quests.begin() + index;
  // Inserted as a copy of the pointer, because the undo below takes the original by move.
  quests.insert(at, quest);
  // The undo holds the part weakly: it doesn't prolong the part's life, and does nothing once the
  // part is gone. It searches for the record instead of trusting the index, which other edits may
  // have shifted.
  State taken =
      UndoState::Gameplay([held = std::weak_ptr<UserDailyQuestData>(GameData()->DailyQuestData),
                           quest = std::move(quest)](IGameplayModel&) {
        const auto data = held.lock();
        if (!data || !data->ActiveQuests) return;
        auto& list = *data->ActiveQuests;
        const auto found = std::find(list.begin(), list.end(), quest);
        if (found != list.end()) list.erase(found);
      });
  return UndoState::With(taken, Undo::Enqueue(OnChanged));
}

State DailyQuestsWrapper::Remove(const std::shared_ptr<DailyQuest>& quest) {
  UserDailyQuestData* data = Data();
  if (!data || !data->ActiveQuests || !quest) return UndoState::EmptyGameplay();
  auto& quests = *data->ActiveQuests;
  const auto found = std::find(quests.begin(), quests.end(), quest);
  if (found == quests.end()) return UndoState::EmptyGameplay();
  // Taken before the erase, which invalidates `found`.
  const auto index = found - quests.begin();
  quests.erase(found);
  // As in Add, the part is held weakly. The quest is held strongly, so the removed record survives
  // for as long as it can still be put back.
  State putBack =
      UndoState::Gameplay([held = std::weak_ptr<UserDailyQuestData>(GameData()->DailyQuestData),
                           quest, index](IGameplayModel&) {
        const auto data = held.lock();
        if (!data) return;
        if (!data->ActiveQuests) data->ActiveQuests.emplace();
        auto& list = *data->ActiveQuests;
        const auto size = static_cast<std::ptrdiff_t>(list.size());
        // The old index is capped at the current size. A quest removed from position 2 goes to the
        // end if only one quest is left by then, since inserting past the end would be undefined.
        list.insert(list.begin() + std::min<std::ptrdiff_t>(index, size), quest);
      });
  return UndoState::With(putBack, Undo::Enqueue(OnChanged));
}

// Only the rank changes; the tier and the quests stay as they are. Once the rank is None, TrackIf
// advances no quest.
void DailyQuestsWrapper::MoveToNextRank() {
  if (UserDailyQuestData* data = Data()) {
    data->Rank = DailyQuestRankTypeIdExtensions::NextOrNone(data->Rank);
  }
}

void DailyQuestsWrapper::RefreshTier() {
  UserDailyQuestData* data = Data();
  // Leaves before the lookups below, so a player without the part never meets their exceptions.
  if (!data) return;
  const auto statics = RequiredStatic();
  const IUserHeroWrapperReadonly* hero = User().Hero();
  if (!hero) throw core::LogicException("The player has no hero to take the level of.");
  const int32_t level = hero->Level();
  for (const DailyQuestTierType& tier : statics->Tiers) {
    // If several tiers fit the level, the earliest in the list wins, so the order of Tiers
    // matters. The part is written only here, after a match, which is why every exception leaves
    // the old tier standing.
    if (tier.IsAppropriateFor(level)) {
      data->ActiveTierTypeId = tier.Id;
      return;
    }
  }
  throw core::LogicException(base::Format("Couldn't find tier for user with level {0}.", level));
}

// Each quest is judged, advanced and judged again. The step alone knows which field moves; this
// method knows only whether the quest was completed before and after.
State DailyQuestsWrapper::TrackIf(bool (*has)(const DailyQuest&), const Step& step, bool record) {
  const auto settings = Settings();
  // This exit comes before the event is queued, unlike the case of having no quests, which still
  // reaches OnChanged.
  if (!settings || !settings->Enabled) return UndoState::EmptyGameplay();
  // The advanced quests' steps (recorded only for an undo) and the other states among them.
  ChallengeProgress::FieldSteps steps;
  std::vector<std::pair<size_t, State>> others;
  UserDailyQuestData* data = Data();
  const auto statics = StaticSection();
  const DailyQuestRankTypeId rank = Rank();
  if (data && data->ActiveQuests && statics && rank != DailyQuestRankTypeId::None) {
    auto& quests = *data->ActiveQuests;
    for (size_t at = 0; at < quests.size(); ++at) {
      // Tracking changes the quests' progress, never the list.
      const std::shared_ptr<DailyQuest>& quest = quests[at];
      if (!quest) continue;
      // Three outcomes: empty means the quest cannot be judged, true means it is already done, and
      // false lets it advance.
      const std::optional<bool> completed = quest->TryIsCompleted(*statics, rank);
      if (!completed) {
        // Ids are remembered for the life of this wrapper, so a quest that stays unjudgeable
        // doesn't log again at every game event.
        if (std::find(_warnedUndefined.begin(), _warnedUndefined.end(), quest->Id) ==
            _warnedUndefined.end()) {
          _warnedUndefined.push_back(quest->Id);
          DailyQuestsLog().Warn(
              base::Format("Daily quest [ {0} ] cannot be judged and is not tracked. Json: {1}.",
                           quest->Id, json::ToJsonStr(*quest)));
        }
        continue;
      }
      // Skipping completed quests freezes their progress and prevents a second notification. The
      // kind is tested after the judgement, so an unjudgeable quest is reported whatever event
      // came in.
      if (*completed || !has(*quest)) continue;
      const State advanced = step(*quest, record ? &steps : nullptr);
      // The quest was not completed before the step, so true here means this very step completed
      // it. A quest needing 10 that goes from 8 to 11 notifies now, and the next call skips it.
      if (quest->TryIsCompleted(*statics, rank) == std::optional<bool>(true)) {
        if (GameNotificationWrapper* notifications = User().Notifications()) {
          notifications->Enqueue(std::make_shared<DailyQuestCompletedNotification>());
        }
      }
      // Saved with the number of steps recorded so far, this quest's included. If two steps
      // precede the state, its position is 2, and the undo reaches it after step 2 and before step
      // 1.
      if (record && !IsEmpty(advanced)) others.emplace_back(steps.Size(), advanced);
    }
  }
  OnChanged.Enqueue();
  // Without recording nothing was collected, so no undo object is allocated.
  if (!record) return nullptr;
  return std::make_shared<const DailyQuestsTrackUndo>(OnChanged.Core(), std::move(steps),
                                                      std::move(others));
}

State DailyQuestsWrapper::TrackCollectedResources(int32_t itemTypeId, int32_t count) {
  // The test has no captures, as it must convert to a plain function pointer. The step
  // dereferences the quest's info unchecked and so relies on this test; the other Track methods
  // are paired the same way.
  return TrackIf([](const DailyQuest& q) { return q.IsCollectResources(); },
                 [=](DailyQuest& q, ChallengeProgress::FieldSteps* steps) {
                   return q.CollectResourcesInfo->TrackCollectedResources(
                       static_cast<InventoryItemTypeId>(itemTypeId), count, steps);
                 });
}

void DailyQuestsWrapper::TrackOnline(double seconds, UndoSink<IGameplayModel>& undo) {
  // A recording sink gets the state of the other overload. Otherwise the step below adds the
  // seconds directly and creates no undo state.
  if (undo.Records()) {
    undo.Save(TrackOnline(seconds));
    return;
  }
  (void)TrackIf([](const DailyQuest& q) { return q.IsBeOnline(); },
                [=](DailyQuest& q, ChallengeProgress::FieldSteps* /*steps*/) -> State {
                  // The new total overwrites the old one, which is kept nowhere: this path cannot
                  // be undone.
                  q.BeOnlineInfo->Seconds =
                      ChallengeProgress::AddAmount(q.BeOnlineInfo->Seconds, seconds);
                  return nullptr;
                },
                /*record=*/false);
}

// The recording form: the info object advances itself and notes its old value through `steps`.
State DailyQuestsWrapper::TrackOnline(double seconds) {
  return TrackIf([](const DailyQuest& q) { return q.IsBeOnline(); },
                 [=](DailyQuest& q, ChallengeProgress::FieldSteps* steps) {
                   return q.BeOnlineInfo->TrackOnline(seconds, steps);
                 });
}

// Furniture arrives as a raw number and is cast to the scene object id, the same id type that
// TrackKill takes directly.
State DailyQuestsWrapper::TrackBuiltFurniture(int32_t typeId, int32_t count) {
  return TrackIf([](const DailyQuest& q) { return q.IsBuildFurniture(); },
                 [=](DailyQuest& q, ChallengeProgress::FieldSteps* steps) {
                   return q.BuildFurnitureInfo->TrackBuiltFurniture(
                       static_cast<SceneObjectTypeId>(typeId), count, steps);
                 });
}

State DailyQuestsWrapper::TrackKill(SceneObjectTypeId typeId, int32_t count) {
  return TrackIf([](const DailyQuest& q) { return q.IsKill(); },
                 [=](DailyQuest& q, ChallengeProgress::FieldSteps* steps) {
                   return q.KillInfo->TrackKill(typeId, count, steps);
                 });
}

// The crafted item's number is cast to the inventory item id without a range check.
State DailyQuestsWrapper::TrackCraft(int32_t itemTypeId, int32_t count) {
  return TrackIf([](const DailyQuest& q) { return q.IsCraft(); },
                 [=](DailyQuest& q, ChallengeProgress::FieldSteps* steps) {
                   return q.CraftInfo->TrackCraft(static_cast<InventoryItemTypeId>(itemTypeId),
                                                  count, steps);
                 });
}

// Carries no type, so every unfinished loot quest receives the same `times`.
State DailyQuestsWrapper::TrackLoot(int32_t times) {
  return TrackIf([](const DailyQuest& q) { return q.IsLoot(); },
                 [=](DailyQuest& q, ChallengeProgress::FieldSteps* steps) {
                   return q.LootInfo->TrackLoot(times, steps);
                 });
}

}  // namespace game
