// The challenges' goal tracking over a player holding every category and three daily cards (two
// opened, one closed): which challenges each report walks, the events and notices it queues, the
// card challenges it pays at once, and its undo.

#include "game/models/gameplay/modules/challenges/sp_challenges_wrapper.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "game/models/gameplay/modules/account/resources.h"
#include "game/models/gameplay/modules/account/user_account_data.h"
#include "game/models/gameplay/modules/challenges/challenge_notifications.h"
#include "game/models/gameplay/modules/challenges/static_challenges_data.h"
#include "game/models/gameplay/modules/challenges/user_challenges_data.h"
#include "game/models/gameplay/modules/scenes/sp_scene_wrapper.h"
#include "game/models/gameplay/notifications/game_notification_wrapper.h"
#include "game/models/gameplay/static_data.h"
#include "json/json_main.h"
#include "support/hero_fixture.h"
#include "support/log_capture.h"
#include "support/scene_cmd_fixture.h"
#include "support/served_static_data.h"

namespace game {
namespace {

// Items 10 -> 11 -> 12: one upgrade chain. Type 1 gives 10 points, type 2 gives 5.
constexpr const char* kTrackingStatic =
    R"({"i":{"i":[{"i":10,"x":11},{"i":11,"p":10,"x":12},{"i":12,"p":11}]},)"
    R"("ch":{"t":[{"i":1,"r":{"p":10}},{"i":2,"r":{"p":5}}]}})";

// 1 craft of item 10 (0/3); 2 craft already completed (3/3); 3 build of objects 7 and 8;
// 4 daily collect of item 10 (0/2); 5 visit of scene 4; 6 daily visit of scene 4; 7 daily
// complete (0/1); 8 in an undefined state. Card 20 (opened): 21 daily collect of item 10 (1/2),
// 22 daily complete (0/1). Card 30 (opened): 31 daily collect of item 11. Card 40 (closed): 41
// daily collect of item 10.
constexpr const char* kTrackingPart =
    R"({"n":50,"p":0,"c":[)"
    R"({"i":1,"t":1,"c":{"g":{"i":[{"t":10,"r":3,"c":0}]}}},)"
    R"({"i":2,"t":1,"c":{"g":{"i":[{"t":10,"r":3,"c":3}]}}},)"
    R"({"i":3,"t":1,"b":{"g":{"o":[{"t":7},{"t":8},{"t":7}]}}},)"
    R"({"i":4,"t":1,"d":{"g":{"c":{"i":[{"t":10,"r":2,"c":0}]}}}},)"
    R"({"i":5,"t":1,"v":{"g":{"i":[{"t":4}]}}},)"
    R"({"i":6,"t":1,"d":{"g":{"v":{"i":[{"t":4},{"t":5}]}}}},)"
    R"({"i":7,"t":1,"d":{"g":{"d":{"r":1}}}},)"
    R"({"i":8,"t":1}],)"
    R"("d":{"c":[{"i":20,"o":1,"c":[{"i":21,"t":2,"d":{"g":{"c":{"i":[{"t":10,"r":2,"c":1}]}}}},)"
    R"({"i":22,"t":2,"d":{"g":{"d":{"r":1}}}}]},)"
    R"({"i":30,"o":1,"c":[{"i":31,"t":2,"d":{"g":{"c":{"i":[{"t":11,"r":1}]}}}}]},)"
    R"({"i":40,"c":[{"i":41,"t":2,"d":{"g":{"c":{"i":[{"t":10,"r":1}]}}}}]}]}})";

// The whole recorded text of the event, signature included, because tests compare entire lists of
// events for equality.
constexpr const char* kChallengesChanged = "SpChallengesWrapper.OnChanged(IGameplayModelReadonly)";
constexpr const char* kChallengeChanged =
    "SpChallengesWrapper.OnChallengeChanged(IGameplayModelReadonly, shared_ptr<Challenge const>)";

// Each test gets a newly built fixture, so the counts and points a test changes never reach the
// next one. Tests report an action through Track, then read counts, events and notices through the
// helpers below.
class ChallengesTrackingTest : public test::HeroFixture {
 protected:
  ChallengesTrackingTest() {
    SetStatic(kTrackingStatic);
    data->AccountData = std::make_shared<UserAccountData>();
    data->AccountData->Resources = std::make_shared<Resources>(Resources::OfCrystals(0));
    data->ChallengesData = json::FromJsonStr<std::shared_ptr<UserChallengesData>>(kTrackingPart);
    // Must come last: it discards whatever the setup queued, so a test's first Events or
    // Completions call sees only its own effects.
    Drain();
  }

  SpChallengesWrapper& Challenges() { return *user->Challenges(); }
  // Searches the list of all first and then every card, closed ones too, so that a test can check
  // that a closed card's challenge did not move. Returns null for an unknown id.
  std::shared_ptr<Challenge> Find(int32_t id) {
    if (auto challenge = Challenges().One(id)) return challenge;
    for (const auto& card : Challenges().OldCards().All()) {
      for (const auto& challenge : card->Challenges) {
        if (challenge->Id == id) return challenge;
      }
    }
    return nullptr;
  }
  // Reads the first entry of a craft, daily collect or daily complete goal. Other kinds must not
  // be passed: challenge 5, a visit, has neither a craft nor a daily part to read.
  int32_t Count(int32_t id) {
    const auto challenge = Find(id);
    if (challenge->Craft) return challenge->Craft->Goal->Items[0]->CompletedCount;
    return challenge->Daily->Goal->Collect
               ? challenge->Daily->Goal->Collect->Resources[0]->CompletedCount
               : challenge->Daily->Goal->Complete->CompletedCount;
  }
  // The challenges' events queued since the last call.
  std::vector<std::string> Events() {
    const auto all = modelEvents->Recorded();
    std::vector<std::string> since;
    // The recorder returns its full history, so _seen marks where the last call stopped. It then
    // moves past events of other classes as well, which keeps them from being scanned again.
    for (size_t at = _seen; at < all.size(); ++at) {
      if (all[at].starts_with("SpChallengesWrapper.")) since.push_back(all[at]);
    }
    _seen = all.size();
    return since;
  }
  // Empties the notification queue and counts the completion notices in it. Other notices are
  // dropped, and a second call in a row returns 0.
  int Completions() {
    int count = 0;
    while (auto notice = user->Notifications()->Dequeue()) {
      if (std::dynamic_pointer_cast<const ChallengeCompletedNotification>(notice)) ++count;
    }
    return count;
  }
  void Drain() {
    (void)Events();
    (void)Completions();
  }
  // Returns one undo for everything the action caused, including payments and the completions that
  // follow from them.
  UndoStatePtr<IGameplayModel> Track(const SpChallengesWrapper::TrackAction& action) {
    return Challenges().Track(action);
  }

 private:
  size_t _seen = 0;
};

// The two item rules are set against each other on the same chain, with an item above the one the
// goal names.
TEST_F(ChallengesTrackingTest, CraftingFollowsTheUpgradeChainAndCollectingTheExactType) {
  (void)Track([](Tracking& t) { return t.Crafted(12, 3); });
  // The goal names item 10 and item 12 is two upgrades above it, so 0 + 3 reaches the 3 required.
  EXPECT_EQ(Count(1), 3) << "a higher level of the chain counts";
  EXPECT_EQ(Count(2), 3) << "a completed challenge is not advanced";
  // One event for the challenge that moved, then the general one because it was completed.
  // Challenge 2 matches the item but was already complete, so it queues nothing.
  EXPECT_EQ(Events(), (std::vector<std::string>{kChallengeChanged, kChallengesChanged}));
  EXPECT_EQ(Completions(), 1);

  (void)Track([](Tracking& t) { return t.Collected(11, 1); });
  EXPECT_EQ(Count(4), 0) << "collecting matches the exact type only";
  // Challenge 21 starts at 1 of 2, so 1 means that item 11 did not count for it.
  EXPECT_EQ(Count(21), 1);
  EXPECT_TRUE(Find(31)->IsRewardTaken) << "card 30's challenge completed and paid at once";
}

// One report sets off a chain: collecting completes challenges 4 and 21, 21 is paid because it
// sits in a card, and that payment advances the daily complete goals.
TEST_F(ChallengesTrackingTest, ACardChallengeIsPaidAtOnceAndADailyOneWaitsForItsClaim) {
  (void)Track([](Tracking& t) { return t.Collected(10, 2); });
  EXPECT_EQ(Count(4), 2);
  EXPECT_FALSE(Find(4)->IsRewardTaken) << "the daily category's challenge waits for its claim";
  // 1 + 2 = 3, past the 2 required, as the excess is kept.
  EXPECT_EQ(Count(21), 3);
  EXPECT_TRUE(Find(21)->IsRewardTaken);
  EXPECT_EQ(Count(41), 0) << "a closed card takes no progress";
  // Only challenge 21 has paid, and its type 2 gives 5 points. Challenge 4 would give 10, but it
  // is unclaimed.
  EXPECT_EQ(data->ChallengesData->Points, 5);
  // The paid card challenge is a completed daily one: it completes both daily complete goals.
  EXPECT_EQ(Count(7), 1);
  EXPECT_EQ(Count(22), 1);
  EXPECT_FALSE(Find(22)->IsRewardTaken) << "a complete goal is not paid at once";
  // The four are challenges 4 and 21 from the collecting, then 7 and 22 from the payment.
  EXPECT_EQ(Completions(), 4);
}

TEST_F(ChallengesTrackingTest, AnEntryMatchedTwiceIsAnnouncedTwiceAndVisitsCountInTwoPasses) {
  const auto built = Track([](Tracking& t) { return t.Built(static_cast<SceneObjectTypeId>(7)); });
  const auto& objects = Find(3)->Build->Goal->Objects;
  // Challenge 3 lists object 7 twice, at positions 0 and 2, and a single build marks both.
  EXPECT_TRUE(objects[0]->IsBuilt && objects[2]->IsBuilt);
  EXPECT_FALSE(objects[1]->IsBuilt);
  // The events follow the matched entries, not the challenges. The general event is absent because
  // object 8 is still missing and nothing was completed.
  EXPECT_EQ(Events(), (std::vector<std::string>{kChallengeChanged, kChallengeChanged}));
  EXPECT_EQ(Completions(), 0);

  const auto visited = Track([](Tracking& t) { return t.Visited(static_cast<SceneTypeId>(4)); });
  EXPECT_TRUE(Find(5)->Visit->Goal->Locations[0]->IsVisited);
  EXPECT_TRUE(Find(6)->Daily->Goal->Visit->Locations[0]->IsVisited);
  EXPECT_FALSE(Find(6)->Daily->Goal->Visit->Locations[1]->IsVisited);
  // Challenge 6 also lists scene 5, so it stays open while challenge 5 is done.
  EXPECT_EQ(Completions(), 1) << "only the visit challenge is complete";
  Drain();

  // Each matched entry's flag goes back, its announcement queued again.
  visited->Undo(*model);
  built->Undo(*model);
  EXPECT_FALSE(Find(5)->Visit->Goal->Locations[0]->IsVisited);
  EXPECT_FALSE(Find(6)->Daily->Goal->Visit->Locations[0]->IsVisited);
  EXPECT_FALSE(objects[0]->IsBuilt || objects[1]->IsBuilt || objects[2]->IsBuilt);
  // Two announcements come from the build entries and two from the visits of challenges 5 and 6.
  // The general event is not queued again, although challenge 5 had been completed.
  EXPECT_EQ(Events(), std::vector<std::string>(4, kChallengeChanged));
}

TEST_F(ChallengesTrackingTest, UndoRestoresEveryCounterAndReplaysTheChangesButNotTheNotices) {
  const auto undo = Track([](Tracking& t) { return t.Collected(10, 2); });
  // Reading the events here also moves the marker, so the later call returns only what the undo
  // queued.
  const auto changed = Events();
  // Counting empties the queue, which is what lets the last check prove that the undo adds no
  // notice.
  ASSERT_EQ(Completions(), 4);
  undo->Undo(*model);
  EXPECT_EQ(Count(4), 0);
  // Back to the 1 it was served with, not to 0.
  EXPECT_EQ(Count(21), 1);
  EXPECT_FALSE(Find(21)->IsRewardTaken);
  EXPECT_EQ(Count(7), 0);
  EXPECT_EQ(Count(22), 0);
  EXPECT_EQ(data->ChallengesData->Points, 0);
  const auto replayed = Events();
  // Counts only the per-challenge event, so the comparison leaves the general event out.
  const auto changes = [](const std::vector<std::string>& names) {
    return std::count(names.begin(), names.end(), std::string(kChallengeChanged));
  };
  EXPECT_EQ(changes(replayed), changes(changed));
  EXPECT_EQ(Completions(), 0) << "the queued completion notices stay, none are added";
}

// Three steps on one counter are undone newest first, and each must take back exactly its own 1:
// 3, 2, 1, 0.
TEST_F(ChallengesTrackingTest, SuccessiveActionsEachUndoOnlyTheirOwnSteps) {
  const auto first = Track([](Tracking& t) { return t.Crafted(10, 1); });
  const auto second = Track([](Tracking& t) { return t.Crafted(11, 1); });  // the same chain
  const auto third = Track([](Tracking& t) { return t.Crafted(12, 1); });
  ASSERT_EQ(Count(1), 3);
  Drain();
  third->Undo(*model);
  EXPECT_EQ(Count(1), 2);
  // A single event, although this undo also takes the challenge from complete back to incomplete.
  EXPECT_EQ(Events(), std::vector<std::string>{kChallengeChanged});
  second->Undo(*model);
  EXPECT_EQ(Count(1), 1);
  EXPECT_EQ(Events(), std::vector<std::string>{kChallengeChanged});
  first->Undo(*model);
  EXPECT_EQ(Count(1), 0);
}

// The caller chooses through the sink whether undo states are kept. Progress and events must be
// the same either way.
TEST_F(ChallengesTrackingTest, OnlineTimeThroughAnEmptySinkAdvancesWithoutUndoStates) {
  // Added straight to the held list, so no event is queued and the marker needs no Drain.
  data->ChallengesData->All->push_back(json::FromJsonStr<std::shared_ptr<Challenge>>(
      R"({"i":9,"t":1,"d":{"g":{"o":{"r":600,"c":599}}}})"));
  const auto online = [&] { return Find(9)->Daily->Goal->BeOnline->CompletedAmount; };
  auto none = UndoSink<IGameplayModel>::Empty();
  Challenges().Track([](Tracking& t, UndoSink<IGameplayModel>& sink) { t.Online(0.5, sink); },
                     none);
  EXPECT_DOUBLE_EQ(online(), 599.5);
  // Nothing was recorded, so there is no undo to take even though the amount did advance.
  EXPECT_FALSE(none.Take());
  EXPECT_EQ(Events(), std::vector<std::string>{kChallengeChanged});
  EXPECT_EQ(Completions(), 0) << "599.5 of 600 seconds";

  UndoSink<IGameplayModel> recording;
  Challenges().Track([](Tracking& t, UndoSink<IGameplayModel>& sink) { t.Online(0.5, sink); },
                     recording);
  // 599.5 + 0.5 reaches the 600 required, so this second step is the one that completes the
  // challenge.
  EXPECT_DOUBLE_EQ(online(), 600.0);
  EXPECT_EQ(Completions(), 1);
  const auto undo = recording.Take();
  ASSERT_TRUE(undo);
  undo->Undo(*model);
  // Only the second step was recorded, so the undo stops at 599.5 and does not return to 599.
  EXPECT_DOUBLE_EQ(online(), 599.5);
}

TEST_F(ChallengesTrackingTest, AChallengeInAnUndefinedStateIsSkippedAndTheRestTracked) {
  // Must exist before the first report, because the warning is logged during that walk.
  test_support::LogCapture logs;
  (void)Track([](Tracking& t) { return t.CompletedDaily(); });
  EXPECT_EQ(Count(7), 1);
  EXPECT_EQ(Count(22), 1);
  (void)Track([](Tracking& t) { return t.GainedXp(5); });  // nothing matches: nothing changes
  // No challenge here has a goal for this action, yet the caller still gets a non-null undo and
  // need not check for one.
  EXPECT_TRUE(Track([](Tracking& t) { return t.OpenedSessionChest(); }));
  // Warned of once, by the first walk, although no walk has a goal of its kind.
  EXPECT_EQ(logs.CountStartingWith("Challenge [ 8 ] is in undefined state and is not tracked."),
            1u);
}

}  // namespace
}  // namespace game

namespace game {
namespace {

// A kill report needs a real scene, so these tests use the scene fixture, with challenges whose
// scene lists are built from its sector.
class ChallengesKillTrackingTest : public test::SceneCmdFixture {
 protected:
  ChallengesKillTrackingTest() {
    auto rows = test::ReadStaticData(test::kSceneCmdStatics);
    // Replaces only the challenge rows of the shared statics, giving type 1 its 10 points. The
    // scene rows must stay, as the fixture's scene depends on them.
    rows->Challenges = *json::FromJsonStr<StaticChallengesData>(R"({"t":[{"i":1,"r":{"p":10}}]})");
    statics->Set(rows);
    const int32_t sector = static_cast<int32_t>(Sector().TypeId());
    const std::string here = std::to_string(sector);
    // One above the actual sector id, so it always names a different scene, whatever id the
    // fixture uses.
    const std::string elsewhere = std::to_string(sector + 1);
    data->ChallengesData = json::FromJsonStr<std::shared_ptr<UserChallengesData>>(
        R"({"c":[{"i":1,"t":1,"k":{"g":{"n":[{"t":7,"s":[)" + here + R"(],"r":2}]}}},)" +
        R"({"i":2,"t":1,"k":{"g":{"n":[{"t":7,"s":[)" + elsewhere + R"(],"r":2}]}}},)" +
        R"({"i":3,"t":1,"d":{"g":{"k":{"n":[{"r":1}]}}}}],)" +
        R"("d":{"c":[{"i":4,"o":1,"c":[{"i":5,"t":1,"d":{"g":{"k":{"n":[{"t":7,"r":1}]}}}}]}]}})");
  }

  // Reads the first entry of a kill or a daily kill goal. The challenge must hold one of the two.
  int32_t Kills(const Challenge& challenge) {
    const auto& goal = challenge.Kill ? challenge.Kill->Goal : challenge.Daily->Goal->Kill;
    return goal->Npcs[0]->CompletedCount;
  }
};

TEST_F(ChallengesKillTrackingTest, AKillCountsOnKillChallengesThenDailyOnesPayingCardsAtOnce) {
  SpChallengesWrapper& challenges = *player->Challenges();
  const auto undo = challenges.Track([&](Tracking& t) {
    return t.Killed(Sector(), static_cast<SceneObjectTypeId>(7), std::nullopt);
  });
  // Holds the challenge itself, so the same object can be checked before and after the undo.
  const auto card = challenges.OldCards().All()[0]->Challenges[0];
  EXPECT_EQ(Kills(*challenges.One(1)), 1);
  EXPECT_EQ(Kills(*challenges.One(2)), 0) << "a scene outside the entry's list";
  // This entry names neither a prototype nor a scene, so any kill counts for it.
  EXPECT_EQ(Kills(*challenges.One(3)), 1);
  EXPECT_FALSE(challenges.One(3)->IsRewardTaken) << "the daily category waits for its claim";
  EXPECT_EQ(Kills(*card), 1);
  EXPECT_TRUE(card->IsRewardTaken) << "a card's challenge is paid at once";
  // Challenge 3 is complete too, but only the card's challenge has paid its 10 points.
  EXPECT_EQ(data->ChallengesData->Points, 10);

  // One undo takes back the kill counts, the card's payment and the points together.
  undo->Undo(*model);
  EXPECT_EQ(Kills(*challenges.One(1)), 0);
  EXPECT_EQ(Kills(*card), 0);
  EXPECT_FALSE(card->IsRewardTaken);
  EXPECT_EQ(data->ChallengesData->Points, 0);
}

}  // namespace
}  // namespace game

namespace game {
namespace {

// Daily kill challenges spread over the list of all and three cards (the middle one closed), and
// a kill challenge before them: the second walk of a kill reaches every daily one the first walk
// passed, after a card's payment too, and however many there are.
class ChallengesDailyKillSpotsTest : public test::SceneCmdFixture {
 protected:
  ChallengesDailyKillSpotsTest() {
    auto rows = test::ReadStaticData(test::kSceneCmdStatics);
    rows->Challenges = *json::FromJsonStr<StaticChallengesData>(R"({"t":[{"i":1,"r":{"p":10}}]})");
    statics->Set(rows);
  }

  // `dailies` daily kill challenges (ids from 100) in the list of all after kill challenge 1;
  // card 4 (opened): 5 completes at the kill and is paid, 6 needs two; card 7 (closed): 8; card 9
  // (opened): 10.
  void Hold(int dailies) {
    std::string all = R"({"i":1,"t":1,"k":{"g":{"n":[{"t":7,"r":5}]}}})";
    // Each entry brings its own leading comma, which works because challenge 1 is always first in
    // the list. They need five kills, so one kill advances them without completing any.
    for (int i = 0; i < dailies; ++i) {
      all += R"(,{"i":)" + std::to_string(100 + i) + R"(,"t":1,"d":{"g":{"k":{"n":[{"r":5}]}}}})";
    }
    const auto daily = [](int id, int required) {
      return R"({"i":)" + std::to_string(id) + R"(,"t":1,"d":{"g":{"k":{"n":[{"t":7,"r":)" +
             std::to_string(required) + "}]}}}}";
    };
    // Replaces the whole part, so each round of the test starts from zero counts and unpaid cards.
    data->ChallengesData = json::FromJsonStr<std::shared_ptr<UserChallengesData>>(
        R"({"c":[)" + all + R"(],"d":{"c":[{"i":4,"o":1,"c":[)" + daily(5, 1) + "," + daily(6, 2) +
        R"(]},{"i":7,"c":[)" + daily(8, 1) + R"(]},{"i":9,"o":1,"c":[)" + daily(10, 1) + "]}]}}");
  }

  static int32_t Kills(const Challenge& challenge) {
    const auto& goal = challenge.Kill ? challenge.Kill->Goal : challenge.Daily->Goal->Kill;
    return goal->Npcs[0]->CompletedCount;
  }
  // Both arguments are positions, not ids: Card(0, 1) is challenge 6 and Card(2, 0) is challenge
  // 10.
  std::shared_ptr<Challenge> Card(size_t card, size_t at) {
    return player->Challenges()->OldCards().All()[card]->Challenges[at];
  }
};

TEST_F(ChallengesDailyKillSpotsTest,
       EveryDailyKillChallengeCountsAfterAPaymentAndPastTheSpotsRoom) {
  // The same checks run over a short and a long list. With 70 the ids go from 100 to 169, and each
  // of them must still count the kill exactly once.
  for (const int dailies : {1, 70}) {
    SCOPED_TRACE(dailies);
    Hold(dailies);
    SpChallengesWrapper& challenges = *player->Challenges();
    const auto undo = challenges.Track([&](Tracking& t) {
      return t.Killed(Sector(), static_cast<SceneObjectTypeId>(7), std::nullopt);
    });
    EXPECT_EQ(Kills(*challenges.One(1)), 1);
    for (int i = 0; i < dailies; ++i) EXPECT_EQ(Kills(*challenges.One(100 + i)), 1) << 100 + i;
    EXPECT_EQ(Kills(*Card(0, 0)), 1);
    EXPECT_TRUE(Card(0, 0)->IsRewardTaken);
    // Challenge 6 follows the paid challenge 5 in the same card. Its 1 of 2 shows that the walk
    // went on after the payment and did not count it twice.
    EXPECT_EQ(Kills(*Card(0, 1)), 1) << "after the card's payment";
    EXPECT_EQ(Kills(*Card(1, 0)), 0) << "a closed card";
    EXPECT_EQ(Kills(*Card(2, 0)), 1);
    EXPECT_TRUE(Card(2, 0)->IsRewardTaken);
    // Challenges 5 and 10 each complete at one kill and pay 10 points. Challenge 8 would have
    // added 10 more if the closed card had counted.
    EXPECT_EQ(data->ChallengesData->Points, 20);

    undo->Undo(*model);
    EXPECT_EQ(Kills(*challenges.One(1)), 0);
    // The last daily challenge of the list, so the undo is shown to reach the far end of the walk
    // as well.
    EXPECT_EQ(Kills(*challenges.One(100 + dailies - 1)), 0);
    EXPECT_EQ(Kills(*Card(0, 1)), 0);
    EXPECT_FALSE(Card(2, 0)->IsRewardTaken);
    EXPECT_EQ(data->ChallengesData->Points, 0);
  }
}

}  // namespace
}  // namespace game
