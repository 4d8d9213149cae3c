/*
 * Runs the quest wrapper over a bare user record, and the merge of quest data over two hand-made
 * lists. In the first test each step works on the list the step before it left: quests are added,
 * one is closed by its type, and the undo it returned is run. The second test needs no wrapper: it
 * parses a server list, merges it into held quests and reads the result both as objects and as
 * JSON.
 */
#include "game/models/gameplay/modules/adventure_quests/sp_adventure_quests_wrapper.h"

#include <gtest/gtest.h>

#include <memory>

#include "core/models/network/logic_exception.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/static_data.h"
#include "json/json_main.h"
#include "support/fake_gameplay_model.h"
#include "support/recording_event_queue.h"
#include "support/scoped_service.h"

namespace game {
namespace {

std::shared_ptr<AdventureQuest> Quest(int32_t id, int32_t typeId) {
  auto quest = std::make_shared<AdventureQuest>();
  quest->Id = id;
  quest->TypeId = typeId;
  return quest;
}

class SpAdventureQuestsWrapperTest : public ::testing::Test {
 protected:
  // Members are built in declaration order, so the event queue is in place before the wrapper is
  // made over the model and record.
  core::test::ScopedService<core::IEventQueue<IGameplayModelReadonly>> queue{
      std::make_shared<core::test::RecordingEventQueue<IGameplayModelReadonly>>()};
  test::FakeGameplayModel model;
  std::shared_ptr<UserGameData> record = std::make_shared<UserGameData>();
  SpAdventureQuestsWrapper quests{model, record};
};

TEST_F(SpAdventureQuestsWrapperTest, ClosingAQuestOfATypeRemovesItAndTheUndoPutsItBackInPlace) {
  // The predicate accepts any quest, so false means there is none: the new record must answer, not
  // fail.
  EXPECT_FALSE(quests.Have([](const AdventureQuest&) { return true; }));
  quests.Add(Quest(1, 10));
  auto second = Quest(2, 20);
  quests.Add(second);
  quests.Add(Quest(3, 30));
  EXPECT_TRUE(quests.Have([](const AdventureQuest& q) { return q.TypeId == 20; }));

  auto undo = quests.CloseWithType(20);
  EXPECT_FALSE(quests.Have([](const AdventureQuest& q) { return q.TypeId == 20; }));
  undo->Undo(model);
  ASSERT_EQ(record->AdventureQuests->All.size(), 3u);
  // The undo restores the very same object at index 1; appending it would leave quest 3 there.
  EXPECT_EQ(record->AdventureQuests->All[1], second);

  try {
    (void)quests.CloseWithType(40);
    FAIL() << "a quest the player does not have was closed";
  } catch (const core::LogicException& e) {
    // The message lists the held types in list order, so it also shows the place the undo
    // restored.
    EXPECT_STREQ(e.what(),
                 "Couldn't find [ TypeId: 40 ] adventure quest. There are only [ 10, 20, 30 ].");
  }
  EXPECT_EQ(record->AdventureQuests->All.size(), 3u);
}

TEST(UserAdventureQuestsDataTest, TheMergeKeepsTheIdentityOfHeldQuestsAndFollowsTheServersList) {
  UserAdventureQuestsData held;
  auto kept = Quest(1, 10);
  held.All = {Quest(5, 50), kept};
  auto incoming = json::FromJsonStr<UserAdventureQuestsData>(
      R"({"a":[{"i":1,"t":11,"w":[0],"g":{"i":4,"s":2}},{"i":7,"t":70}]})");
  ASSERT_TRUE(incoming);
  test::FakeGameplayModel model;
  held.Update(model.user, *incoming);
  ASSERT_EQ(held.All.size(), 2u);
  // Quest 1 moves from second to first place and takes type 11, yet stays the same object; quest
  // 5, absent from the server's list, is dropped.
  EXPECT_EQ(held.All[0], kept);
  EXPECT_EQ(kept->TypeId, 11);
  EXPECT_EQ(held.All[1]->Id, 7);
  EXPECT_EQ(json::ToJsonStr(held),
            R"({"n":0,"a":[{"i":1,"t":11,"w":[0],"r":0,"g":{"i":4,"s":2}},{"i":7,"t":70,"r":0}]})");
}

}  // namespace
}  // namespace game
