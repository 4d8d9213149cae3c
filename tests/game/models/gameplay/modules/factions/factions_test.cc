// The player's factions: the static lookups and their messages, the merge that the faction
// wrappers follow, the reputation gain with its cap, the step claims, the achievements' tracking
// and claim rule, and the note reads with the player's generator.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/models/network/logic_exception.h"
#include "game/models/common/stateful_random.h"
#include "game/models/gameplay/modules/effects/user_effect_data.h"
#include "game/models/gameplay/modules/factions/new_faction_event_available_notification.h"
#include "game/models/gameplay/modules/factions/sp_factions_wrapper.h"
#include "game/models/gameplay/modules/factions/static_factions_data.h"
#include "game/models/gameplay/modules/factions/user_factions_data.h"
#include "game/models/gameplay/modules/hero/user_hero_data.h"
#include "game/models/gameplay/static_data.h"
#include "game/models/gameplay/undo_state.h"
#include "json/json_main.h"
#include "support/hero_fixture.h"
#include "support/recording_local_notification_service.h"
#include "support/scoped_service.h"

namespace game {
namespace {

// Runs one check and turns its result into text: the exception's message, or "allowed" when
// nothing is thrown. Only a LogicException is caught, and its code must be 0; another exception
// type leaves the helper and fails the test.
std::string FactionRefusal(const std::function<void()>& check) {
  try {
    check();
  } catch (const core::LogicException& e) {
    EXPECT_EQ(e.Code(), 0);
    return e.what();
  }
  return "allowed";
}

// Defenders: steps at 30 (Defender1, 2 stars), 75 (3 stars), 150 (Defender2, 1 star), 200 (2),
// 250 (3), 300 (4). Wizards: one step at 10. Achievements: the Defenders' kills of the hog (2) at
// 5, 10 and 20, notes (item 60 then 61) and medals (item 70); the Wizards' hog kills at 1. Notes:
// three of the Defenders.
constexpr const char* kFactionsStatic =
    R"("fc":{"w":5,"a":[)"
    R"({"i":1,"r":[{"p":30,"f":101,"s":2},{"p":75,"f":101,"s":3},{"p":150,"f":102,"s":1},)"
    R"({"p":200,"f":102,"s":2},{"p":250,"f":102,"s":3},{"p":300,"f":102,"s":4}]},)"
    R"({"i":2,"r":[{"p":10,"f":1,"s":2}]}],)"
    R"("c":{"a":[{"i":1003,"f":1,"l":[{"k":{"i":[2],"c":5}},{"k":{"i":[2],"c":10}},)"
    R"({"k":{"i":[2],"c":20}}]},{"i":3,"f":2,"l":[{"k":{"i":[2,3],"c":1}}]},)"
    R"({"i":1001,"f":1,"l":[{"c":{"i":60,"c":1}},{"c":{"i":61,"c":2}}]},)"
    R"({"i":1002,"f":1,"l":[{"g":{"t":70,"c":1}},{"g":{"t":70,"c":3}}]}]},)"
    R"("n":{"c":{"2":{"c":3}}},"q":{"i":{"i":[7,8]},"p":{"i":[9]}}}})";

// The player's record under that static data. The Defenders' hog count starts at 4 and the
// Wizards' at 0, so a single kill reaches the first level of both, at 5 and at 1. No note is
// collected yet.
constexpr const char* kFactionsPart =
    R"({"a":[{"t":1,"i":101,"r":0,"s":1,"c":0,"a":[{"t":1003,"k":{"c":4}},)"
    R"({"t":1001,"c":{"c":0}},{"t":1002,"g":{"c":0}}]},)"
    R"({"t":2,"i":1,"r":0,"s":1,"c":0,"a":[{"t":3,"k":{"c":0}}]}],)"
    R"("t":1800000000000,"r":{"n":0,"i":1},"n":{"i":[]}})";

class FactionsTest : public test::HeroFixture {
 protected:
  FactionsTest() {
    // The text begins with an opening brace that kFactionsStatic closes at its end, so the pieces
    // form valid JSON only when joined in this order.
    SetStatic(std::string(R"({"h":)") + test::kHeroLevels + "," + kFactionsStatic);
    SetPart(kFactionsPart);
    // The fixed seed makes each run draw the same numbers.
    data->Random = std::make_shared<StatefulRandom>(42);
  }
  // Replaces the whole factions part, so references taken earlier from Achievement or from the
  // records no longer point into the player's data. This is a separate void method because
  // ASSERT_TRUE returns from the function it stands in, which a constructor does not allow.
  void SetPart(const std::string& json) {
    data->Factions = json::FromJsonStr<std::shared_ptr<UserFactionsData>>(json);
    ASSERT_TRUE(data->Factions) << json;
    // The records were swapped without a merge, so the wrappers have to be told to follow them;
    // otherwise Defenders() would still work on the former record.
    Factions().Follow();
  }
  SpFactionsWrapper& Factions() { return *user->Factions(); }
  SpFactionWrapper& Defenders() { return Factions().Required(FactionType::Defenders); }
  const StaticFactionsData& Static() { return *staticData->Data()->Factions; }
  // Looks through the achievements of every faction for the type, so a test need not name the
  // faction. The reference is to the player's own record, which is why a test can hold it across
  // Track and Undo and see the values move.
  FactionAchievement& Achievement(FactionAchievementTypeId id) {
    for (const auto& faction : Factions().All()) {
      if (auto found = faction->Achievements().One(id)) return *found;
    }
    throw std::logic_error("no achievement");
  }
  // Counts the events of one name recorded at or after the index `from`. Tests take the size of
  // the recorded list as a mark before an action, which leaves out what setup or earlier steps
  // raised.
  int32_t Events(const std::string& name, size_t from) const {
    const auto recorded = modelEvents->Recorded();
    int32_t count = 0;
    for (size_t i = from; i < recorded.size(); ++i) {
      // The name is compared with its parameter list, so only an exact event counts and not one
      // whose name merely starts the same.
      count += recorded[i] == name + "(IGameplayModelReadonly)" ? 1 : 0;
    }
    return count;
  }
};

TEST_F(FactionsTest, StepsAreFoundInListOrderBelowAtAndBetweenThem) {
  const Faction& defenders = Static().Required(FactionType::Defenders);
  struct Case {
    int32_t reputation;
    FactionTitle title;
    int32_t stars;
  };
  // At 29 no step is reached, so the initial title with 1 star applies. A step counts from its own
  // value on: 30 already gives 2 stars, and 74 still does because the next step is at 75. Beyond
  // the last step, 1000 keeps the 4 stars of the step at 300.
  for (const Case& c : {Case{29, FactionTitle::Defender1, 1}, Case{30, FactionTitle::Defender1, 2},
                        Case{74, FactionTitle::Defender1, 2}, Case{150, FactionTitle::Defender2, 1},
                        Case{1000, FactionTitle::Defender2, 4}}) {
    SCOPED_TRACE(c.reputation);
    EXPECT_EQ(defenders.Title(c.reputation), c.title);
    EXPECT_EQ(defenders.Stars(c.reputation), c.stars);
  }
  // Below the first step there is no reward row at all, so Reward answers null while Title and
  // Stars fall back to their initial values.
  EXPECT_FALSE(defenders.Reward(29));
  // A copy is reordered, so the static data behind the fixture keeps its order for the checks
  // below.
  Faction unordered = defenders;
  std::swap(unordered.Rewards[0], unordered.Rewards[1]);  // 75 listed before 30
  // With 75 listed before 30, a reputation of 80 matches both and the later entry, 30, wins. The
  // lookup does not sort, so the steps must be listed in ascending order for the highest reached
  // one to be found.
  EXPECT_EQ(unordered.Reward(80)->Points, 30) << "the last match in list order, not the highest";

  EXPECT_EQ(FactionRefusal([&] { Static().Required(FactionType::Rogues); }),
            "Couldn't find [ Rogues ] faction. There are only [ Defenders, Wizards ].");
  EXPECT_EQ(FactionRefusal([&] { Faction::InitialTitleOf(static_cast<FactionType>(7)); }),
            "Couldn't find initial title for [ 7 ] faction.");
  // The known achievements are named in the order of the static list, not by number: 1003, 3,
  // 1001, 1002.
  EXPECT_EQ(
      FactionRefusal([&] { Static().Achievements.Required(FactionAchievementTypeId::KillEnemyR); }),
      "Couldn't find [ KillEnemyR ] faction achievement. There are only [ KillEnemyD, "
      "KillEnemyW, CollectNotesD, GetGoldMedalsD ].");
  EXPECT_EQ(FactionRefusal([&] { Static().Notes.Count(FactionNoteType::Rogues); }),
            "Couldn't find [ Rogues ] note.");
  // The quest lists in the static data hold two entries and one, so index 2 lies past the end of
  // either.
  EXPECT_EQ(FactionRefusal([&] { Static().Quests.Initial.Of(2); }),
            "Index was out of range. Must be non-negative and less than the size of the "
            "collection.");
  EXPECT_EQ(FactionRefusal([&] { Factions().Required(FactionType::Rogues); }),
            "Couldn't find [ Rogues ] faction. There are only [ Defenders, Wizards ].");
  EXPECT_TRUE(Factions().NextEventWillBeFirst());
}

TEST_F(FactionsTest, AMergeKeepsTheHeldWrappersAndFollowsAddedAndRemovedFactions) {
  // The wrapper's address and the record are noted before the merge. Comparing them afterwards
  // tells an update in place from a replacement that merely holds equal values.
  const ISpFactionWrapperReadonly* defenders = &Defenders();
  const auto held = data->Factions->All->front();
  // The incoming part changes the Defenders, leaves out the Wizards and adds the Rogues, so one
  // merge covers a kept, a removed and a new faction. The Defenders also arrive with one
  // achievement instead of their three.
  auto incoming = json::FromJsonStr<std::shared_ptr<UserFactionsData>>(
      R"({"a":[{"t":1,"i":101,"r":40,"s":2,"a":[{"t":1003,"k":{"c":6},"l":1}]},)"
      R"({"t":3,"i":201}],"t":1800000005000,"r":{"n":1,"i":1},"n":{"i":[{"t":2,"a":[1]}]}})");
  const size_t mark = modelEvents->Recorded().size();
  data->Factions->Update(*user, *incoming);
  EXPECT_EQ(data->Factions->All->front(), held) << "the record kept";
  EXPECT_EQ(&Defenders(), defenders) << "and its wrapper";
  EXPECT_EQ(Defenders().Reputation(), 40);
  EXPECT_EQ(Defenders().Achievements().All().size(), 1u) << "achievements merged by type";
  EXPECT_FALSE(Factions().One(FactionType::Wizards)) << "the removed faction's wrapper is gone";
  ASSERT_TRUE(Factions().One(FactionType::Rogues)) << "the new one has a wrapper";
  // Note types are numbered apart from factions: the Defenders are 1 as a faction but 2 as a note
  // type, as the "t":2 of the incoming note entry shows.
  EXPECT_EQ(Factions().Notes().AllOf(FactionNoteType::Defenders), (std::vector<int32_t>{1}));
  EXPECT_FALSE(Factions().NextEventWillBeFirst());
  // The whole merge raises a single event of the factions wrapper, however many factions it
  // changed, added or removed.
  EXPECT_EQ(Events("SpFactionsWrapper.OnChanged", mark), 1);

  // Dropping the held notes makes the next merge meet a missing part, which it cannot update in
  // place. The notes must then come from the incoming data, and reading them through the wrapper
  // shows that it follows the new object.
  data->Factions->Notes.reset();
  auto notes =
      json::FromJsonStr<std::shared_ptr<UserFactionsData>>(R"({"n":{"i":[{"t":2,"a":[2]}]}})");
  data->Factions->Update(*user, *notes);
  EXPECT_EQ(Factions().Notes().AllOf(FactionNoteType::Defenders), (std::vector<int32_t>{2}))
      << "an absent held part takes the incoming one";
}

// The last step of the Defenders, 300, is the cap. From 250, a gain of 100 would give 350, so 300
// is stored and the remaining 50 becomes the hero's experience.
TEST_F(FactionsTest, ReputationIsCappedAtTheLastStepAndTheExcessGoesToTheHero) {
  struct Case {
    const char* name;
    int32_t reputation;
    // The gain may be fractional while the stored reputation is whole: 100.9 points from zero
    // store 100, and the dropped fraction does not go to the hero.
    double points;
    // Zero means that no effect is present. With the effect of 0.5 a gain of 10 becomes 10 * (1 +
    // 0.5) = 15.
    double multiplier;
    int32_t stored;
    double experience;
  };
  const Case cases[] = {
      {"below the cap", 0, 100.9, 0, 100, 0},
      {"an effect of 0.5", 0, 10, 0.5, 15, 0},
      {"past the cap", 250, 100, 0, 300, 50},
      {"at the cap", 300, 20, 0, 300, 20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetPart(kFactionsPart);
    // The field only chooses whether the effect is there; its strength is the 0.5 written in the
    // JSON, so a case with another multiplier needs its own text.
    data->EffectData = json::FromJsonStr<std::shared_ptr<UserEffectData>>(
        c.multiplier > 0 ? R"({"n":2,"e":[{"i":1,"p":11,"l":{"v":0.5}}]})" : R"({"n":1,"e":[]})");
    // SetPart renews only the factions, so the experience left by the previous case has to be
    // cleared here.
    data->HeroData->Experience = 0;
    // Only the reputation is written, so the title and stars still hold the values of a new player
    // until GainReputation runs.
    data->Factions->All->front()->Reputation = c.reputation;
    Defenders().GainReputation(c.points);
    EXPECT_EQ(Defenders().Reputation(), c.stored);
    // Title and stars are derived again on every gain, even when the reputation cannot rise: the
    // case at the cap starts with Defender1 and 1 star and must end with Defender2 and 4.
    EXPECT_EQ(Defenders().Title(), Static().Required(FactionType::Defenders).Title(c.stored));
    EXPECT_EQ(Defenders().Stars(), Static().Required(FactionType::Defenders).Stars(c.stored));
    EXPECT_DOUBLE_EQ(data->HeroData->Experience, c.experience);
  }
}

// ClaimedReputation is the value of the last claimed step. A claim moves it over the steps that
// are reached and not yet claimed, and stops at the title and stars asked for.
TEST_F(FactionsTest, AClaimCoversTheReachedStepsUpToTheClaimedOne) {
  UserFaction& record = *data->Factions->All->front();
  // The four fields are written by hand and must agree: 260 lies past the step at 250, which is
  // the 3-star step of Defender2. With 150 claimed, the steps at 200 and 250 are open.
  record.Reputation = 260;
  record.Title = FactionTitle::Defender2;
  record.Stars = 3;
  record.ClaimedReputation = 150;
  EXPECT_EQ(FactionRefusal([&] { Defenders().EnsureCanClaimReward(FactionTitle::Defender2, 4); }),
            "Couldn't claim reward for [ Defender2 | 4 ] in [ Defenders ] faction: user has only "
            "[ Defender2 | 3 ].");
  EXPECT_EQ(FactionRefusal([&] { Defenders().EnsureCanClaimReward(FactionTitle::Defender2, 3); }),
            "allowed");
  Defenders().ClaimReward(FactionTitle::Defender2, 2);
  EXPECT_EQ(record.ClaimedReputation, 200) << "stops before the 3-star step of the title";
  // The stars stay at 3 while the reputation reaches the last step. The 4-star claim below still
  // succeeds, so ClaimReward goes by the reputation; comparing with the held title and stars is
  // left to EnsureCanClaimReward.
  record.Reputation = 300;
  Defenders().ClaimReward(FactionTitle::Defender2, 3);
  EXPECT_EQ(record.ClaimedReputation, 250) << "the 4-star step is not claimed";
  Defenders().ClaimReward(FactionTitle::Defender2, 4);
  EXPECT_EQ(record.ClaimedReputation, 300);
  // The player does hold 3 stars, so the first check passes. The refusal comes from the second
  // one: nothing is left above the claimed 300.
  EXPECT_EQ(FactionRefusal([&] { Defenders().EnsureCanClaimReward(FactionTitle::Defender2, 3); }),
            "Couldn't claim reward for [ Defender2 | 3 ] in [ Defenders ] faction: user already "
            "claimed reward for [ 300 ] reputation and there is nothing new.");
  // Repeating a claim is harmless for ClaimReward itself, which changes nothing instead of
  // throwing.
  Defenders().ClaimReward(FactionTitle::Defender2, 4);
  EXPECT_EQ(record.ClaimedReputation, 300) << "nothing left: nothing changes";
}

TEST_F(FactionsTest, KillsRaiseLevelsOfEveryFactionAndAreCappedAtTheLastLevel) {
  // Track runs the callback for each faction and answers one undo state for the entire call. Enemy
  // 2 is named by the kill achievements of both factions, so each kill counts twice over, once for
  // each.
  auto kill = [this](int32_t count) {
    return Factions().Track([count](SpFactionsWrapper::PointsTrack& track) {
      return track.Kill(static_cast<SceneObjectTypeId>(2), count);
    });
  };
  FactionAchievement& kills = Achievement(FactionAchievementTypeId::KillEnemyD);
  size_t mark = modelEvents->Recorded().size();
  // The Defenders go from 4 to 5 and the Wizards from 0 to 1, each exactly to its first level, so
  // one event is raised for each faction.
  const auto undo = kill(1);
  EXPECT_EQ(kills.KillEnemies->Count, 5);
  EXPECT_EQ(kills.Level, 1);
  EXPECT_EQ(Achievement(FactionAchievementTypeId::KillEnemyW).Level, 1) << "both factions count";
  EXPECT_EQ(Events("SpFactionAchievementsWrapper.OnChanged", mark), 2);
  mark = modelEvents->Recorded().size();
  undo->Undo(*model);
  EXPECT_EQ(kills.KillEnemies->Count, 4);
  EXPECT_EQ(kills.Level, 0);
  EXPECT_EQ(Achievement(FactionAchievementTypeId::KillEnemyW).Level, 0);
  EXPECT_EQ(Events("SpFactionAchievementsWrapper.OnChanged", mark), 2) << "queued again";

  mark = modelEvents->Recorded().size();
  (void)kill(30);
  // From 4, thirty kills would make 34. The count passes 5, 10 and 20 in one call and stops at 20,
  // the goal of the last level, so no surplus is kept.
  EXPECT_EQ(kills.KillEnemies->Count, 20) << "capped at the last level's count";
  EXPECT_EQ(kills.Level, 3);
  // One event is raised per level gained rather than per call: three for the Defenders and one for
  // the Wizards, who have a single level.
  EXPECT_EQ(Events("SpFactionAchievementsWrapper.OnChanged", mark), 3 + 1);
  (void)kill(5);
  EXPECT_EQ(kills.KillEnemies->Count, 20) << "at the max level nothing changes";

  EXPECT_EQ(FactionRefusal([&] {
              Defenders().Achievements().EnsureCanClaimReward(FactionAchievementTypeId::KillEnemyD);
            }),
            "allowed");
  Defenders().Achievements().ClaimReward(FactionAchievementTypeId::KillEnemyD);
  // One claim covers all the levels reached so far, from 0 straight to 3, rather than one level at
  // a time.
  EXPECT_EQ(kills.ClaimedLevel, 3);
  EXPECT_EQ(FactionRefusal([&] {
              Defenders().Achievements().EnsureCanClaimReward(FactionAchievementTypeId::KillEnemyD);
            }),
            "Couldn't claim reward for [ KillEnemyD ] achievement: it has max level.");
  // No medal has been counted, so the first level's goal of 1 is not met; the message names that
  // goal and the present count.
  EXPECT_EQ(
      FactionRefusal([&] {
        Defenders().Achievements().EnsureCanClaimReward(FactionAchievementTypeId::GetGoldMedalsD);
      }),
      "Couldn't claim reward for [ GetGoldMedalsD ] achievement: expected to have at least "
      "[ 1 ] points, but got [ 0 ].");
}

// One tracking call's undo takes back every faction's raises and the states the action answered
// besides, the latest first: each answered state is undone after the raises that followed it and
// before those that came before it.
TEST_F(FactionsTest, ATrackingCallsUndoRunsItsRaisesAndTheActionsStatesTheLatestFirst) {
  FactionAchievement& defenders = Achievement(FactionAchievementTypeId::KillEnemyD);
  FactionAchievement& wizards = Achievement(FactionAchievementTypeId::KillEnemyW);
  std::vector<std::string> seen;  // what each answered state finds when it is undone
  int32_t calls = 0;
  const auto undo = Factions().Track([&](SpFactionsWrapper::PointsTrack& track) {
    // The raise is already recorded in the state that Track builds, so Kill answers the empty
    // state. Returning it from the callback, as the other tests do, therefore does not undo a
    // raise twice.
    const auto raised = track.Kill(static_cast<SceneObjectTypeId>(2), 1);
    EXPECT_EQ(raised, UndoState::EmptyGameplay()) << "the raise is in the call's state";
    // The number is copied into the state below because `calls` goes on counting. The counts and
    // levels are captured by reference instead, so that they are read at the moment of the undo.
    const int32_t call = ++calls;
    return UndoState::Create<IGameplayModel>([&, call](IGameplayModel&) {
      seen.push_back(std::to_string(call) + ": " + std::to_string(defenders.KillEnemies->Count) +
                     "/" + std::to_string(wizards.Level));
    });
  });
  ASSERT_EQ(calls, 2) << "once per faction";
  EXPECT_EQ(defenders.KillEnemies->Count, 5);
  EXPECT_EQ(wizards.Level, 1);
  const size_t mark = modelEvents->Recorded().size();
  undo->Undo(*model);
  // The undo runs the second call's state first, with both raises still in place (5/1). Then the
  // Wizards' raise is taken back, the first call's state finds 5/0, and the Defenders' raise goes
  // last.
  EXPECT_EQ(seen, (std::vector<std::string>{"2: 5/1", "1: 5/0"}));
  EXPECT_EQ(defenders.KillEnemies->Count, 4);
  EXPECT_EQ(defenders.Level, 0);
  EXPECT_EQ(wizards.Level, 0);
  EXPECT_EQ(Events("SpFactionAchievementsWrapper.OnChanged", mark), 2) << "queued again";
}

TEST_F(FactionsTest, AnAchievementWithoutARowIsSkippedAndALevelPastTheListIsAtItsMax) {
  // Type 2004 has no row in the static data. It is put at the front of the list so that tracking
  // meets it before the Defenders' other achievements.
  data->Factions->All->front()->Achievements->insert(
      data->Factions->All->front()->Achievements->begin(),
      json::FromJsonStr<std::shared_ptr<FactionAchievement>>(R"({"t":2004,"k":{"c":0}})"));
  FactionAchievement& kills = Achievement(FactionAchievementTypeId::KillEnemyD);
  kills.Level = 7;  // the server's level past the three of the type
  (void)Factions().Track([](SpFactionsWrapper::PointsTrack& track) {
    return track.Kill(static_cast<SceneObjectTypeId>(2), 1);
  });
  // Level 7 cannot be looked up in a list of three, so it is treated as the maximum and the kill
  // is not added.
  EXPECT_EQ(kills.KillEnemies->Count, 4);
  EXPECT_EQ(Achievement(FactionAchievementTypeId::KillEnemyR).KillEnemies->Count, 0);
  EXPECT_EQ(Achievement(FactionAchievementTypeId::KillEnemyW).Level, 1) << "the others tracked";
}

TEST_F(FactionsTest, AnAchievementAtALevelBelowZeroIsSkippedAndTheOthersTracked) {
  FactionAchievement& kills = Achievement(FactionAchievementTypeId::KillEnemyD);
  // A negative level has no entry in the list of levels either. Tracking must pass over the
  // achievement and leave its level as it is, not reset it to 0.
  kills.Level = -1;
  (void)Factions().Track([](SpFactionsWrapper::PointsTrack& track) {
    return track.Kill(static_cast<SceneObjectTypeId>(2), 1);
  });
  EXPECT_EQ(kills.KillEnemies->Count, 4);
  EXPECT_EQ(kills.Level, -1);
  EXPECT_EQ(Achievement(FactionAchievementTypeId::KillEnemyW).Level, 1);
}

TEST_F(FactionsTest, AchievementRowsAreFoundByIdTheFirstOfARepeatedIdWithAndWithoutTheIndex) {
  // Id 5 appears twice with different factions, so the faction of the row found tells which of the
  // two was chosen.
  auto rows = *json::FromJsonStr<StaticFactionsAchievementsData>(
      R"({"a":[{"i":5,"f":1,"l":[]},{"i":6,"f":3,"l":[]},{"i":5,"f":2,"l":[]}]})");
  // The pass without the index has to come first, since Cache is applied to the same rows and
  // stays in force. Both ways must agree, so building the index may not let a later row replace an
  // earlier one.
  for (const bool cached : {false, true}) {
    if (cached) rows.Cache();
    ASSERT_TRUE(rows.One(static_cast<FactionAchievementTypeId>(5))) << cached;
    EXPECT_EQ(rows.One(static_cast<FactionAchievementTypeId>(5))->Faction, FactionType::Defenders)
        << cached;
    EXPECT_EQ(rows.One(static_cast<FactionAchievementTypeId>(6))->Faction, FactionType::Rogues)
        << cached;
    EXPECT_FALSE(rows.One(static_cast<FactionAchievementTypeId>(7))) << cached;
  }
  EXPECT_EQ(Static().Achievements.One(FactionAchievementTypeId::KillEnemyD)->Levels.size(), 3u)
      << "the served rows are indexed";
}

TEST_F(FactionsTest, ANoteReadDrawsOneMissingNoteAndCountsOnlyTheCurrentLevelsItem) {
  const auto read = [this](int32_t item) {
    return Factions().Notes().Read(static_cast<InventoryItemTypeId>(item),
                                   FactionNoteType::Defenders);
  };
  FactionAchievement& notes = Achievement(FactionAchievementTypeId::CollectNotesD);
  (void)read(61);
  EXPECT_EQ(Factions().Notes().CountOf(FactionNoteType::Defenders), 1) << "the entry made";
  EXPECT_EQ(notes.CollectNotes->Count, 0) << "item 61 is named by a later level only";
  // Three notes exist, numbered 0 to 2, so only 1 is missing and the result no longer depends on
  // the seed.
  data->Factions->Notes->All.front()->All = {0, 2};
  // A copy of the generator is advanced by one draw and compared by hash afterwards. This catches
  // a missing or an extra draw, either of which would shift all the numbers that follow.
  const std::shared_ptr<StatefulRandom> expected = data->Random->Clone();
  (void)expected->Next(0, 1);
  (void)read(60);
  // The new note is appended, so the list keeps the order of collection and is not sorted.
  EXPECT_EQ(Factions().Notes().AllOf(FactionNoteType::Defenders), (std::vector<int32_t>{0, 2, 1}));
  EXPECT_EQ(data->Random->CalcHash(), expected->CalcHash()) << "one draw for the one missing";
  EXPECT_EQ(notes.CollectNotes->Count, 1);
  EXPECT_EQ(notes.Level, 1);

  const int32_t before = data->Random->CalcHash();
  (void)read(60);
  EXPECT_EQ(data->Random->CalcHash(), before) << "all collected: no draw";
  // The achievement has moved on to level 1, whose item is 61, and no new note was collected, so
  // the count stays.
  EXPECT_EQ(notes.CollectNotes->Count, 1);

  // The part is saved as text before the refused read. The Rogues have no notes in the static
  // data, and the check must come before the player's entry is made.
  const std::string part = json::ToJsonStr(*data->Factions);
  EXPECT_EQ(FactionRefusal([&] {
              (void)Factions().Notes().Read(static_cast<InventoryItemTypeId>(60),
                                            FactionNoteType::Rogues);
            }),
            "Couldn't find [ Rogues ] note.");
  EXPECT_EQ(json::ToJsonStr(*data->Factions), part) << "a failed read leaves no entry";
}

TEST_F(FactionsTest, ANewQuestMayBeGivenFromTheNextEventTimeOn) {
  // The limit is inclusive: the very moment of the next event is allowed, and one second earlier
  // is refused.
  EXPECT_EQ(FactionRefusal(
                [&] { Factions().EnsureCanGiveNewQuest(data->Factions->NextEventWillAppearAt); }),
            "allowed");
  const base::DateTime before =
      data->Factions->NextEventWillAppearAt - base::TimeSpan::FromSeconds(1);
  // Only the start of the message is compared, because the text goes on with the time.
  EXPECT_NE(FactionRefusal([&] {
              Factions().EnsureCanGiveNewQuest(before);
            }).find("Couldn't give new faction quest at [ "),
            std::string::npos);
}

TEST_F(FactionsTest, OnCreatedPlansTheNewEventPushFromTheNormalizationTime) {
  const auto pushes = std::make_shared<test::RecordingLocalNotificationService>();
  const core::test::ScopedService<ILocalNotificationService> slot(pushes);
  // The delay of the push is counted from the normalization time, so it must be set before
  // OnCreated: 90 seconds before the event gives a delay of 90 seconds.
  data->NormalizationTime = data->Factions->NextEventWillAppearAt - base::TimeSpan::FromSeconds(90);
  Factions().OnCreated();
  ASSERT_EQ(pushes->Notifications().size(), 1u);
  EXPECT_EQ(pushes->Notifications()[0]->TypeId(),
            LocalNotificationTypeId::NewFactionEventAvailable);
  EXPECT_EQ(pushes->Notifications()[0]->Delay(), base::TimeSpan::FromSeconds(90));
}

}  // namespace
}  // namespace game
