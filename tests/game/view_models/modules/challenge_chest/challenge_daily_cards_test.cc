// The card-based daily challenges: the strip's first three cards, each card's opening state, texts
// and timer, its rows of challenges with their points, and its one request per tap.

#include "game/view_models/modules/challenge_chest/challenge_daily_view_model.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/date_time.h"
#include "game/models/gameplay/composite_model.h"
#include "game/models/gameplay/modules/challenges/challenge.h"
#include "game/models/gameplay/modules/challenges/commands/open_daily_card_cmd.h"
#include "game/models/gameplay/modules/challenges/daily_challenge_card.h"
#include "game/models/gameplay/modules/challenges/sp_challenges_wrapper.h"
#include "game/models/gameplay/modules/challenges/user_challenges_data.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/user_game_data.h"
#include "json/json_main.h"
#include "support/player_world.h"
#include "support/scene_cmd_fixture.h"
#include "support/served_static_data.h"
#include "support/view_models/social_screens_fixture.h"

namespace game {
namespace {

using OpenServer = test::SceneCmdServer<OpenDailyCardIn, OpenDailyCardOut>;

// Types 1 (10 points), 2 (20), 3 (none), 4 (5); object 700 "Wolf", item 10 "Log", chest object
// 701 "Crate"; opening a card pays 40 points and 3 crystals.
constexpr const char* kCardStatics =
    R"({"ch":{"t":[{"i":1,"g":1,"r":{"p":10},"d":{}},{"i":2,"g":1,"r":{"p":20},"d":{}},)"
    R"({"i":3,"g":1,"r":{},"d":{}},{"i":4,"g":1,"r":{"p":5},"d":{}}],"cp":{"p":40,"g":3}},)"
    R"("i":{"i":[{"i":10,"n":{"c":"Log"}}]},)"
    R"("s":{"t":[],"r":[],"b":[],"v":[],"s":[{"i":700,"de":{"n":{"c":"Wolf"}}},{"i":701,"de":{"n":{"c":"Crate"}}}]}})";

// Card 1's challenges: a kill of 3 wolves (done), a collect of 4 logs, a loot of 2 crates and a
// stay-online goal.
constexpr const char* kCardChallenges =
    R"([{"i":11,"t":1,"d":{"g":{"k":{"n":[{"t":700,"r":3,"c":3}]}}}},)"
    R"({"i":12,"t":2,"d":{"g":{"c":{"i":[{"t":10,"r":4,"c":1}]}}}},)"
    R"({"i":13,"t":3,"d":{"g":{"l":{"c":[{"t":701,"r":2,"c":0}]}}}},)"
    R"({"i":14,"t":4,"d":{"g":{"o":{"r":60,"c":0}}}}])";

// One card as a test describes it. The offset is taken from the fixture's clock when Cards runs: 0
// means exactly now, a negative number a moment already past, and an empty value a card that
// carries no time at all.
struct CardSpec {
  int32_t id;
  bool opened;
  std::optional<int64_t> availableIn;  // seconds from now
};

// Holds one signed-in player and at most one strip. Tests change the player's cards with Cards and
// create the strip with Show; either may come first, since the strip fills when enabled and again
// when the cards report a change.
class ChallengeDailyCardsTest : public test::SocialScreensFixture {
 protected:
  // The base set-up runs first because the statics and the localization it provides are filled
  // here. The texts echo their arguments, so an assertion such as "kill 3 Wolf" proves the key,
  // the argument order and the values together.
  void SetUp() override {
    SocialScreensFixture::SetUp();
    statics->Set(test::ReadStaticData(kCardStatics));
    localization->texts[ChallengeDailytemViewModel::TitleKey] = "Card {0}";
    localization->texts[ChallengeDailytemViewModel::OpenTextKey] = "after {0}";
    localization->texts[ChallengeDailytemViewModel::KillTaskTextKey] = "kill {0} {1}";
    localization->texts[ChallengeDailytemViewModel::CollectTaskTextKey] = "collect {0} {1}";
    localization->texts[ChallengeDailytemViewModel::LootTaskTextKey] = "loot {0} {1}";
    for (const char* name : {"Wolf", "Log", "Crate"}) localization->texts[name] = name;
    auto data = test::NewPlayerWorldData();
    data->ChallengesData = std::make_shared<UserChallengesData>();
    // This pointer owns nothing. Cards and the tests edit the player through it after signing in,
    // so they depend on SignIn keeping this very object: with a copy in the model, their edits
    // would not reach the strip.
    player = data.get();
    SignIn(data);
    ConnectCluster();
    Frame();
  }
  // A test may end with no strip or with one it has already disabled, so both are checked. The
  // strip goes before the base tear-down, while the services it was enabled with are still there.
  void TearDown() override {
    if (strip && strip->Enabled()) strip->Disable();
    strip.reset();
    SocialScreensFixture::TearDown();
  }
  // Replaces the whole daily set with new cards in the given order and lets one frame deliver the
  // change. All offsets share a single reading of the clock, so {2, false, -1} becomes a card 2
  // whose time passed one second before now.
  void Cards(const std::vector<CardSpec>& specs) {
    const base::DateTime now = clock->UtcNow();
    Edit([&](CompositeModel& model) {
      auto daily = std::make_shared<OldUserDailyChallengesData>();
      for (const CardSpec& spec : specs) {
        auto card = std::make_shared<DailyChallengeCard>();
        card->Id = spec.id;
        card->IsOpened = spec.opened;
        // Without an offset the time stays unset, which is a different state from an offset of 0:
        // after an opened card 1, a card without a time can open, while one at exactly its time
        // cannot yet.
        if (spec.availableIn) {
          card->WillBeAvailableAt = now + base::TimeSpan::FromSeconds(*spec.availableIn);
        }
        daily->Cards.push_back(card);
      }
      // The new set is in place before the change is queued, so a strip that refreshes on it reads
      // the new cards and not the old ones.
      player->ChallengesData->OldDaily = daily;
      model.User().Challenges()->OnChanged.Enqueue();
    });
    Frame();
  }
  void Show() {
    strip = std::make_shared<ChallengeDailyViewModel>();
    strip->Enable();
    Frame();
  }

  UserGameData* player = nullptr;
  std::shared_ptr<ChallengeDailyViewModel> strip;
};

// Runs each state through the same strip, so anything left over from the previous case would show
// as a failure. The expected title comes from the position and not the card's id: card 5 in the
// first place reads "Card 1".
TEST_F(ChallengeDailyCardsTest, EachCardShowsWhetherItOpensAndWhatItWaitsFor) {
  struct Case {
    const char* name;
    std::vector<CardSpec> cards;
    // Zero-based place in the strip, not a card id.
    size_t shown;
    bool canOpen;
    bool needActivate;
    std::string openText;
    bool timer;
  };
  // The time must be strictly past: offset 0 still waits, offset -1 opens. A waiting card shows
  // either the text naming its predecessor or a timer, not both. The predecessor wraps around, so
  // the first place names 3 as the one before it, and card 5 looks to card 7, the last of its set.
  const std::vector<Case> cases = {
      {"card 1 without a time", {{1, false, {}}, {2, false, {}}}, 0, true, false, "", false},
      {"card 2 after a closed card 1",
       {{1, false, {}}, {2, false, {}}},
       1,
       false,
       true,
       "after 1",
       false},
      {"card 2 without a time after an opened card 1",
       {{1, true, {}}, {2, false, {}}},
       1,
       true,
       false,
       "",
       false},
      {"card 2 at exactly its time",
       {{1, true, {}}, {2, false, 0}},
       1,
       false,
       true,
       "after 1",
       false},
      {"card 2 a second past its time", {{1, true, {}}, {2, false, -1}}, 1, true, false, "", false},
      {"card 2 an hour ahead", {{1, true, {}}, {2, false, 3600}}, 1, false, true, "", true},
      {"an opened card", {{1, true, {}}}, 0, false, false, "after 3", false},
      {"card 5 after card 7 in the ring",
       {{5, false, -1}, {6, false, {}}, {7, true, {}}},
       0,
       true,
       false,
       "",
       false},
  };
  // Enabled before the first case, so every case reaches the strip through the change Cards queues
  // and not through the fill at enabling.
  Show();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Cards(c.cards);
    const auto& card = *strip->Items[c.shown];
    EXPECT_EQ(card.CanOpen.Value(), c.canOpen);
    EXPECT_EQ(card.NeedActivate.Value(), c.needActivate);
    EXPECT_EQ(card.OpenText.Value().value_or(""), c.openText);
    EXPECT_EQ(!card.OpenTimer.Value().value_or("").empty(), c.timer);
    EXPECT_EQ(card.Title.Value(), "Card " + std::to_string(c.shown + 1));
  }
}

// Four challenges make four rows. Their types give 10, 20, nothing and 5 points, hence the total
// of 35; the last row counts towards it although it has no text.
TEST_F(ChallengeDailyCardsTest, ACardsRowsShowTheirTasksAndPointsAndTheOpeningReward) {
  Cards({{1, false, {}}});
  // No change is queued for this edit. It needs none, because the strip is created afterwards and
  // reads the challenges in its first fill.
  Edit([this](CompositeModel&) {
    player->ChallengesData->OldDaily->Cards[0]->Challenges =
        *json::FromJsonStr<std::vector<std::shared_ptr<Challenge>>>(std::string(kCardChallenges));
  });
  Show();
  const auto& card = *strip->Item1;
  ASSERT_EQ(card.Tasks.Count(), 4);
  EXPECT_EQ(card.PointsCount.Value(), 35);
  EXPECT_EQ(card.Tasks.At(0)->Name.Value(), "kill 3 Wolf");
  EXPECT_TRUE(card.Tasks.At(0)->IsCompleted.Value());
  EXPECT_EQ(card.Tasks.At(1)->Name.Value(), "collect 4 Log");
  EXPECT_EQ(card.Tasks.At(2)->Name.Value(), "loot 2 Crate");
  EXPECT_EQ(card.Tasks.At(2)->Count.Value(), 0) << "a type without points";
  EXPECT_EQ(card.Tasks.At(3)->Name.Value(), "") << "another goal has no task text";
  EXPECT_FALSE(card.Tasks.At(3)->IsCompleted.Value());
  EXPECT_EQ(card.CrystalCount.Value(), 3);
  EXPECT_EQ(card.OpenPointsCount.Value(), 40);
}

// Card 2 starts 90 seconds ahead: after 60 seconds it reads "30s", and after 31 more, 91 in all,
// the time has passed and the timer is empty. Card 3 waits because card 2 is still closed.
TEST_F(ChallengeDailyCardsTest, OnlyTheFirstThreeCardsAreShownAndTheTimerRunsOut) {
  Cards({{1, true, {}}, {2, false, 90}, {3, false, {}}, {4, false, {}}});
  Show();
  EXPECT_EQ(strip->Item3->NeedActivate.Value(), true);
  EXPECT_EQ(strip->Item2->OpenTimer.Value(), "90s");
  TickAfter(60);
  EXPECT_EQ(strip->Item2->OpenTimer.Value(), "30s") << "the tick counts the card down";
  TickAfter(31);
  EXPECT_EQ(strip->Item2->OpenTimer.Value().value_or(""), "");
  EXPECT_FALSE(strip->Item2->CanOpen.Value()) << "the card shows its new state at the next fill";
  // The offset counts from the clock as it stands after both ticks, so card 2's time is now 31
  // seconds past. The change queued here makes the fill that lets the card open.
  Cards({{1, true, {}}, {2, false, -31}, {3, false, {}}, {4, false, {}}});
  EXPECT_TRUE(strip->Item2->CanOpen.Value());
}

TEST_F(ChallengeDailyCardsTest, OneTapSendsOneRequestUntilItFinishes) {
  Cards({{1, false, {}}});
  Show();
  OpenServer server(*factory);
  strip->Item1->Open();
  Frame();
  ASSERT_TRUE(server.Sent());
  EXPECT_EQ(server.Method(), "Challenges.OpenDailyCard");
  // Keeps the first request's identity. An unchanged pointer after the second tap means no new
  // request was made, and a different one after the refusal means the card may send again.
  const auto first = server.network;
  strip->Item1->Open();
  Frame();
  EXPECT_EQ(server.network, first) << "a second tap while the request runs";
  server.Reject();
  Frame();
  strip->Item1->Open();
  Frame();
  EXPECT_NE(server.network, first);
  // Closed while the request runs: its end touches nothing.
  strip->Disable();
  server.Reject();
  Frame();
}

// Both endings are tried, since a reply and a refusal may take different paths back to a strip
// that no longer exists.
TEST_F(ChallengeDailyCardsTest, AnOpeningFinishingAfterTheStripClosedTouchesNothingOfIt) {
  for (const bool succeeds : {true, false}) {
    Cards({{1, false, {}}, {2, false, {}}});
    Show();
    OpenServer server(*factory);
    strip->Item1->Open();
    Frame();
    ASSERT_TRUE(server.Sent()) << succeeds;
    // A weak pointer watches the strip without prolonging its life. Once the fixture's own
    // reference is dropped, it expires only if the running request holds no strong reference.
    const std::weak_ptr<ChallengeDailyViewModel> gone = strip;
    strip->Disable();
    strip.reset();
    ASSERT_TRUE(gone.expired()) << "the opening under way keeps no hold of the strip";
    if (succeeds) {
      OpenDailyCardOut out;
      // The reply carries the next card's time, so after a success card 2 has a time, and after a
      // refusal it still has none.
      out.NextWillBeAvailableAt = clock->UtcNow() + base::TimeSpan::FromSeconds(60);
      server.Reply(out);
    } else {
      server.Reject();
    }
    Frame();
    // The player's cards took the answer; a strip shown again follows them and opens again.
    EXPECT_EQ(player->ChallengesData->OldDaily->Cards[1]->WillBeAvailableAt.has_value(), succeeds);
    Show();
    strip->Item1->Open();
    Frame();
    EXPECT_TRUE(server.Sent()) << succeeds;
    // Ends the second request too, so that nothing is left running when the next pass builds its
    // own server and strip.
    server.Reject();
    Frame();
    strip->Disable();
    strip.reset();
  }
}

}  // namespace
}  // namespace game
