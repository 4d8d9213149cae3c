/*
 * Drives the recycling commands through the request handler and checks both the reply and the
 * state kept afterwards. Stones are placed straight into the kiln's storage; a start then turns
 * one of them into a timed run, a boost pays crystals to finish runs early, and a collect moves
 * the earned soft currency from the kiln to the account. The order matters, since a boost needs a
 * run in progress and a collect needs currency in the kiln. Refreshing the offers stands apart
 * from the runs and is paid in crystals.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "apps/local_server/game_handlers.h"
#include "apps/local_server/player_state.h"
#include "apps/local_server/static_set.h"
#include "apps/local_server/world_store.h"
#include "json/json_main.h"
#include "support/stand_in_player_fixture.h"

namespace local_server {
namespace {

// The kiln in the new player's sector; the storage helpers and the requests below all count on
// this id.
constexpr int32_t kRecyclingKilnId = 20;
constexpr int32_t kRecyclingStoneType = 6;

class RecyclingCommandsTest : public test::StandInPlayerFixture {
 protected:
  // Sends revision 1 whatever the server keeps by then, so after the first accepted command the
  // request names an older revision. The commands are carried out all the same.
  GameReply Command(const std::string& method, const std::string& input) {
    return handlers.Handle(Request(method, R"({"r":1,"o":)" + input + "}"));
  }
  // A copy of the kiln's recycler as kept now. Nothing on the way is checked for null, so the
  // sector must still hold the kiln.
  RecyclerPart KeptKiln() {
    return *Kept().Scenes.Sector.Find(kRecyclingKilnId)->Building->Recycler;
  }
  // Puts `count` stones into the kiln's first slot.
  void LoadStones(int32_t count) {
    world.Change([count](World& w) {
      Scene& sector = w.Accounts.front().Player->Scenes.Sector;
      // The object holds just a storage id; the items themselves lie in the sector's inventory
      // under that id.
      ItemStorage& storage =
          *sector.Inventory.Find(sector.Find(kRecyclingKilnId)->Storage->StorageId);
      storage.Add(0, Rows().Inventory.Item(kRecyclingStoneType)->New(count));
    });
  }
  int32_t StonesInKiln() {
    const PlayerState kept = Kept();
    const Scene& sector = kept.Scenes.Sector;
    const ItemStorage& storage =
        *sector.Inventory.Find(sector.Find(kRecyclingKilnId)->Storage->StorageId);
    // An empty slot comes back as null and counts as no stones.
    return storage.At(0) ? storage.At(0)->Count() : 0;
  }
};

// Goes through the refusals of four commands and checks that none of them leaves a trace.
TEST_F(RecyclingCommandsTest, RefusalsNameTheRecyclerAndWhatItLacks) {
  struct Case {
    const char* method;
    std::string input;
    int32_t code;
    std::string text;
  };
  // Id 99 is no object, 3 and 2 are objects of other kinds, and 20 is the kiln itself, which has
  // nothing to work on, to boost or to collect yet.
  const std::vector<Case> cases = {
      {"Recycling.Start", R"({"x":99})", 171, "Object with '99' was not found."},
      {"Recycling.Start", R"({"x":3})", 2, "Invalid object type: 'SmallChest'."},
      {"Recycling.Start", R"({"x":20})", 0, "Cannot start recycling: item was not found."},
      {"Recycling.Boost", R"({"i":20,"a":true})", 0, "Recycler is not in progress."},
      {"Recycling.Collect", R"({"i":20})", 0, "Recycler doesn't have any currency."},
      {"Recycling.RefreshOffers", R"({"i":2})", 2, "Invalid object type: 'CarpentersBench'."},
  };
  Read(Command("Scene.NameChest", R"({"i":3,"n":"Camp chest"})"));  // the gap brought forward
  // Scenes and account are joined into one text, so an unwanted change in either, a charge
  // included, shows in a single comparison.
  const auto keptText = [this] {
    const PlayerState kept = Kept();
    return json::ToJsonStr(kept.Scenes) + json::ToJsonStr(kept.Account);
  };
  const std::string before = keptText();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.method) + " " + c.input);
    const GameReply reply = Command(c.method, c.input);
    ASSERT_TRUE(reply.isFault) << reply.json;
    EXPECT_EQ(reply.faultCode, c.code);
    EXPECT_EQ(reply.json, c.text);
  }
  EXPECT_EQ(keptText(), before);
}

// One load of three stones from start to collection: a run started, the rest bought with crystals,
// and the currency moved to the account.
TEST_F(RecyclingCommandsTest, AStartedRunIsBoostedToTheEndAndItsCurrencyCollected) {
  LoadStones(3);
  // The place sent along with the command also moves the player, which the check for X = 15 below
  // relies on. Starting takes one stone out of the slot at once, leaving two of three.
  const test::StandInReplyRecord started =
      Read(Command("Recycling.Start", R"({"x":20,"p":{"p":{"x":15,"y":29},"a":0}})"));
  const RecyclerPart running = KeptKiln();
  ASSERT_TRUE(running.Progress);
  EXPECT_EQ(running.Progress->TypeId, kRecyclingStoneType);
  EXPECT_EQ(running.Progress->SoftCurrency, 2);  // off the offers: the plain amount
  EXPECT_EQ(running.Progress->From, started.ServerTime);
  // One stone takes 30 seconds.
  EXPECT_EQ(running.Progress->Until, started.ServerTime + 30'000);
  ASSERT_TRUE(started.Output);
  EXPECT_EQ(started.Output->Text, R"({"p":)" + json::ToJsonStr(*running.Progress) + "}");
  EXPECT_EQ(StonesInKiln(), 2);
  EXPECT_EQ(Kept().Scenes.Sector.Find(1)->At.At.X, 15);
  // Stones are still waiting, but a second run cannot be started while one is in work.
  const GameReply busy = Command("Recycling.Start", R"({"x":20})");
  EXPECT_EQ(busy.json, "Recycler is in progress.");

  // All three runs at once: the one in work and the two stones left, 0.1 crystal a second.
  const test::StandInReplyRecord boosted = Read(Command("Recycling.Boost", R"({"i":20,"a":true})"));
  // The price is for the seconds still to run plus 30 for each of the two waiting stones, rounded
  // up. Boosted at once it is 0.1 * (30 + 60) = 9 crystals, leaving 91. The rest is measured to
  // the boost's own server time, since time may pass between the two requests.
  const double left = static_cast<double>(running.Progress->Until - boosted.ServerTime) / 1000;
  const double price = std::ceil(0.1 * (left + 60));
  const PlayerState afterBoost = Kept();
  EXPECT_EQ(afterBoost.Account.Resources.Crystals, 100 - price);
  const RecyclerPart done = KeptKiln();
  EXPECT_FALSE(done.Progress);
  // Three runs of 2 each.
  EXPECT_EQ(done.SoftCurrency, 6);
  EXPECT_EQ(StonesInKiln(), 0);
  ASSERT_TRUE(boosted.Output);
  EXPECT_EQ(boosted.Output->Text, R"({"i":)" + json::ToJsonStr(done) + "}");

  // The account had 500, so it ends with 506 and the kiln with none.
  Read(Command("Recycling.Collect", R"({"i":20})"));
  EXPECT_EQ(Kept().Account.Resources.SoftCurrency, 506);
  EXPECT_EQ(KeptKiln().SoftCurrency, 0);
}

// A boost without the "a" flag finishes just the run in work; the next stone then goes in by
// itself.
TEST_F(RecyclingCommandsTest, ABoostOfOneRunStartsTheNextAndIsPaidOrRefused) {
  LoadStones(2);
  Read(Command("Recycling.Start", R"({"x":20})"));
  Read(Command("Recycling.Boost", R"({"i":20})"));
  const RecyclerPart next = KeptKiln();
  ASSERT_TRUE(next.Progress);
  EXPECT_EQ(next.Progress->Completed, 1);
  EXPECT_EQ(next.SoftCurrency, 2);
  EXPECT_EQ(Kept().Account.Resources.Crystals, 97);  // 0.1 x 30 s

  // The new run costs up to 3 crystals, so 2 are too few. The refusal must also leave that run in
  // progress.
  world.Change([](World& w) { w.Accounts.front().Player->Account.Resources.Crystals = 2; });
  const GameReply poor = Command("Recycling.Boost", R"({"i":20})");
  ASSERT_TRUE(poor.isFault);
  EXPECT_EQ(poor.faultCode, 5);
  ASSERT_TRUE(KeptKiln().Progress);
}

TEST_F(RecyclingCommandsTest, NewOffersArePaidWithCrystals) {
  // A roll costs 5 crystals, 100 down to 95, and leaves the soft currency alone.
  const test::StandInReplyRecord rolled = Read(Command("Recycling.RefreshOffers", R"({"i":20})"));
  const RecyclerPart kiln = KeptKiln();
  ASSERT_TRUE(kiln.Offers);
  EXPECT_EQ(*kiln.Offers, (std::vector<int32_t>{3, 6}));  // the kiln offers two
  ASSERT_TRUE(rolled.Output);
  EXPECT_EQ(rolled.Output->Text, R"({"o":[3,6]})");
  const PlayerState paid = Kept();
  EXPECT_EQ(paid.Account.Resources.Crystals, 95);
  EXPECT_EQ(paid.Account.Resources.SoftCurrency, 500);

  // Soft currency buys no roll: short of crystals, the roll is refused and the offers stay.
  world.Change([](World& w) {
    w.Accounts.front().Player->Account.Resources.Crystals = 4;
    w.Accounts.front().Player->Account.Resources.SoftCurrency = 1000;
  });
  // Four crystals are one short of the price, and the plentiful soft currency must not be used in
  // their place.
  const GameReply poor = Command("Recycling.RefreshOffers", R"({"i":20})");
  EXPECT_EQ(poor.faultCode, 5);
  EXPECT_EQ(*KeptKiln().Offers, *kiln.Offers);
  EXPECT_EQ(Kept().Account.Resources.SoftCurrency, 1000);
}

}  // namespace
}  // namespace local_server
