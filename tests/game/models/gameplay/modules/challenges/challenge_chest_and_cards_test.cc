// The points chest (its pools, the move to the next chest, the opening) and the old daily cards
// (the ring, the three refusals, the opening reward and its undo).

#include "game/models/gameplay/modules/challenges/sp_challenge_chest_wrapper.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/clock.h"
#include "base/date_time.h"
#include "core/models/network/logic_exception.h"
#include "game/models/gameplay/modules/account/resources.h"
#include "game/models/gameplay/modules/account/user_account_data.h"
#include "game/models/gameplay/modules/challenges/daily_challenge_card.h"
#include "game/models/gameplay/modules/challenges/sp_challenges_wrapper.h"
#include "game/models/gameplay/modules/challenges/sp_old_daily_challenges_wrapper.h"
#include "game/models/gameplay/modules/challenges/static_challenges_data.h"
#include "game/models/gameplay/modules/challenges/user_challenges_data.h"
#include "json/json_main.h"
#include "support/hero_fixture.h"

namespace game {
namespace {

// Runs the points chest and the old daily cards directly on their wrappers, without commands or a
// server. A test sets the static pools and the player's part from JSON, calls a wrapper and reads
// the same part back to see the change. Checking and changing are separate calls, EnsureCanOpen
// and Open, and Refusal turns the first into text so that allowed and refused cases compare alike.
// The card tests also hold the clock still, because opening a card depends on the current time.
std::string Refusal(const std::function<void()>& check) {
  try {
    check();
  } catch (const core::LogicException& e) {
    // The refusals tested here share code 0. An exception of another type is not caught, so it
    // fails the test instead of passing for a refusal.
    EXPECT_EQ(e.Code(), 0);
    return e.what();
  }
  return "allowed";
}

// Builds a pool of consecutive ids at one price: Pool(1, 2, 100) gives
// {"e":[{"i":1,"p":100},{"i":2,"p":100}]}. A count of 0 gives an empty list, which stands for a
// pool without chests.
std::string Pool(int32_t firstId, int32_t count, int32_t points) {
  std::string json = R"({"e":[)";
  for (int32_t i = 0; i < count; ++i) {
    if (i > 0) json += ",";
    json += R"({"i":)" + std::to_string(firstId + i) + R"(,"p":)" + std::to_string(points) + "}";
  }
  return json + "]}";
}

class ChallengeChestAndCardsTest : public test::HeroFixture {
 protected:
  // Initial chests are numbered from 1 and cost 100 points, regular ones are numbered from 1000
  // and cost 50. The different prices show in the points which pool a chest came from.
  void SetUpChests(int32_t initial, int32_t regular) {
    SetStatic(R"({"ch":{"ip":)" + Pool(1, initial, 100) + R"(,"rp":)" + Pool(1000, regular, 50) +
              R"(,"cp":{"p":5,"g":2}}})");
  }
  void SetUpPart(const std::string& json) {
    data->ChallengesData = json::FromJsonStr<std::shared_ptr<UserChallengesData>>(json);
    // A failed ASSERT leaves only this helper, not the test that called it, so the JSON is printed
    // to find the cause.
    ASSERT_TRUE(data->ChallengesData) << json;
  }
  SpChallengesWrapper& Challenges() { return *user->Challenges(); }
  SpChallengeChestWrapper& Chest() { return Challenges().Chest(); }
  SpOldDailyChallengesWrapper& Cards() { return Challenges().OldCards(); }
  // Usable only while the part has its Chests, as the pointer is not checked.
  UserChallengeChestsData& Position() { return *data->ChallengesData->Chests; }
};

TEST_F(ChallengeChestAndCardsTest, FourInitialChestsLeadToTenRegularOnesThatRepeat) {
  SetUpChests(4, 10);
  SetUpPart(R"({"p":10000,"e":{"r":0,"i":1}})");
  std::vector<int32_t> ids;
  // Fourteen openings are one pass through both pools, 4 + 10. The id is read before Open, because
  // Open moves on to the next chest.
  for (int i = 0; i < 14; ++i) {
    ids.push_back(static_cast<int32_t>(Chest().Current()->Id));
    Chest().Open();
  }
  EXPECT_EQ(ids, (std::vector<int32_t>{1, 2, 3, 4, 1000, 1001, 1002, 1003, 1004, 1005, 1006, 1007,
                                       1008, 1009}));
  // After 1009 the regular pool starts again at position 0, and the initial chests do not come
  // back.
  EXPECT_EQ(Chest().Current()->Id, ChallengeChestId::DefaultChest1);
  EXPECT_FALSE(Position().IsInitialMode);
  EXPECT_EQ(Position().Revision, 0);
  EXPECT_EQ(data->ChallengesData->Points, 10000 - 4 * 100 - 10 * 50);
  EXPECT_EQ(modelEvents->Recorded().back(),
            "SpChallengesWrapper.OnChanged(IGameplayModelReadonly)");
}

TEST_F(ChallengeChestAndCardsTest, OpeningSpendsTheChestsPointsAndRefusesBelowThem) {
  SetUpChests(1, 2);
  SetUpPart(R"({"p":99,"e":{"r":0,"i":1}})");
  EXPECT_EQ(Chest().Points(), 100);
  EXPECT_EQ(Refusal([&] { Chest().EnsureCanOpen(); }),
            "Couldn't open [ StartChest1 ] chest: user has only [ 99 ] points but [ 100 ] are "
            "required.");
  // Exactly the price is enough; the refusal above was one point short.
  data->ChallengesData->Points = 100;
  EXPECT_EQ(Refusal([&] { Chest().EnsureCanOpen(); }), "allowed");
  data->ChallengesData->Points = 120;
  Chest().Open();
  // 120 - 100 = 20, so opening takes the price and does not reset the points.
  EXPECT_EQ(data->ChallengesData->Points, 20) << "the rest carries over";
  EXPECT_FALSE(Position().IsInitialMode) << "an initial pool of one chest";
  EXPECT_EQ(Position().Revision, 0);
  EXPECT_EQ(Chest().Points(), 50);
}

TEST_F(ChallengeChestAndCardsTest, WithoutACurrentChestTheReadsAreEmptyAndNothingOpens) {
  SetUpChests(1, 0);
  // The position is in the regular pool, and that pool is empty, so there are points to spend but
  // no chest to spend them on.
  SetUpPart(R"({"p":500,"e":{"r":0,"i":0}})");
  EXPECT_FALSE(Chest().Current());
  EXPECT_EQ(Chest().Points(), 0);
  EXPECT_FALSE(Chest().RewardChestTypeId());
  EXPECT_TRUE(Chest().RewardChestsByTier().empty());
  EXPECT_EQ(Refusal([&] { Chest().EnsureCanOpen(); }),
            "Couldn't open chest: there is no chest for user.");
  // Unlike the check, Open does not throw without a chest; it leaves the 500 points alone.
  Chest().Open();
  EXPECT_EQ(data->ChallengesData->Points, 500);
  data->ChallengesData->Chests = nullptr;
  EXPECT_FALSE(Chest().Current());
  // Nothing is compared afterwards: with no position to move, the call just has to return.
  Chest().IncrementRevision();
}

class OldCardsTest : public ChallengeChestAndCardsTest {
 protected:
  // The chests themselves are not used by the card tests, but the same static data holds the card
  // reward of 5 points and 2 crystals.
  OldCardsTest() {
    SetUpChests(1, 1);
    data->AccountData = std::make_shared<UserAccountData>();
    data->AccountData->Resources = std::make_shared<Resources>(Resources::OfCrystals(10));
  }

  static constexpr int64_t kNowMs = 1798761600000;  // 2027-01-01 00:00 UTC
  // Declared before clock, whose initializer reads it.
  const base::DateTime kNow = base::DateTime::FromUnixTimeMilliseconds(kNowMs);
  // The player's clock is the system clock, held at kNow.
  base::ScopedClockOverride clock{base::Ticks{0}, kNow.Ticks()};
};

TEST_F(OldCardsTest, ACardOpensAfterAnOpenedPredecessorInRingOrderOnceItsTimeHasCome) {
  // Card 1 opened, card 2 waiting with a past time, card 3 closed.
  SetUpPart(R"({"n":10,"d":{"c":[{"i":1,"o":1},{"i":2,"t":)" + std::to_string(kNowMs - 1000) +
            R"(},{"i":3}]}})");
  EXPECT_EQ(Refusal([&] { Cards().EnsureCanOpen(2); }), "allowed");
  // Card 2 may be opened at this moment, but being available does not count as being opened.
  EXPECT_EQ(Refusal([&] { Cards().EnsureCanOpen(3); }),
            "Couldn't open card [ 3 ]: previous card with [ 2 ] id is closed.");
  EXPECT_EQ(Refusal([&] { Cards().EnsureCanOpen(1); }),
            "Couldn't open card [ 1 ]: it is already opened.");
  EXPECT_EQ(Refusal([&] { Cards().EnsureCanOpen(9); }),
            "Couldn't find card with [ 9 ] id. There are only: [ 1, 2, 3 ].");

  // The card in the first position (not the first ever) follows the last card of the row.
  SetUpPart(R"({"n":10,"d":{"c":[{"i":4},{"i":2,"o":1},{"i":3}]}})");
  // Card 4 is at index 0 of 3, so the card before it is at index 2, card 3. The opened card 2 does
  // not help, as it comes after.
  EXPECT_EQ(Refusal([&] { Cards().EnsureCanOpen(4); }),
            "Couldn't open card [ 4 ]: previous card with [ 3 ] id is closed.");
  data->ChallengesData->OldDaily->Cards[2]->IsOpened = true;
  EXPECT_EQ(Refusal([&] { Cards().EnsureCanOpen(4); }), "allowed");

  // A time one second ahead: both times in the message; a time equal to now is reached.
  const base::DateTime later = kNow + base::TimeSpan::FromSeconds(1);
  data->ChallengesData->OldDaily->Cards[0]->WillBeAvailableAt = later;
  EXPECT_EQ(Refusal([&] { Cards().EnsureCanOpen(4); }),
            "Couldn't open card [ 4 ]: it will be available only at [ " + later.ToString() +
                " ]. But now is [ " + kNow.ToString() + " ].");
  // The limit is inclusive: the card is refused only while its time is still ahead.
  data->ChallengesData->OldDaily->Cards[0]->WillBeAvailableAt = kNow;
  EXPECT_EQ(Refusal([&] { Cards().EnsureCanOpen(4); }), "allowed");
}

TEST_F(OldCardsTest, OpeningGivesTheRewardAtOnceAndItsUndoClosesTheCardAgain) {
  // One minute before now, the same moment as the 60000 ms taken off in the JSON below, so the
  // undo can be checked against it.
  const base::DateTime at = kNow - base::TimeSpan::FromMinutes(1);
  SetUpPart(R"({"n":10,"p":3,"d":{"c":[{"i":1,"o":1},{"i":2,"t":)" +
            std::to_string(kNowMs - 60000) + R"(}]}})");
  // Fetched once and kept, so the checks after the opening and after the undo look at the same
  // card.
  const auto card = Cards().Required(2);
  const auto undo = Cards().Open(2);
  EXPECT_TRUE(card->IsOpened);
  // Opening clears the time, so the undo has to remember it to put it back.
  EXPECT_FALSE(card->WillBeAvailableAt);
  // 3 + 5 = 8 points, and 10 + 2 = 12 crystals below.
  EXPECT_EQ(data->ChallengesData->Points, 8);
  EXPECT_EQ(data->AccountData->Resources->Crystals, 12);
  EXPECT_EQ(modelEvents->Recorded().back(),
            "SpChallengesWrapper.OnChanged(IGameplayModelReadonly)");

  undo->Undo(*model);
  EXPECT_FALSE(card->IsOpened);
  EXPECT_EQ(card->WillBeAvailableAt, at);
  EXPECT_EQ(data->ChallengesData->Points, 3);
  EXPECT_EQ(data->AccountData->Resources->Crystals, 10);
}

TEST_F(OldCardsTest, AddingPutsTheCardInPlaceWithAFreshIdFromTheSharedCounter) {
  SetUpPart(R"({"n":10,"d":{"c":[{"i":1,"o":1},{"i":2}]}})");
  // Add replaces the card at the index and does not insert one: the count is still 2 in the
  // refusal below.
  Cards().Add(std::make_shared<DailyChallengeCard>(), 0);
  EXPECT_EQ(Cards().All()[0]->Id, 10);
  EXPECT_EQ(data->ChallengesData->NextId, 11);
  EXPECT_EQ(Cards().IndexOf(*Cards().All()[1]), 1);
  EXPECT_EQ(Refusal([&] { Cards().Add(std::make_shared<DailyChallengeCard>(), 2); }),
            "Couldn't add card: specified index [ 2 ] is out of total cards count [ 2 ] range.");
  // The index is checked before an id is taken, so a refused card leaves no gap in the numbering.
  EXPECT_EQ(data->ChallengesData->NextId, 11);
}

}  // namespace
}  // namespace game
