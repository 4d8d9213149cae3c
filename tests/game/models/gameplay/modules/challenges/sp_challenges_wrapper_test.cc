// The challenges module: its reads, fresh ids, rewards, claims with their undo, rerolls and the
// two checks with their messages.

#include "game/models/gameplay/modules/challenges/sp_challenges_wrapper.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/models/network/logic_exception.h"
#include "game/models/gameplay/modules/account/resources.h"
#include "game/models/gameplay/modules/account/user_account_data.h"
#include "game/models/gameplay/modules/challenges/challenge_notifications.h"
#include "game/models/gameplay/modules/challenges/static_challenges_data.h"
#include "game/models/gameplay/modules/challenges/user_challenges_data.h"
#include "game/models/gameplay/modules/effects/user_effect_data.h"
#include "game/models/gameplay/notifications/game_notification_wrapper.h"
#include "json/json_main.h"
#include "support/hero_fixture.h"

namespace game {
namespace {

// Types: 1 build (10 points), 2 craft one-time (15 points and 4 crystals), 3 kill (5 crystals),
// 4 daily (15 points), 5 craft infinite (nothing).
constexpr const char* kWrapperStatic =
    R"({"ch":{"r":3,"t":[{"i":1,"g":1,"r":{"p":10},"b":{}},)"
    R"({"i":2,"g":2,"r":{"p":15,"c":4},"c":{"t":1}},{"i":3,"g":3,"r":{"c":5},"k":{"t":2}},)"
    R"({"i":4,"g":4,"r":{"p":15},"d":{}},{"i":5,"g":2,"r":{},"c":{"t":2}}]}})";

// Each test gets its own fixture object, so changes made by one test never reach another. The
// starting account has 10 crystals, 1 point, 2 of the 3 allowed rerolls used, the next free id 20,
// and five challenges with ids 11 to 15, one for each static type in order.
class SpChallengesWrapperTest : public test::HeroFixture {
 protected:
  SpChallengesWrapperTest() {
    SetStatic(kWrapperStatic);
    data->AccountData = std::make_shared<UserAccountData>();
    data->AccountData->Resources = std::make_shared<Resources>(Resources::OfCrystals(10));
    // The challenges start at chosen stages of progress: 11 has one of its two objects built, 12
    // has crafted 1 of 3, 13 stands at 0/2 and 1/1, 14 is full at 10/10, and 15 has an empty item
    // list, which counts as completed. The expected messages and amounts in the tests below depend
    // on these numbers.
    data->ChallengesData = json::FromJsonStr<std::shared_ptr<UserChallengesData>>(
        R"({"n":20,"p":1,"l":2,"c":[)"
        R"({"i":11,"t":1,"b":{"g":{"o":[{"t":1,"b":1},{"t":2,"b":0}]}}},)"
        R"({"i":12,"t":2,"c":{"g":{"i":[{"t":1,"r":3,"c":1}]}}},)"
        R"({"i":13,"t":3,"k":{"g":{"n":[{"t":5,"r":2,"c":0},{"r":1,"c":1}]}}},)"
        R"({"i":14,"t":4,"d":{"g":{"o":{"r":10,"c":10}}}},)"
        R"({"i":15,"t":5,"c":{"g":{"i":[]}}}]})");
  }

  SpChallengesWrapper& Challenges() { return *user->Challenges(); }
  // Ids come in list order, so a comparison checks the place of each challenge as well as its
  // presence.
  std::vector<int32_t> Ids() {
    std::vector<int32_t> ids;
    for (const auto& challenge : Challenges().All()) ids.push_back(challenge->Id);
    return ids;
  }
  // The challenge has no id of its own; Add and Reroll are expected to give it one. The craft part
  // has an empty goal and is set whatever the type id is, which fits the callers, as they pass the
  // craft types 2 and 5.
  std::shared_ptr<Challenge> Fresh(int32_t typeId) {
    auto challenge = std::make_shared<Challenge>();
    challenge->TypeId = typeId;
    challenge->Craft = std::make_shared<CraftChallenge>();
    challenge->Craft->Goal = std::make_shared<CraftChallengeGoal>();
    return challenge;
  }
  // Turns a check into text that can be compared: the message of the LogicException, or "allowed"
  // when nothing is thrown. The exception's code must also be 0. An exception of another kind is
  // not caught here and fails the test.
  static std::string Refusal(const std::function<void()>& check) {
    try {
      check();
    } catch (const core::LogicException& e) {
      EXPECT_EQ(e.Code(), 0);
      return e.what();
    }
    return "allowed";
  }
  double Crystals() const { return data->AccountData->Resources->Crystals; }
};

TEST_F(SpChallengesWrapperTest, ReadsAnswerFromThePartAndNothingWithoutIt) {
  EXPECT_EQ(Ids(), (std::vector<int32_t>{11, 12, 13, 14, 15}));
  EXPECT_EQ(Challenges().Points(), 1);
  EXPECT_EQ(Challenges().Rerolls(), 2);
  EXPECT_EQ(Challenges().One(13)->TypeId, 3);
  EXPECT_FALSE(Challenges().One(99));
  // The index counts from zero, so 14, the fourth in the list, gives 3.
  EXPECT_EQ(Challenges().IndexOf(*Challenges().One(14)), 3);
  // A challenge that is not in the list gives -1 and does not throw.
  EXPECT_EQ(Challenges().IndexOf(Challenge{}), -1);
  EXPECT_EQ(Refusal([&] { (void)Challenges().Required(99); }),
            "Couldn't find [ 99 ] challenge. There are only [ 11, 12, 13, 14, 15 ].");

  // With the whole challenges part gone, the reads must still answer: an empty list, zero points
  // and no count by category. Required still refuses, and with no ids to join its message keeps
  // just the two spaces between the brackets.
  data->ChallengesData = nullptr;
  EXPECT_TRUE(Challenges().All().empty());
  EXPECT_EQ(Challenges().Points(), 0);
  EXPECT_FALSE(Challenges().ReceivedChallengesCountByCategory());
  EXPECT_EQ(Refusal([&] { (void)Challenges().Required(1); }),
            "Couldn't find [ 1 ] challenge. There are only [  ].");
}

TEST_F(SpChallengesWrapperTest, AddingGivesFreshIdsAndRecordsAOneTimeTypeOnce) {
  Challenges().Add(Fresh(2));
  // With an index the new challenge replaces the one at that place. The first Add appends id 20;
  // this one takes id 21 and puts it at place 0, so 11 drops out and the list still ends with 20.
  Challenges().Add(Fresh(2), 0);
  EXPECT_EQ(Ids(), (std::vector<int32_t>{21, 12, 13, 14, 15, 20}));
  EXPECT_EQ(data->ChallengesData->NextId, 22);
  // Type 2 was added twice but is recorded once.
  EXPECT_EQ(data->ChallengesData->ReceivedChallengeTypeIds, std::vector<int32_t>{2});
  // Type 5 is an infinite craft, so it takes id 22 and leaves the record of received types as it
  // was.
  Challenges().Add(Fresh(5));
  EXPECT_EQ(data->ChallengesData->ReceivedChallengeTypeIds, std::vector<int32_t>{2});

  // Seven challenges are now in the list, so the valid places are 0 to 6 and 7 is the first one
  // refused. The check has to come before an id is taken, or NextId would move on to 24.
  EXPECT_EQ(Refusal([&] { Challenges().Add(Fresh(5), 7); }),
            "Couldn't add challenge:specified index [ 7 ] is out of total challenges [ 7 ] range.");
  EXPECT_EQ(data->ChallengesData->NextId, 23) << "a refused add changes nothing";
}

TEST_F(SpChallengesWrapperTest, ARewardGivesPointsRaisedByTheEffectOrOnlyWithoutThemCrystals) {
  // Crafting 2 more brings challenge 12 from 1/3 to 3/3. Running the claim through Refusal shows
  // the message if it is refused.
  EXPECT_EQ(Refusal([&] {
              (void)Challenges().One(12)->Craft->Goal->Items[0]->Crafted(2);
              (void)Challenges().ClaimReward(12);
            }),
            "allowed");
  // The account had 1 point, and 1 + 15 = 16. Type 2 lists crystals as well, but a reward with
  // points gives the points alone.
  EXPECT_EQ(Challenges().Points(), 16) << "15 points, the 4 crystals not given";
  EXPECT_EQ(Crystals(), 10);

  // An effect of 0.5 adds half to the points of the claims that follow.
  data->EffectData = json::FromJsonStr<std::shared_ptr<UserEffectData>>(
      R"({"n":2,"e":[{"i":1,"p":6,"x":{"v":0.5}}]})");
  (void)Challenges().ClaimReward(14);
  // The 16 points from before plus 22 make 38.
  EXPECT_EQ(Challenges().Points(), 38) << "15 x 1.5 = 22.5, truncated";

  (void)Challenges().ClaimReward(13);
  // Type 3 has no points, so its 5 crystals are given: 10 + 5 = 15. The effect is still in place
  // and does not raise crystals. Challenge 13 is claimed at 0/2, because ClaimReward itself does
  // not test the goal; that is the work of EnsureCanClaimReward.
  EXPECT_EQ(Crystals(), 15);
  EXPECT_EQ(Challenges().Points(), 38);
}

TEST_F(SpChallengesWrapperTest, AClaimsUndoPutsTheChallengeBackUntakenAndTakesThePointsBack) {
  // This pointer keeps the challenge reachable after the claim takes it off the list, so its flag
  // can be read and its identity compared after the undo.
  const auto build = Challenges().One(11);
  (void)build->Build->Goal->Objects[1]->MakeBuilt();
  // Events are counted from here, so those raised while the test was being set up do not matter.
  const size_t before = modelEvents->Recorded().size();
  const auto undo = Challenges().ClaimReward(11);
  EXPECT_EQ(Ids(), (std::vector<int32_t>{12, 13, 14, 15}));
  EXPECT_TRUE(build->IsRewardTaken);
  EXPECT_EQ(Challenges().Points(), 11);
  ASSERT_EQ(modelEvents->Recorded().size(), before + 1);
  EXPECT_EQ(modelEvents->Recorded().back(),
            "SpChallengesWrapper.OnChanged(IGameplayModelReadonly)");

  undo->Undo(*model);
  EXPECT_EQ(Ids(), (std::vector<int32_t>{11, 12, 13, 14, 15}));
  // The undo brings back the same object, not an equal copy, and at its old place in front of 12.
  EXPECT_EQ(Challenges().One(11), build);
  EXPECT_FALSE(build->IsRewardTaken);
  EXPECT_EQ(Challenges().Points(), 1);
  EXPECT_EQ(modelEvents->Recorded().size(), before + 2) << "OnChanged again on undo";
  // A reward already taken gives nothing again.
  build->IsRewardTaken = true;
  (void)Challenges().Complete(build);
  // With the flag set by hand, completing the challenge again must leave 1 point and not make it
  // 11.
  EXPECT_EQ(Challenges().Points(), 1);
}

TEST_F(SpChallengesWrapperTest, TheClaimCheckRefusesInItsOrderAndListsTheProgress) {
  // Challenge 16 is both taken and unfinished at 1/10, so it shows which refusal comes first. It
  // is pushed straight into the list so that it keeps the id from its JSON.
  data->ChallengesData->All->push_back(json::FromJsonStr<std::shared_ptr<Challenge>>(
      R"({"i":16,"t":4,"r":1,"d":{"g":{"o":{"r":10,"c":1}}}})"));
  // Challenge 17 has no completed amount at all, so its refusal ends after "goal is not
  // completed." with no progress list.
  data->ChallengesData->All->push_back(
      json::FromJsonStr<std::shared_ptr<Challenge>>(R"({"i":17,"t":4,"d":{"g":{"o":{"r":10}}}})"));
  // Type ids print by their enumeration names where they have one.
  const auto object = [](int32_t id) { return ToString(static_cast<SceneObjectTypeId>(id)); };
  const auto item = [](int32_t id) { return ToString(static_cast<InventoryItemTypeId>(id)); };
  const std::string progress = "goal is not completed. Current progress: ";
  // In the row for 13 the second target has no type id, so its name prints as nothing and leaves
  // two spaces before the arrow. 14 passes because it is at 10/10, and 15 because it has no items
  // left to craft.
  const std::pair<int32_t, std::string> cases[] = {
      {16, "Couldn't get reward for challenge [ Id: 16 | TypeId: 4 ]: reward is already taken."},
      {17, "Couldn't get reward for challenge [ Id: 17 | TypeId: 4 ]: goal is not completed. "},
      {11, "Couldn't get reward for challenge [ Id: 11 | TypeId: 1 ]: " + progress + "[ " +
               object(1) + " \u2192 IsBuilt: True, " + object(2) + " \u2192 IsBuilt: False ]"},
      {12, "Couldn't get reward for challenge [ Id: 12 | TypeId: 2 ]: " + progress + "[ " +
               item(1) + " \u2192 1/3 ]"},
      {13, "Couldn't get reward for challenge [ Id: 13 | TypeId: 3 ]: " + progress + "[ " +
               object(5) + " \u2192 0/2,  \u2192 1/1 ]"},
      {14, "allowed"},
      {15, "allowed"},
  };
  for (const auto& [caseId, refusal] : cases) {
    // Lambdas could not capture a structured binding before C++20, so the id is copied into an
    // ordinary variable.
    const auto id = caseId;
    EXPECT_EQ(Refusal([&] { Challenges().EnsureCanClaimReward(id); }), refusal) << id;
  }
}

TEST_F(SpChallengesWrapperTest, ARerollKeepsThePlaceGivesAFreshIdAndCountsUpToTheLimit) {
  struct Case {
    int32_t id;
    int32_t rerolls;
    const char* refusal;
  };
  // Challenge 14 is daily and also completed, yet the refusal names Daily, so that check comes
  // before the one for completion. The two rows for 12 sit on either side of the limit of 3 from
  // the static data: 2 used rerolls still allow one more, 3 do not.
  const Case cases[] = {
      {14, 0, "Couldn't reroll challenge [ Id: 14 | TypeId: 4 ]: it is Daily."},
      {15, 0, "Couldn't reroll challenge [ Id: 15 | TypeId: 5 ]: it is completed."},
      {12, 2, "allowed"},
      {12, 3,
       "Couldn't reroll challenge [ Id: 12 | TypeId: 2 ]: user reached [ 3 ] maximum of allowed "
       "rerolls."},
  };
  for (const Case& c : cases) {
    data->ChallengesData->Rerolls = c.rerolls;
    EXPECT_EQ(Refusal([&] { Challenges().EnsureCanReroll(c.id); }), c.refusal) << c.id;
  }

  data->ChallengesData->Rerolls = 2;
  // Empties the queue first, so that the notification taken after the reroll can only be the
  // reroll's own.
  while (user->Notifications()->Dequeue()) {
  }
  Challenges().Reroll(12, Fresh(2));
  // The new challenge takes id 20 and the place of 12, second in the list.
  EXPECT_EQ(Ids(), (std::vector<int32_t>{11, 20, 13, 14, 15}));
  EXPECT_EQ(Challenges().Rerolls(), 3);
  // A reroll records a one-time type just as Add does.
  EXPECT_EQ(data->ChallengesData->ReceivedChallengeTypeIds, std::vector<int32_t>{2});
  const auto events = modelEvents->Recorded();
  EXPECT_NE(std::find(events.begin(), events.end(),
                      "SpChallengesWrapper.OnChanged(IGameplayModelReadonly)"),
            events.end());
  const auto notice = user->Notifications()->Dequeue();
  // The cast gives null both for an empty queue and for a notification of another type, so one
  // check covers both.
  EXPECT_TRUE(std::dynamic_pointer_cast<const ChallengeRerollNotification>(notice));
}

}  // namespace
}  // namespace game
