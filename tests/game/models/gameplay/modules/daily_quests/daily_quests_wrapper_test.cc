// The player's daily quests: the reads, the list edits and their undo, the tier refresh, and the
// tracking of game events into quest progress with its events, notices and undo.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/models/network/logic_exception.h"
#include "game/models/gameplay/modules/daily_quests/daily_quest.h"
#include "game/models/gameplay/modules/daily_quests/daily_quest_completed_notification.h"
#include "game/models/gameplay/modules/daily_quests/daily_quests_settings.h"
#include "game/models/gameplay/modules/daily_quests/daily_quests_wrapper.h"
#include "game/models/gameplay/modules/daily_quests/user_daily_quest_data.h"
#include "game/models/gameplay/modules/hero/user_hero_data.h"
#include "game/models/gameplay/notifications/game_notification_wrapper.h"
#include "game/models/gameplay/server_settings_service.h"
#include "json/json_main.h"
#include "support/hero_fixture.h"

namespace game {
namespace {

// Tier I (levels 1-5) and II (6-9). Types: 21 craft pine logs ×2 (Bronze, with a reward), 22 craft
// pine logs ×3 (Bronze, no reward), 23 kill hogs ×1 (Bronze and Silver, with rewards), 24 online
// 600 s (Bronze).
constexpr const char* kDailyQuestsStatic =
    R"({"h":{"li":[{"e":100,"p":{"h":100},"u":100,"t":100,"r":50,"d":2}],"p":3},)"
    R"("dq":{"m":3,"p":{"g":5},"t":[)"
    R"({"i":1,"n":1,"x":5,"r":[{"r":1,"c":7}],"t":[)"
    R"({"i":21,"t":4,"a":[{"i":1,"r":{"r":1,"c":3},"f":{"i":[{"i":3,"c":2}]}}]},)"
    R"({"i":22,"t":4,"a":[{"i":1,"f":{"i":[{"i":3,"c":3}]}}]},)"
    R"({"i":23,"t":5,"a":[{"i":1,"r":{"r":1,"c":3},"k":{"b":[{"i":2,"c":1}]}},)"
    R"({"i":2,"r":{"r":2,"c":3},"k":{"b":[{"i":2,"c":1}]}}]},)"
    R"({"i":24,"t":2,"a":[{"i":1,"o":{"s":600}}]}]},)"
    R"({"i":2,"n":6,"x":9,"t":[]}]}})";

// Quests 1 to 4 carry types 21 to 24 in that order, all with progress at zero. Quests 1 and 2 both
// count item 3, so a single craft moves two quests with different requirements.
constexpr const char* kDailyQuestsPart = R"({"t":1,"a":1,"w":{"r":1,"c":7},"q":[)"
                                         R"({"i":1,"t":21,"f":{"i":[{"i":3,"c":0}]}},)"
                                         R"({"i":2,"t":22,"f":{"i":[{"i":3,"c":0}]}},)"
                                         R"({"i":3,"t":23,"k":{"k":[{"i":2,"c":0}]}},)"
                                         R"({"i":4,"t":24,"o":{"s":0}}]})";

class DailyQuestsWrapperTest : public test::HeroFixture {
 protected:
  // Draining comes last, so events and notices caused by the setup itself don't count and each
  // test starts from zero.
  DailyQuestsWrapperTest() {
    SetStatic(kDailyQuestsStatic);
    SetEnabled(true);
    data->DailyQuestData = json::FromJsonStr<std::shared_ptr<UserDailyQuestData>>(kDailyQuestsPart);
    Drain();
  }
  void SetEnabled(bool enabled) {
    auto record = std::make_shared<DailyQuestsSettings>();
    record->Enabled = enabled;
    settings->Put(record);
  }
  DailyQuestsWrapper& Quests() { return *user->DailyQuests(); }
  // Finds the quest by id, not by its place in the list. The result is dereferenced unchecked, so
  // the id has to be in the active list.
  DailyQuest& Quest(int32_t id) { return *Quests().GetQuest(id); }
  // Meant for quests 1 and 2, the ones whose JSON holds a craft record; it reads the first entry
  // only.
  int32_t Crafted(int32_t id) { return Quest(id).CraftInfo->CraftedItems[0]->Count; }
  // The daily quests' events and completion notices since the last call.
  int Changes() {
    const auto all = modelEvents->Recorded();
    int count = 0;
    // The recorded list keeps growing, so counting resumes at the index where the last call
    // stopped. With 3 events recorded and _seen at 1, only indexes 1 and 2 are looked at. Events
    // from other sources are passed over but still move _seen on.
    for (size_t at = _seen; at < all.size(); ++at) {
      if (all[at].starts_with("DailyQuestsWrapper.OnChanged")) ++count;
    }
    _seen = all.size();
    return count;
  }
  int Completions() {
    int count = 0;
    // Counting empties the queue, and notices of other kinds are dropped along the way. A second
    // call returns 0 unless new notices have arrived, so each expected completion can be checked
    // just once.
    while (auto notice = user->Notifications()->Dequeue()) {
      if (std::dynamic_pointer_cast<const DailyQuestCompletedNotification>(notice)) ++count;
    }
    return count;
  }
  void Drain() {
    (void)Changes();
    (void)Completions();
  }

 private:
  size_t _seen = 0;
};

TEST_F(DailyQuestsWrapperTest, OneCraftAdvancesEveryMatchingQuestAndOneUndoRestoresThem) {
  // Two logs meet type 21's requirement of 2 but not type 22's of 3, so both counts move while
  // only quest 1 gives a notice. One event covers the whole call, however many quests it changed.
  const auto undo = Quests().TrackCraft(static_cast<int32_t>(InventoryItemTypeId::PineLog), 2);
  EXPECT_EQ(Crafted(1), 2);
  EXPECT_EQ(Crafted(2), 2);
  EXPECT_EQ(Changes(), 1);
  EXPECT_EQ(Completions(), 1) << "only the quest of two logs completed";

  // The completed quest stops counting; the other goes on.
  (void)Quests().TrackCraft(static_cast<int32_t>(InventoryItemTypeId::PineLog), 2);
  EXPECT_EQ(Crafted(1), 2);
  EXPECT_EQ(Crafted(2), 4);
  EXPECT_EQ(Completions(), 1);

  // The second craft took quest 2 from 2 to 4 and its undo was discarded. Setting the count back
  // to 2 recreates the state that the first craft left, which is the state its undo expects to
  // reverse.
  Quest(2).CraftInfo->CraftedItems[0]->Count = 2;
  Drain();
  undo->Undo(*model);
  EXPECT_EQ(Crafted(1), 0);
  EXPECT_EQ(Crafted(2), 0);
  EXPECT_EQ(Changes(), 1) << "undo queues the change again";
  EXPECT_EQ(Completions(), 0) << "a queued notice is not withdrawn, nor a new one made";
}

TEST_F(DailyQuestsWrapperTest, UndoLeavesAProgressRecordAnUpdateReplacedAndRestoresTheOthers) {
  const auto undo = Quests().TrackCraft(static_cast<int32_t>(InventoryItemTypeId::PineLog), 1);
  // The copy has the same item and the same count of 1, so only its identity sets it apart from
  // the tracked record. An undo that looked the entry up again by item would take this one back to
  // 0 and lose the server's progress.
  auto replaced = std::make_shared<CraftedItemInfo>(*Quest(1).CraftInfo->CraftedItems[0]);
  Quest(1).CraftInfo->CraftedItems[0] = replaced;  // the server's record, as an update brings it
  undo->Undo(*model);
  EXPECT_EQ(replaced->Count, 1) << "the server's state already";
  EXPECT_EQ(Crafted(2), 0);
}

TEST_F(DailyQuestsWrapperTest, KillCompletesOnceAndAFurtherKillIsSkipped) {
  (void)Quests().TrackKill(SceneObjectTypeId::Hog, 1);
  EXPECT_EQ(Completions(), 1);
  // Type 23 needs one kill at Bronze, so the quest is already complete here. Completed quests are
  // skipped before counting, which keeps the count at 1 and prevents a second notice.
  const auto again = Quests().TrackKill(SceneObjectTypeId::Hog, 1);
  EXPECT_EQ(Quest(3).KillInfo->KilledCreatures[0]->Count, 1);
  EXPECT_EQ(Completions(), 0);
  EXPECT_EQ(Changes(), 2) << "each call queues its change, a quest changed or not";
}

TEST_F(DailyQuestsWrapperTest, SwitchedOffTracksNothingAndRankNoneChangesNoQuestButSaysSo) {
  SetEnabled(false);
  // With the setting off, the call returns before it queues an event and hands back the shared
  // empty undo. Rank None below works differently: no quest has a row at that rank, so none
  // advances, yet the event is still queued.
  EXPECT_EQ(Quests().TrackKill(SceneObjectTypeId::Hog, 1), UndoState::EmptyGameplay());
  EXPECT_EQ(Quest(3).KillInfo->KilledCreatures[0]->Count, 0);
  EXPECT_EQ(Changes(), 0);

  SetEnabled(true);
  data->DailyQuestData->Rank = DailyQuestRankTypeId::None;
  (void)Quests().TrackKill(SceneObjectTypeId::Hog, 1);
  EXPECT_EQ(Quest(3).KillInfo->KilledCreatures[0]->Count, 0);
  EXPECT_EQ(Changes(), 1);
}

TEST_F(DailyQuestsWrapperTest,
       OnlineThroughAnEmptySinkAdvancesWithoutUndoAndTheRecordingSinkUndoes) {
  // An empty sink drops the undo steps, so this progress becomes the baseline that the later undo
  // returns to.
  auto none = UndoSink<IGameplayModel>::Empty();
  Quests().TrackOnline(599.5, none);
  EXPECT_EQ(Quest(4).BeOnlineInfo->Seconds, 599.5);
  EXPECT_EQ(Completions(), 0);
  UndoSink<IGameplayModel> sink;
  Quests().TrackOnline(0.5, sink);
  EXPECT_EQ(Completions(), 1) << "600.0 of 600 seconds";
  // Only the 0.5 second step went into this sink, so undo goes back to 599.5 and not to 0. Both
  // amounts are exact in binary, which is why plain equality works on these doubles.
  sink.Take()->Undo(*model);
  EXPECT_EQ(Quest(4).BeOnlineInfo->Seconds, 599.5);
}

TEST_F(DailyQuestsWrapperTest, MalformedQuestIsSkippedAndTheOthersAreTracked) {
  // Type 21 asks only for item 3, so the entry for 6 makes the quest impossible to judge. It goes
  // in at the front so that tracking meets it first: a failure that ended the loop would leave
  // quest 1 at 0.
  auto broken = json::FromJsonStr<std::shared_ptr<DailyQuest>>(
      R"({"i":9,"t":21,"f":{"i":[{"i":6,"c":0},{"i":3,"c":0}]}})");
  (void)Quests().Add(broken, 0);
  EXPECT_NO_THROW((void)Quests().TrackCraft(static_cast<int32_t>(InventoryItemTypeId::PineLog), 1));
  // The second entry does match the crafted logs, but the quest is judged before it is advanced,
  // so it stays untouched as a whole.
  EXPECT_EQ(broken->CraftInfo->CraftedItems[1]->Count, 0);
  EXPECT_EQ(Crafted(1), 1);
  EXPECT_FALSE(Quests().CanGetReward(9));
}

TEST_F(DailyQuestsWrapperTest, RewardReadsNeedARowWithARewardACompletionAndTheSetsReward) {
  EXPECT_FALSE(Quests().HasAnyReward());
  (void)Quests().TrackCraft(static_cast<int32_t>(InventoryItemTypeId::PineLog), 3);
  EXPECT_TRUE(Quests().CanGetReward(1));
  EXPECT_FALSE(Quests().CanGetReward(2)) << "completed, but its row gives no reward";
  EXPECT_TRUE(Quests().HasAnyReward());
  EXPECT_EQ(Quests().GetUncompletedQuestsCount(), 4) << "completed ones count until taken";
  Quest(1).IsRewardTaken = true;
  EXPECT_FALSE(Quests().CanGetReward(1));
  EXPECT_EQ(Quests().GetUncompletedQuestsCount(), 3);

  EXPECT_FALSE(Quests().CanGetTotalCompletionReward());
  (void)Quests().TrackKill(SceneObjectTypeId::Hog, 1);
  (void)Quests().TrackOnline(600);
  EXPECT_TRUE(Quests().CanGetTotalCompletionReward());
  // Even with all quests completed, a set without a reward record has nothing to hand out, so the
  // answer turns false.
  data->DailyQuestData->TotalCompletionReward = nullptr;
  EXPECT_FALSE(Quests().CanGetTotalCompletionReward());
}

TEST_F(DailyQuestsWrapperTest, AddAndRemoveKeepPlacesAndUndoLeavesTheListAsBefore) {
  const auto ids = [this] {
    std::vector<int32_t> out;
    for (const auto& quest : Quests().Get()) out.push_back(quest->Id);
    return out;
  };
  auto fresh = std::make_shared<DailyQuest>();
  fresh->Id = 7;
  // A place of -1 appends and 0 inserts at the front. The same quest object is added twice, so the
  // first undo has to take it out before the second add, or the list would hold it twice.
  const auto appended = Quests().Add(fresh, -1);
  EXPECT_EQ(ids(), (std::vector<int32_t>{1, 2, 3, 4, 7}));
  appended->Undo(*model);
  const auto first = Quests().Add(fresh, 0);
  EXPECT_EQ(ids(), (std::vector<int32_t>{7, 1, 2, 3, 4}));
  first->Undo(*model);
  const auto removed = Quests().Remove(Quests().GetQuest(2));
  EXPECT_EQ(ids(), (std::vector<int32_t>{1, 3, 4}));
  // The removed quest returns to its old place between 1 and 3 instead of going to the end.
  removed->Undo(*model);
  EXPECT_EQ(ids(), (std::vector<int32_t>{1, 2, 3, 4}));
  // Two adds and one removal, each undone once, make 3 + 3 = 6 events.
  EXPECT_EQ(Changes(), 6) << "each edit and each undo";
}

TEST_F(DailyQuestsWrapperTest, RefreshTierFollowsTheLevelAndFailsAboveEveryTier) {
  // Level 7 falls in tier II, which covers 6 to 9, while 12 lies above every tier in the table.
  data->HeroData->Level = 7;
  Quests().RefreshTier();
  EXPECT_EQ(Quests().Tier(), DailyQuestTierTypeId::II);
  data->HeroData->Level = 12;
  // The exception is caught by its own type here, so a different error with the same text would
  // not pass.
  try {
    Quests().RefreshTier();
    FAIL() << "no tier fits";
  } catch (const core::LogicException& e) {
    EXPECT_STREQ(e.what(), "Couldn't find tier for user with level 12.");
  }
  // A failed refresh leaves the earlier tier in place, so the player isn't left without one.
  EXPECT_EQ(Quests().Tier(), DailyQuestTierTypeId::II);
}

TEST_F(DailyQuestsWrapperTest, WithoutThePartEveryReadHasItsDefaultAndEveryEditDoesNothing) {
  data->DailyQuestData = nullptr;
  EXPECT_FALSE(Quests().HasData());
  EXPECT_EQ(Quests().Rank(), DailyQuestRankTypeId::None);
  EXPECT_EQ(Quests().Tier(), std::nullopt);
  EXPECT_TRUE(Quests().Get().empty());
  EXPECT_EQ(Quests().GetUncompletedQuestsCount(), 0);
  EXPECT_FALSE(Quests().HasAnyReward());
  EXPECT_EQ(Quests().RerollsCount(), 0);
  EXPECT_EQ(Quests().Add(std::make_shared<DailyQuest>(), -1), UndoState::EmptyGameplay());
  EXPECT_NO_THROW(Quests().RefreshTier());
  Quests().MoveToNextRank();
  Quests().SetRerollsCount(3);
  (void)Quests().TrackKill(SceneObjectTypeId::Hog, 1);
  // The single event comes from TrackKill, which queues its change even when there is nothing to
  // advance. The edits above it return early and queue none.
  EXPECT_EQ(Changes(), 1);
}

TEST_F(DailyQuestsWrapperTest, ThePartIsReadAtEveryCallSoAReplacedPartIsTheOneTracked) {
  // The wrapper was already used against the earlier part during setup. Had it kept that pointer,
  // the kill would have gone to the old data and the count read here, for quest 3 at index 2,
  // would still be 0.
  data->DailyQuestData = json::FromJsonStr<std::shared_ptr<UserDailyQuestData>>(kDailyQuestsPart);
  (void)Quests().TrackKill(SceneObjectTypeId::Hog, 1);
  EXPECT_EQ((*data->DailyQuestData->ActiveQuests)[2]->KillInfo->KilledCreatures[0]->Count, 1);
}

}  // namespace
}  // namespace game
