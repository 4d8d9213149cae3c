// The local server's tracking seam: each kind of event reaches the goals that count it, the
// challenges', the factions' and the daily quests' alike, a card's challenge pays the moment it is
// completed, and every rule that applies such an event reports it.

#include "apps/local_server/event_tracking.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "apps/local_server/ads_rules.h"
#include "apps/local_server/challenge_rules.h"
#include "apps/local_server/daily_quest_rules.h"
#include "apps/local_server/faction_rules.h"
#include "apps/local_server/hero_rules.h"
#include "apps/local_server/map_rules.h"
#include "apps/local_server/preliminary_rules.h"
#include "apps/local_server/reward_rules.h"
#include "apps/local_server/scene_rules.h"
#include "apps/local_server/static_set.h"
#include "apps/local_server/time_rules.h"
#include "json/json_main.h"
#include "support/stand_in_player_fixture.h"

namespace local_server {
namespace {

class EventTrackingTest : public test::StandInPlayerFixture {
 protected:
  EventTrackingTest() { state = Kept(); }
  // The new player's challenge of the type, by its position among the player's challenges.
  ChallengeRecord& Challenge(size_t at) { return (*state.Challenges->All)[at]; }
  ChallengeRecord& CardChallenge(size_t card, size_t at) {
    return state.Challenges->OldDaily->Cards[card].Challenges[at];
  }

  PlayerState state;
};

TEST_F(EventTrackingTest, EachKindReachesTheChallengesThatCountIt) {
  TrackEvent(state, TrackedEvent::Of(TrackedEventKind::Crafted, 11, 1));
  EXPECT_EQ(IsChallengeCompleted(Challenge(0)), true) << "the stone axe crafted";
  TrackEvent(state, TrackedEvent::Of(TrackedEventKind::Built, 50027, 1));
  EXPECT_EQ(IsChallengeCompleted(Challenge(1)), true) << "the campfire built";
  TrackEvent(state, TrackedEvent::Of(TrackedEventKind::Killed, 3, 1));
  EXPECT_EQ(IsChallengeCompleted(Challenge(2)), false) << "a deer is not the hog";
  TrackEvent(state, TrackedEvent::Of(TrackedEventKind::Killed, 2, 1));
  EXPECT_EQ(IsChallengeCompleted(Challenge(2)), true);
  state.Challenges->OldDaily->Cards[1].IsOpened = true;
  TrackEvent(state, TrackedEvent::Of(TrackedEventKind::Online, 0, 1, 9.5));
  EXPECT_EQ(IsChallengeCompleted(CardChallenge(1, 1)), false);
  EXPECT_EQ(IsChallengeCompleted(Challenge(3)), false);
  TrackEvent(state, TrackedEvent::Of(TrackedEventKind::Online, 0, 1, 0.5));
  EXPECT_EQ(IsChallengeCompleted(CardChallenge(1, 1)), true) << "10 s online";
  EXPECT_EQ(IsChallengeCompleted(Challenge(3)), false)
      << "an unpaid card challenge completes no daily";
  TrackEvent(state, TrackedEvent::Of(TrackedEventKind::Crafted, 11, 1));
  EXPECT_EQ(Challenge(0).Craft->Goal->Items->front().CompletedCount, 1) << "completed stays";
}

// As the client's tracking: a kill, a loot or a collected resource pays an opened card's challenge
// the moment it completes it; a visit or experience completes it and leaves it unpaid.
TEST_F(EventTrackingTest, AnOpenedCardsChallengePaysAtOnceOnlyForKillsLootAndCollecting) {
  TrackEvent(state, TrackedEvent::Of(TrackedEventKind::Visited, 1, 1));
  EXPECT_EQ(IsChallengeCompleted(CardChallenge(0, 0)), false) << "card 1 is closed";
  state.Challenges->OldDaily->Cards[0].IsOpened = true;
  TrackEvent(state, TrackedEvent::Of(TrackedEventKind::Visited, 1, 1));
  EXPECT_EQ(IsChallengeCompleted(CardChallenge(0, 0)), true) << "the pine forest visited";
  EXPECT_FALSE(CardChallenge(0, 0).IsRewardTaken);
  state.Challenges->OldDaily->Cards[1].IsOpened = true;
  TrackEvent(state, TrackedEvent::Of(TrackedEventKind::GainedXp, 0, 1, 5));
  EXPECT_EQ(IsChallengeCompleted(CardChallenge(1, 0)), true) << "card 2's experience challenge";
  EXPECT_FALSE(CardChallenge(1, 0).IsRewardTaken);
  EXPECT_EQ(state.Challenges->Points, 0);

  // Card 2's experience challenge made a collect challenge of two stones: the second pays it.
  ChallengeRecord& collect = CardChallenge(1, 0);
  collect.IsRewardTaken = false;
  collect.Daily->Goal =
      *json::FromJsonStr<DailyChallengeGoalRecord>(R"({"c":{"i":[{"t":6,"r":2,"c":0}]}})");
  TrackEvent(state, TrackedEvent::Of(TrackedEventKind::Collected, 6, 1));
  EXPECT_FALSE(collect.IsRewardTaken);
  TrackEvent(state, TrackedEvent::Of(TrackedEventKind::Collected, 6, 1));
  EXPECT_TRUE(collect.IsRewardTaken) << "paid at once";
  EXPECT_EQ(state.Challenges->Points, 5);
}

TEST_F(EventTrackingTest, KillsMedalsAndNotesRaiseTheFactionsAchievements) {
  const auto counter = [this](int32_t faction, int32_t type) {
    for (const FactionAchievementRecord& achievement : state.Factions->All[faction].Achievements) {
      if (achievement.TypeId != type) continue;
      const auto& count = achievement.KillEnemies ? achievement.KillEnemies
                          : achievement.UseMedals ? achievement.UseMedals
                                                  : achievement.CollectNotes;
      return std::to_string(count->Count) + "@" + std::to_string(achievement.Level);
    }
    return std::string("none");
  };
  ASSERT_TRUE(state.Factions);
  TrackEvent(state, TrackedEvent::Of(TrackedEventKind::Killed, 2, 1));
  EXPECT_EQ(counter(0, 1003), "1@1");
  EXPECT_EQ(counter(1, 3), "1@1") << "every faction counts the hog";
  TrackEvent(state, TrackedEvent::Of(TrackedEventKind::Killed, 2, 5));
  EXPECT_EQ(counter(0, 1003), "3@2") << "capped at the last level";
  TrackEvent(state, TrackedEvent::Of(TrackedEventKind::UsedMedal, 60001, 1));
  EXPECT_EQ(counter(0, 1002), "1@1");
  EXPECT_EQ(counter(1, 2), "0@0") << "the Wizards' medal is another item";
  TrackEvent(state, TrackedEvent::Of(TrackedEventKind::ReadNote, 60002, 2));
  EXPECT_EQ(counter(0, 1001), "2@2");
}

TEST_F(EventTrackingTest, AKillCountsTheMobsPrototypeForTheGoalsAndItsTypeForTheFactions) {
  // A mob of type 99 whose prototype is the hog.
  TrackedEvent kill = TrackedEvent::Of(TrackedEventKind::Killed, 99);
  kill.PrototypeId = 2;
  TrackEvent(state, kill);
  EXPECT_EQ(IsChallengeCompleted(Challenge(2)), true) << "the hog challenge counts the prototype";
  for (const FactionAchievementRecord& achievement : state.Factions->All[0].Achievements) {
    if (achievement.KillEnemies) {
      EXPECT_EQ(achievement.KillEnemies->Count, 0) << "99 is no hog";
    }
  }
}

// Daily quests of each kind (tier 1, Bronze): collect pine logs (36), stay online (32), build a
// campfire (37), kill hogs (38), craft pine logs (35) and loot (33).
constexpr const char* kTrackedQuestRows =
    R"({"m":3,"p":{"g":5},"t":[{"i":1,"n":1,"x":5,"t":[)"
    R"({"i":32,"a":[{"i":1,"o":{"s":99}}]},{"i":33,"a":[{"i":1,"l":{"t":9}}]},)"
    R"({"i":35,"a":[{"i":1,"f":{"i":[{"i":3,"c":9}]}}]},)"
    R"({"i":36,"a":[{"i":1,"c":{"i":[{"i":3,"c":9}]}}]},)"
    R"({"i":37,"a":[{"i":1,"b":{"b":[{"i":50027,"c":9}]}}]},)"
    R"({"i":38,"a":[{"i":1,"k":{"b":[{"i":2,"c":9}]}}]}]}]})";
constexpr const char* kTrackedQuests =
    R"({"t":1,"a":1,"q":[{"i":1,"t":36,"c":{"i":[{"i":3,"c":0}]}},{"i":2,"t":32,"o":{"s":0}},)"
    R"({"i":3,"t":37,"b":{"b":[{"i":50027,"c":0}]}},{"i":4,"t":38,"k":{"k":[{"i":2,"c":0}]}},)"
    R"({"i":5,"t":35,"f":{"i":[{"i":3,"c":0}]}},{"i":6,"t":33,"l":{"t":0}}]})";

TEST_F(EventTrackingTest, EachKindTheDailyQuestsCountReachesItsQuest) {
  const auto rows = *json::FromJsonStr<DailyQuestRows>(kTrackedQuestRows);
  state.DailyQuests = json::FromJsonStr<DailyQuestsSection>(kTrackedQuests);
  TrackedEvent furniture = TrackedEvent::Of(TrackedEventKind::Built, 50027);
  furniture.FurniturePlaced = true;
  struct Case {
    const char* name;
    TrackedEvent event;
    const char* counted;  // the quests' progress after it, as written
  };
  const Case kCases[] = {
      {"a collected resource", TrackedEvent::Of(TrackedEventKind::Collected, 3, 2),
       R"("c":{"i":[{"i":3,"c":2}]})"},
      {"seconds online", TrackedEvent::Of(TrackedEventKind::Online, 0, 1, 7.5), R"("o":{"s":7.5})"},
      {"an upgrade", TrackedEvent::Of(TrackedEventKind::Built, 50027),
       R"("b":{"b":[{"i":50027,"c":0}]})"},
      {"a placed piece of furniture", furniture, R"("b":{"b":[{"i":50027,"c":1}]})"},
      {"a kill", TrackedEvent::Of(TrackedEventKind::Killed, 2), R"("k":{"k":[{"i":2,"c":1}]})"},
      {"a craft", TrackedEvent::Of(TrackedEventKind::Crafted, 3, 3),
       R"("f":{"i":[{"i":3,"c":3}]})"},
      {"a loot", TrackedEvent::Of(TrackedEventKind::Looted, 100006), R"("l":{"t":1})"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    TrackDailyQuestEvent(state, rows, c.event);
    const std::string after = json::ToJsonStr(*state.DailyQuests);
    EXPECT_NE(after.find(c.counted), std::string::npos) << after;
  }
  const std::string before = json::ToJsonStr(*state.DailyQuests);
  for (TrackedEventKind kind :
       {TrackedEventKind::Visited, TrackedEventKind::GainedXp, TrackedEventKind::LearntBlueprint,
        TrackedEventKind::OpenedSessionChest, TrackedEventKind::UsedMedal,
        TrackedEventKind::ReadNote}) {
    TrackDailyQuestEvent(state, rows, TrackedEvent::Of(kind, 3, 1, 5));
  }
  EXPECT_EQ(json::ToJsonStr(*state.DailyQuests), before) << "kinds no daily quest counts";
}

// Daily challenges of the kinds the new player's challenges lack, far from completion, after the
// new player's own: collect pine logs, kill hogs, loot the treasure, learn blueprints, gain
// experience, stay online, open session chests, visit the home sector.
constexpr const char* kTrackedDailyChallenges =
    R"([{"i":901,"t":0,"d":{"g":{"c":{"i":[{"t":3,"r":999,"c":0}]}}}},)"
    R"({"i":902,"t":0,"d":{"g":{"k":{"n":[{"t":2,"r":999,"c":0}]}}}},)"
    R"({"i":903,"t":0,"d":{"g":{"l":{"c":[{"t":100006,"r":999,"c":0}]}}}},)"
    R"({"i":904,"t":0,"d":{"g":{"b":{"r":999,"c":0}}}},)"
    R"({"i":905,"t":0,"d":{"g":{"x":{"r":999999,"c":0}}}},)"
    R"({"i":906,"t":0,"d":{"g":{"o":{"r":999999,"c":0}}}},)"
    R"({"i":907,"t":0,"d":{"g":{"s":{"r":999,"c":0}}}},)"
    R"({"i":908,"t":0,"d":{"g":{"v":{"i":[{"t":700,"v":false},{"t":1,"v":false}]}}}}])";

constexpr int64_t kTrackingAccount = 4;
constexpr int64_t kTrackingSignIn = 1'800'000'000'000;

class EventTrackingSitesTest : public ::testing::Test {
 protected:
  EventTrackingSitesTest() {
    const auto dailies = json::FromJsonStr<std::vector<ChallengeRecord>>(kTrackedDailyChallenges);
    state.Challenges->All->insert(state.Challenges->All->end(), dailies->begin(), dailies->end());
  }
  Scene& Sector() { return state.Scenes.Sector; }
  // The progress of the injected daily challenge `id` as written.
  std::string Daily(int32_t id) const {
    for (const ChallengeRecord& challenge : *state.Challenges->All) {
      if (challenge.Id == id) return json::ToJsonStr(*challenge.Daily->Goal);
    }
    return "none";
  }
  int32_t Held(int32_t typeId) {
    int32_t count = 0;
    for (ItemStorage* storage : PocketsWithBackpack(state)) {
      for (const auto& [id, item] : storage->Items)
        count += item.TypeId == typeId ? item.Count() : 0;
    }
    return count;
  }
  ItemStorage& Pockets() { return *PocketsWithBackpack(state).front(); }

  PlayerState state = NewPlayerState(kTrackingAccount, kTrackingSignIn);
  const int64_t kept = state.NormalizationTime;
};

TEST_F(EventTrackingSitesTest, APlayersKillingHitCountsTheKillWithItsWeapon) {
  SceneObject& hog = *Sector().Find(12);
  hog.State = StatePart{};
  ObjectState hit;
  hit.AttackHit = AttackHitPart{12, 1, 9999, false, false, 11};
  SceneObject& player = *Sector().Find(1);
  player.State.Current = hit;
  player.State.Next = NextObjectState{ObjectState::MakeNothing(), kept + 100};
  AdvanceTo(state, kTrackingAccount, kept + 100);
  ASSERT_TRUE(Sector().Find(12)->State.Current.Dying);
  EXPECT_EQ(Daily(902), R"({"k":{"n":[{"t":2,"r":999,"c":1}]}})");
  EXPECT_EQ(IsChallengeCompleted((*state.Challenges->All)[2]), true) << "the hog challenge";
}

TEST_F(EventTrackingSitesTest, MinedAndCollectedResourcesCountWhatThePlayerKept) {
  const int32_t before = Held(3);
  Sector().Find(9)->Resource->Mining->ChopsRemains = 1;
  ObjectState mining;
  mining.Mining = MiningPart{9, 1, 1, 1};
  SceneObject& player = *Sector().Find(1);
  player.State.Current = mining;
  player.State.Next = NextObjectState{ObjectState::MakeNothing(), kept + 2000};
  AdvanceTo(state, kTrackingAccount, kept + 2000);
  const int32_t mined = Held(3) - before;
  ASSERT_GT(mined, 0) << "the pine tree gave its logs";
  EXPECT_EQ(Daily(901), R"({"c":{"i":[{"t":3,"r":999,"c":)" + std::to_string(mined) + "}]}}");

  // The rush holds two pine logs; collecting it puts them on the belt, then into the pockets.
  SceneObject& rush = *Sector().Find(10);
  ASSERT_TRUE(rush.Storage);
  ItemStorage& loot = *Sector().Inventory.Find(rush.Storage->StorageId);
  loot.Items.Clear();
  loot.Slots.clear();
  loot.Add(0, Rows().Inventory.Item(3)->New(2));
  ObjectState collect;
  collect.Collect = TargetPart{rush.Id};
  player.State.Current = collect;
  CompleteCollect(state, Sector(), player, 0);
  EXPECT_EQ(Daily(901), R"({"c":{"i":[{"t":3,"r":999,"c":)" + std::to_string(mined + 2) + "}]}}");
}

TEST_F(EventTrackingSitesTest, CommandsThatOpenLearnClaimPlaceAndEnterReportTheirEvents) {
  ServerDraws draws = ServerDraws::Seeded(3);
  // The treasure opened for its loot.
  ApplySceneCommand(state, kTrackingAccount, "Scene.OpenTreasure", RawJson{R"({"c":14})"}, kept);
  EXPECT_EQ(Daily(903), R"({"l":{"c":[{"t":100006,"r":999,"c":1}]}})");

  // The blueprint in the bag's slot 7, learnt the first time only.
  ItemStorage& bag = *PocketsWithBackpack(state).back();
  const std::string blueprint = R"({"i":1,"s":)" + std::to_string(bag.Id) + R"(,"x":7})";
  ApplyInventoryCommand(state, kTrackingAccount, "Inventory.ApplyBlueprint", RawJson{blueprint},
                        kept);
  EXPECT_EQ(Daily(904), R"({"b":{"r":999,"c":1}})");

  // A session chest's prize claimed.
  state.SessionChests.Current = json::FromJsonStr<SessionChestRecord>(R"({"p":[{"p":{}}]})");
  ApplyAdsCommand(state, kTrackingAccount, draws, "SessionChest.ClaimReward", RawJson{R"({"i":0})"},
                  kept);
  EXPECT_EQ(Daily(907), R"({"s":{"r":999,"c":1}})");

  // A freshly crafted campfire placed in the sector.
  Item campfire = Rows().Inventory.Item(200001)->New(1);
  campfire.IsFreshlyCrafted = true;
  Pockets().Add(11, campfire);
  const std::string place =
      R"({"c":1,"s":)" + std::to_string(Pockets().Id) + R"(,"o":11,"m":{"p":{"x":4,"y":4},"a":0}})";
  ApplyInventoryCommand(state, kTrackingAccount, "Inventory.PlaceItem", RawJson{place}, kept);
  EXPECT_EQ(IsChallengeCompleted((*state.Challenges->All)[1]), true) << "the campfire built";

  // Out of the sector onto the map and in again: the home sector visited.
  ApplyMapCommand(state, kTrackingAccount, "MapManager.MoveOutScene", RawJson{"{}"}, kept);
  ApplyMapCommand(state, kTrackingAccount, "MapManager.MoveInScene", RawJson{"{}"}, kept);
  EXPECT_EQ(Daily(908), R"({"v":{"i":[{"t":700,"v":1},{"t":1,"v":0}]}})");
}

TEST_F(EventTrackingSitesTest, ExperienceCountsItsWholePointsAndAnUpgradeCountsAsBuilt) {
  GainPlayerExperience(state, 7.9);
  EXPECT_EQ(Daily(905), R"({"x":{"r":999999,"c":7}})");

  // Object 4 becomes walls whose upgrade, stone walls, finishes within the minute.
  ChallengeRecord walls;
  walls.Id = 909;
  walls.Build.emplace().Goal.emplace().Objects =
      std::vector<ChallengeGoalEntry>{*json::FromJsonStr<ChallengeGoalEntry>(R"({"t":200007})")};
  state.Challenges->All->push_back(walls);
  Sector().Find(4)->TypeId = 200006;
  Sector().Find(4)->Saleable = SaleablePart{UpgradeRun{kept, kept + 60000, {}}};
  AdvanceTo(state, kTrackingAccount, kept + 60000);
  EXPECT_EQ(IsChallengeCompleted(state.Challenges->All->back()), true);
}

TEST_F(EventTrackingSitesTest, OnlineSecondsCountOnlyInsideTheActiveWindow) {
  // The seconds of the daily online challenge, which the advances add up.
  const auto online = [this] {
    for (const ChallengeRecord& challenge : *state.Challenges->All) {
      if (challenge.Id == 906) return challenge.Daily->Goal->BeOnline->CompletedAmount;
    }
    return -1.0;
  };
  AdvanceTo(state, kTrackingAccount, kTrackingSignIn);
  state.Common.LastActivityTime = kTrackingSignIn;
  const double before = online();
  AdvanceTo(state, kTrackingAccount, kTrackingSignIn + 90 * 1000);
  EXPECT_DOUBLE_EQ(online() - before, 90);
  // The active window is an hour from the last activity: the rest of it counts, then none.
  AdvanceTo(state, kTrackingAccount, kTrackingSignIn + 3 * 60 * 60 * 1000);
  EXPECT_DOUBLE_EQ(online() - before, 3600);
}

}  // namespace
}  // namespace local_server
