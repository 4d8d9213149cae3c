// The adventure quests over the inventory scene bed: the lookups, both claim checks in order,
// the claims with their undo, the merge, the close on time and the expire-soon pushes.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "adventure_quests_fixture.h"
#include "core/models/network/logic_exception.h"
#include "game/models/gameplay/modules/adventure_quests/sp_adventure_quests_wrapper.h"
#include "game/models/gameplay/modules/adventure_quests/user_adventure_quests_data.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_wrapper.h"
#include "game/models/gameplay/modules/inventory/sp_inventory_wrapper.h"
#include "game/models/gameplay/modules/scenes/scene_object.h"
#include "game/models/gameplay/modules/scenes/scene_object_place.h"
#include "game/models/gameplay/modules/scenes/sp_scene_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper.h"
#include "game/models/gameplay/normalization/n_event.h"
#include "game/models/gameplay/notifications/base_local_notification.h"
#include "game/models/gameplay/static_data_service.h"
#include "json/json_main.h"
#include "support/recording_local_notification_service.h"
#include "support/scoped_service.h"

namespace game {
namespace {

using test::AdventureQuestsTest;

// Checks the adventure quests' lookups, claim rules, merge and closing on the fixture's scene. The
// default data holds one quest, id 3 of type 40, whose giver is scene object 9; SetQuests swaps in
// other lists. Refusal runs a call and turns its exception into text, or "passed" when none is
// thrown. The EnsureCan checks only judge a claim; ClaimReward performs it and returns an object
// whose Undo takes it back.
TEST_F(AdventureQuestsTest, LookupsAnswerNoneOrNameWhatIsHeld) {
  // Compares pointers: the lookup hands out the held quest itself, not a copy.
  EXPECT_EQ(Quests().One(3), data->AdventureQuests->All[0]);
  EXPECT_EQ(Quests().OneWithType(40), data->AdventureQuests->All[0]);
  EXPECT_EQ(Quests().One(4), nullptr);
  EXPECT_TRUE(Quests().Have(*Sector().Object(9)));
  EXPECT_FALSE(Quests().Have(*Sector().Object(2)));
  EXPECT_EQ(Refusal([&] { (void)Quests().Required(4); }),
            "0 Couldn't find [ 4 ] adventure quest. There are only [ 3 ].");
  EXPECT_EQ(Refusal([&] { (void)Quests().RequiredWithType(41); }),
            "0 Couldn't find [ TypeId: 41 ] adventure quest. There are only [ 40 ].");

  // With the whole part absent the lookups answer empty or null instead of failing.
  data->AdventureQuests.reset();
  EXPECT_TRUE(Quests().All().empty());
  EXPECT_EQ(Quests().One(3), nullptr);
}

TEST_F(AdventureQuestsTest, TheTaskClaimCheckRefusesInItsOrder) {
  const auto check = [&](int32_t id, int32_t task) {
    return Refusal([&] { Quests().EnsureCanClaimReward(id, task); });
  };
  EXPECT_EQ(check(4, 0), "0 Couldn't find [ 4 ] adventure quest. There are only [ 3 ].");
  // The quest has two tasks, so index 2 is one past the end and is refused as a range error,
  // without the "0 " that starts the other texts.
  EXPECT_EQ(check(3, 2),
            "Index was out of range. Must be non-negative and less than the "
            "size of the collection.");
  EXPECT_EQ(check(3, 1),
            "0 Couldn't claim reward for [ 40 | Task: 1 ]: expected [ 5 ] of [ Stone ], but got "
            "only [ 4 ].");
  EXPECT_EQ(check(3, 0), "passed");

  // Full pockets: the wood reward does not fit.
  player->Inventory()->Pockets()->Items().OneAt(0)->StorableInfo->Count = 50;
  EXPECT_EQ(check(3, 0),
            "0 Couldn't claim reward for [ 40 | Task: 0 ]: not enough space in pockets and "
            "backpack.");
  // Puts the 47 back, so the refusals below cannot come from a lack of space.
  player->Inventory()->Pockets()->Items().OneAt(0)->StorableInfo->Count = 47;

  Quest(0).ClaimedTasksRewards = std::vector<int32_t>{0};
  EXPECT_EQ(check(3, 0), "0 Couldn't claim reward for [ 40 | Task: 0 ]: it is already claimed.");
  // Task 1 is unclaimed and still one stone short, so this message shows that the claim of the
  // whole quest is tested before the items are counted.
  Quest(0).RewardClaimed = true;
  EXPECT_EQ(check(3, 1),
            "0 Couldn't claim reward for [ 40 | Task: 1 ]: it is already claimed for whole quest.");
}

TEST_F(AdventureQuestsTest, ATaskLinePastTheGiversStorageCountsNothing) {
  // Both quests are of type 40 and differ only in their givers: object 15 has storage but no slot
  // for the second task, object 3 has none. A missing slot counts as 0 items and gives the
  // ordinary refusal, not a range error.
  SetQuests(R"({"a":[{"i":3,"t":40,"g":{"i":15,"s":1}},{"i":4,"t":40,"g":{"i":3,"s":1}}]})");
  EXPECT_EQ(Refusal([&] { Quests().EnsureCanClaimReward(3, 0); }), "passed")
      << "the slot of the layout is read, not the item's type";
  EXPECT_EQ(Refusal([&] { Quests().EnsureCanClaimReward(3, 1); }),
            "0 Couldn't claim reward for [ 40 | Task: 1 ]: expected [ 5 ] of [ Stone ], but got "
            "only [ 0 ].");
  // Object 3 has no storage at all.
  EXPECT_EQ(Refusal([&] { Quests().EnsureCanClaimReward(4, 0); }),
            "0 Couldn't claim reward for [ 40 | Task: 0 ]: expected [ 10 ] of [ PineLog ], but got "
            "only [ 0 ].");
}

TEST_F(AdventureQuestsTest, TheTotalClaimNeedsEveryTaskClaimedAFreshQuestIncluded) {
  // Quest 4 has two of its three tasks claimed; quest 3 has no claim list at all.
  SetQuests(R"({"a":[{"i":3,"t":40,"g":{"i":9,"s":1}},{"i":4,"t":42,"w":[0,2]}]})");
  const auto check = [&](int32_t id) {
    return Refusal([&] { Quests().EnsureCanClaimTotalReward(id); });
  };
  EXPECT_EQ(check(4),
            "0 Couldn't claim reward for [ 42 | Id: 4 ]: expected to complete all of [ 3 ], but "
            "got [ 2 ]:[ 0, 2 ].");
  EXPECT_EQ(check(3),
            "0 Couldn't claim reward for [ 40 | Id: 3 ]: expected to complete all of [ 2 ], but "
            "got [ 0 ]:[  ].")
      << "no list yet means no task claimed";
  // The order of the claimed indexes does not matter, only that both tasks are there.
  Quest(0).ClaimedTasksRewards = std::vector<int32_t>{1, 0};
  EXPECT_EQ(check(3), "passed");
  Quest(0).RewardClaimed = true;
  EXPECT_EQ(check(3), "0 Couldn't claim reward for [ 40 | Id: 3 ]: it is already claimed.");
}

TEST_F(AdventureQuestsTest, AFreshQuestWhoseTasksPayNothingOfTheirOwnTakesItsTotalAtOnce) {
  // Type 42's three tasks have no reward: nothing is lost by claiming the whole quest first.
  SetQuests(R"({"a":[{"i":5,"t":42}]})");
  // Compare the fresh quest of type 40 above, which is refused: its tasks do have rewards that an
  // early total claim would skip.
  EXPECT_EQ(Refusal([&] { Quests().EnsureCanClaimTotalReward(5); }), "passed");
  // Once a task claim started the list, every task must be claimed.
  Quest(0).ClaimedTasksRewards = std::vector<int32_t>{1};
  EXPECT_EQ(Refusal([&] { Quests().EnsureCanClaimTotalReward(5); }),
            "0 Couldn't claim reward for [ 42 | Id: 5 ]: expected to complete all of [ 3 ], but "
            "got [ 1 ]:[ 1 ].");
}

TEST_F(AdventureQuestsTest, TheLastTaskOfATypeWithoutTotalRewardHandsOverToTheNextGiver) {
  SetQuests(R"({"a":[{"i":4,"t":41,"g":{"i":9,"s":1}}]})");
  // Quest and giver are held here because both leave the data during the second claim; after the
  // undo, pointer comparison shows that the very same objects came back.
  const auto quest = data->AdventureQuests->All[0];
  const auto giver = Sector().Object(9);
  // Taken before the first claim, so the comparison at the end covers everything the two claims
  // touched and the hash includes.
  const int32_t hash = data->CalcHash();

  auto first = Quests().ClaimReward(4, 0);
  EXPECT_EQ(PocketWood(), 49);
  EXPECT_FALSE(quest->RewardClaimed);
  Quests().EnsureCanClaimReward(4, 1);
  // The type has no total reward to wait for, so the last task also marks the quest claimed,
  // closes it and replaces the giver.
  auto second = Quests().ClaimReward(4, 1);
  EXPECT_TRUE(quest->RewardClaimed);
  EXPECT_TRUE(data->AdventureQuests->All.empty()) << "the giver's quests closed";
  EXPECT_EQ(Sector().Object(9), nullptr);
  const auto next = Sector().Object(SceneObjectTypeId(80002));
  ASSERT_NE(next, nullptr);
  // The places are compared as JSON, by value: the new giver stands exactly where the old one
  // stood.
  EXPECT_EQ(json::ToJsonStr(*next->Place), json::ToJsonStr(*giver->Place));

  // Undone in reverse order, since the second claim was built on the state the first one left.
  second->Undo(*model);
  first->Undo(*model);
  EXPECT_EQ(Sector().Object(9), giver);
  EXPECT_EQ(Sector().Object(SceneObjectTypeId(80002)), nullptr);
  ASSERT_EQ(data->AdventureQuests->All.size(), 1u);
  EXPECT_EQ(data->AdventureQuests->All[0], quest);
  EXPECT_FALSE(quest->ClaimedTasksRewards) << "the list the first claim started is gone";
  EXPECT_EQ(PocketWood(), 47);
  EXPECT_EQ(data->CalcHash(), hash);
}

TEST_F(AdventureQuestsTest, TheMergeKeepsTheCloseTimeWhichTheHashLeavesOut) {
  const base::DateTime at = test::kSceneBedNow + base::TimeSpan::FromHours(3);
  Quest(0).WillBeClosedAt = at;
  const auto held = data->AdventureQuests->All[0];
  const int32_t hash = data->AdventureQuests->CalcHash();
  // Moves only the close time. The hash must not react, and this moved time is the one the merge
  // below has to keep.
  Quest(0).WillBeClosedAt = at + base::TimeSpan::FromHours(1);
  EXPECT_EQ(data->AdventureQuests->CalcHash(), hash);

  auto incoming = json::FromJsonStr<UserAdventureQuestsData>(
      R"({"n":9,"a":[{"i":3,"t":40,"w":[0],"r":true,"g":{"i":9,"s":1},"c":1900000000000}]})");
  ASSERT_TRUE(incoming);
  data->AdventureQuests->Update(*player, *incoming);
  EXPECT_EQ(data->AdventureQuests->NextId, 9);
  // The merge updates the held quest in place, so pointers taken earlier stay valid and see the
  // new values.
  ASSERT_EQ(data->AdventureQuests->All[0], held);
  EXPECT_EQ(held->ClaimedTasksRewards, std::vector<int32_t>{0});
  EXPECT_TRUE(held->RewardClaimed);
  EXPECT_EQ(held->WillBeClosedAt, at + base::TimeSpan::FromHours(1));
}

TEST_F(AdventureQuestsTest, QuestsCloseOnTimeTheLaterOfEqualTimesFirst) {
  const base::DateTime at = test::kSceneBedNow + base::TimeSpan::FromMinutes(5);
  // Quest 3 has a real giver, quest 4 names object 77, which is not in the scene, and quest 5 has
  // neither giver nor close time.
  SetQuests(R"({"a":[{"i":3,"t":40,"g":{"i":9,"s":1}},{"i":4,"t":42,"g":{"i":77,"s":1}},)"
            R"({"i":5,"t":42}]})");
  Quest(0).WillBeClosedAt = at;
  Quest(1).WillBeClosedAt = at;
  EXPECT_EQ(data->AdventureQuests->GetNextEvent(*model, at - base::TimeSpan::FromSeconds(1)),
            nullptr);

  // Only events recorded after this mark are counted at the end.
  const size_t mark = modelEvents->Recorded().size();
  // The bound is inclusive: nothing is due a second earlier, but a quest is due at its exact time.
  // Of the two equal times quest 4, later in the list, comes first.
  auto event = data->AdventureQuests->GetNextEvent(*model, at);
  ASSERT_NE(event, nullptr);
  EXPECT_EQ(event->Time(), at);
  event->PostProcess(*model, test::kSceneBedNow);
  ASSERT_EQ(data->AdventureQuests->All.size(), 2u) << "quest 4, whose giver is gone, closes";
  EXPECT_EQ(Quest(0).Id, 3);
  EXPECT_NE(Sector().Object(9), nullptr);

  event = data->AdventureQuests->GetNextEvent(*model, at);
  ASSERT_NE(event, nullptr);
  event->PostProcess(*model, test::kSceneBedNow);
  ASSERT_EQ(data->AdventureQuests->All.size(), 1u);
  EXPECT_EQ(Quest(0).Id, 5);
  EXPECT_EQ(Sector().Object(9), nullptr) << "with its giver";
  // Quest 5 has no close time and so never becomes due.
  EXPECT_EQ(data->AdventureQuests->GetNextEvent(*model, at), nullptr);
  int changes = 0;
  for (size_t i = mark; i < modelEvents->Recorded().size(); ++i) {
    changes += modelEvents->Recorded()[i].rfind("SpAdventureQuestsWrapper.OnChanged", 0) == 0;
  }
  // One change for each of the two closings, the one without a giver included.
  EXPECT_EQ(changes, 2);
}

TEST_F(AdventureQuestsTest, FactionQuestsGetTheirPushAnHourBeforeTheyClose) {
  const auto pushes = std::make_shared<test::RecordingLocalNotificationService>();
  // The recorder stands in for the notification service while this object lives, so it must be set
  // up before OnCreated.
  const core::test::ScopedService<ILocalNotificationService> slot(pushes);
  SetQuests(R"({"a":[{"i":3,"t":40},{"i":4,"t":40},{"i":5,"t":40,"r":true},{"i":6,"t":42},)"
            R"({"i":7,"t":40}]})");
  data->NormalizationTime = test::kSceneBedNow;
  // Fifty minutes is less than the hour of warning, so the moment for this push has already
  // passed.
  Quest(0).WillBeClosedAt = test::kSceneBedNow + base::TimeSpan::FromMinutes(50);
  Quest(1).WillBeClosedAt = test::kSceneBedNow + base::TimeSpan::FromHours(3);
  Quest(2).WillBeClosedAt = test::kSceneBedNow + base::TimeSpan::FromHours(3);
  Quest(3).WillBeClosedAt = test::kSceneBedNow + base::TimeSpan::FromHours(3);
  Quests().OnCreated();
  moduleEvents.Drain();

  ASSERT_EQ(pushes->Notifications().size(), 1u);
  // Quest 4 closes in three hours; less the hour of warning, that leaves two.
  EXPECT_EQ(pushes->Notifications()[0]->Delay(), base::TimeSpan::FromHours(2));
  const int32_t base = LocalNotificationFlags::FactionEventExpireSoon;
  // The quest id is merged into the flag, which gives each quest a push id of its own and lets one
  // be cancelled without touching the others.
  EXPECT_EQ(pushes->Notifications()[0]->Id(), base | 4);
  // 50 minutes, claimed and without a close time: cancelled; the plain quest 6: nothing.
  std::vector<std::string> cancels;
  for (const auto& call : pushes->Calls()) {
    if (call.rfind("Cancel ", 0) == 0) cancels.push_back(call);
  }
  EXPECT_EQ(cancels, (std::vector<std::string>{"Cancel " + std::to_string(base | 3),
                                               "Cancel " + std::to_string(base | 5),
                                               "Cancel " + std::to_string(base | 7)}));
}

}  // namespace
}  // namespace game
