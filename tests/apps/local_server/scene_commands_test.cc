/*
 * Sends scene commands and client actions through the request handler and checks the reply, the
 * kept state and the refusals. Where a case needs a particular situation, the test edits the world
 * directly, sends the command and then reads a fresh copy of the kept state. Time matters
 * throughout: an accepted command first brings the data forward to the server's time, while client
 * actions are applied at the times they carry. Refused commands answer with a fault code and text,
 * but a refused batch of actions answers with the whole kept data and reason 2.
 */
#include <gtest/gtest.h>

#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "apps/local_server/game_handlers.h"
#include "apps/local_server/hero_rules.h"
#include "apps/local_server/inventory_rules.h"
#include "apps/local_server/player_state.h"
#include "apps/local_server/static_set.h"
#include "apps/local_server/time_rules.h"
#include "apps/local_server/world_store.h"
#include "base/clock.h"
#include "base/date_time.h"
#include "json/json_main.h"
#include "support/stand_in_json.h"
#include "support/stand_in_player_fixture.h"

namespace local_server {
namespace {

using SceneReplyRecord = test::StandInReplyRecord;

// The helpers hand out copies of the kept state, so an object read before a command can be
// compared with the same object read after it.
class SceneCommandsTest : public test::StandInPlayerFixture {
 protected:
  // Builds the request at revision 1, even when the kept state has moved on. Actions are
  // comma-separated JSON objects without the brackets, and the list is left out entirely when
  // there are none.
  GameReply Command(const std::string& method, const std::string& input,
                    const std::string& actions = "") {
    std::string body = R"({"r":1,"o":)" + input;
    if (!actions.empty()) body += R"(,"l":{"a":[)" + actions + "]}";
    return handlers.Handle(Request(method, body + "}"));
  }
  // The id must exist in the home sector, since the lookup is dereferenced unchecked.
  SceneObject KeptObject(int32_t id) { return *Kept().Scenes.Sector.Find(id); }
  // Exact to the millisecond, unlike the replies' server time, which falls on whole 100 ms steps.
  static int64_t Now() { return base::DateTime::UtcNow().ToUnixTimeMilliseconds(); }
};

// Shows what an accepted command does besides its own work: the revision goes up by one, and the
// data's time moves to the server's.
TEST_F(SceneCommandsTest, AnAcceptedCommandIsKeptAndAnsweredWithTheNewRevision) {
  const SceneReplyRecord reply = Read(Command("Scene.NameChest", R"({"i":3,"n":"Tools"})"));
  EXPECT_EQ(reply.Revision, 2);
  ASSERT_TRUE(reply.NormalizationTime);
  // The kept data is brought all the way to the reply's time. The action tests below show another
  // case, where it stops at the action's time.
  EXPECT_EQ(*reply.NormalizationTime, reply.ServerTime);
  EXPECT_EQ(reply.ServerTime % 100, 0);
  EXPECT_FALSE(reply.Output);
  const PlayerState kept = Kept();
  EXPECT_EQ(kept.Revision, 2);
  EXPECT_EQ(kept.NormalizationTime, reply.ServerTime);
  EXPECT_EQ(kept.Scenes.Sector.Find(3)->Building->Chest->Name, "Tools");
  // The hour away was brought forward before the command.
  EXPECT_TRUE(kept.Scenes.Sector.Find(22));
  EXPECT_FALSE(kept.Scenes.Sector.Find(11));
}

// A table of refusals with their exact codes and texts, checked as a group for leaving the scenes
// untouched.
TEST_F(SceneCommandsTest, RefusedCommandsCarryTheirCodeAndTextAndChangeNothing) {
  struct Case {
    const char* method;
    std::string input;
    int32_t code;
    std::string text;
  };
  // Twenty-one characters are refused just like an empty or an absent name.
  const std::string tooLong(21, 'x');
  // The code depends on the command as well as on the fault: a missing object 99 gives 171 in most
  // of them, but 1 when moving, removing or upgrading. A change that makes these uniform would
  // alter what the client receives.
  const std::vector<Case> cases = {
      {"Scene.NameChest", R"({"i":3,"n":""})", 0, "Invalid chest name."},
      {"Scene.NameChest", R"({"i":3,"n":")" + tooLong + R"("})", 0, "Invalid chest name."},
      {"Scene.NameChest", R"({"i":3})", 0, "Invalid chest name."},
      {"Scene.NameChest", R"({"i":99,"n":"A"})", 171, "Object with '99' was not found."},
      {"Scene.NameChest", R"({"i":2,"n":"A"})", 2, "Invalid object type: 'CarpentersBench'."},
      {"Scene.OpenTreasure", R"({"c":99})", 171, "Object with '99' was not found."},
      {"Scene.OpenTreasure", R"({"c":3})", 0, "Cannot open: 'SmallChest' is not a treasure."},
      {"Scene.SeeProducts", R"({"o":99})", 171, "Object with '99' was not found."},
      {"Scene.SeeProducts", R"({"o":3})", 2, "Invalid object type: 'SmallChest'."},
      {"Scene.UseBed", R"({"i":99})", 171, "Object with '99' was not found."},
      {"Scene.UseBed", R"({"i":3})", 3,
       "Specified scene object type is SmallChest but expected Bed."},
      {"Scene.BuildFacadePart", R"({"b":400003,"p":{"p":{"x":5,"y":5},"a":0}})", 0,
       "Cannot build: 'SmallChest' is not a facade part."},
      {"Scene.MoveFurniture", R"({"i":99,"p":{"p":{"x":5,"y":5},"a":0}})", 1,
       "Object with id 99 was not found."},
      {"Scene.MoveFurniture", R"({"i":3,"p":{"p":{"x":5,"y":5},"a":0}})", 3,
       "Cannot move SmallChest: it is not a furniture."},
      {"Scene.RemoveObject", R"({"i":99})", 1, "Building with 99 was not found."},
      {"Scene.RemoveObject", R"({"i":15})", 0, "Object 'Bed' cannot be removed."},
      {"Scene.RemoveObject", R"({"i":4})", 3, "Floor cannot be removed if anything stands on it."},
      {"Scene.RemoveObject", R"({"i":3})", 3, "Cannot remove SmallChest, because it's not empty."},
      {"Scene.RemoveObject", R"({"i":2})", 3,
       "Cannot remove CarpentersBench, because it's not empty."},
      {"Scene.RemoveObject", R"({"i":19})", 3, "Stable 'Stable' cannot be removed."},
      {"Scene.UpgradeObject", R"({"t":99})", 1, "Object with id 99 was not found."},
      {"Scene.UpgradeObject", R"({"t":15})", 0, "Object Bed (id: 15) cannot be upgraded."},
      {"Crafting.SelectRecipe", R"({"i":3,"r":9})", 1, "Recipe with id 9 was not found!"},
      {"Crafting.SelectRecipe", R"({"i":99,"r":1})", 171, "Object with '99' was not found."},
      {"Crafting.SelectRecipe", R"({"i":3,"r":1})", 2, "Specified object is not a bench!"},
      // The second level's recipe on the first level's bench.
      {"Crafting.SelectRecipe", R"({"i":2,"r":2})", 102,
       "Recipe with id 2 is not supported for specified bench."},
      {"Scene.UpgradeObjectWithCrystals", R"({"i":99})", 171, "Object with '99' was not found."},
      {"Scene.UpgradeObjectWithCrystals", R"({"i":15})", 0,
       "Object Bed (id: 15) cannot be upgraded."},
  };
  Read(Command("Scene.NameChest", R"({"i":3,"n":"Camp chest"})"));  // the gap brought forward
  // Taken after an accepted command, because bringing the data forward changes the scenes; taken
  // earlier, the comparison would fail for that reason alone.
  const std::string before = json::ToJsonStr(Kept().Scenes);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.method) + " " + c.input);
    const GameReply reply = Command(c.method, c.input);
    ASSERT_TRUE(reply.isFault) << reply.json;
    EXPECT_EQ(reply.faultCode, c.code);
    EXPECT_EQ(reply.json, c.text);
  }
  EXPECT_EQ(json::ToJsonStr(Kept().Scenes), before);
}

// Takes the bed through its states: asleep, awake again, and waiting to be refreshed.
TEST_F(SceneCommandsTest, TheBedSleepsOnceAndThenWantsItsRefreshTime) {
  const SceneReplyRecord slept = Read(Command("Scene.UseBed", R"({"i":15})"));
  ASSERT_TRUE(slept.Output);
  const SceneObject player = KeptObject(1);
  ASSERT_TRUE(player.State.Current.Using);
  EXPECT_EQ(player.State.Current.Using->SceneObjectId, 15);
  ASSERT_TRUE(player.State.Next);
  EXPECT_EQ(slept.Output->Text, R"({"f":)" + std::to_string(player.State.Next->FromTime) + "}");
  // The sleep lasts ten seconds, and the reply tells the client the moment it ends.
  EXPECT_EQ(player.State.Next->FromTime, TimeAfter(slept.ServerTime, 10));

  // Busy while asleep; once the sleep has ended the bed wants its 8 hours.
  GameReply busy = Command("Scene.UseBed", R"({"i":15})");
  EXPECT_EQ(busy.faultCode, 3);
  EXPECT_EQ(busy.json, "Invalid object state: must be nothing.");
  // The kept data may have been brought forward by the refused command when it fell on a later
  // step of the time grid than the first.
  int64_t before = 0;
  // Plays the sleep out on the kept data without sending a command. The time before the step is
  // remembered, because the bed's last use is checked against it.
  world.Change([&](World& w) {
    PlayerState& kept = *w.Accounts.front().Player;
    before = kept.NormalizationTime;
    // The ten seconds are counted from the data's own time, which is at or after the start of the
    // sleep, so the sleep is over afterwards.
    AdvanceTo(kept, account.Id, kept.NormalizationTime + 10'000);
  });
  // The last use is the data's time before the sleep ended.
  EXPECT_GE(before, slept.ServerTime);
  EXPECT_EQ(Kept().Scenes.BedLastUseTime, before);
  EXPECT_TRUE(KeptObject(1).State.IsIdle());

  // Used two and a half hours and half a second ago, the bed wants the rest of its 8 hours.
  world.Change(
      [&](World& w) { w.Accounts.front().Player->Scenes.BedLastUseTime = Now() - 9'000'500; });
  GameReply refused = Command("Scene.UseBed", R"({"i":15})");
  EXPECT_EQ(refused.faultCode, 8);
  // 9,000,500 ms is 2:30:00.5, which leaves 5:29:59.5 of the 8 hours. The pattern accepts seconds
  // from 50 to 59, so a few seconds passing before the request do not break it.
  EXPECT_TRUE(std::regex_match(
      refused.json,
      std::regex(R"(Bed is not refreshed yet\. You should wait at least 05:29:5\d\.\d{7}\.)")))
      << refused.json;
}

// Sleeping needs something to restore, and a curse alone is enough even when health, hunger and
// thirst are full.
TEST_F(SceneCommandsTest, AHeroWithNothingToRestoreDoesNotSleepButACursedOneDoes) {
  const auto restore = [&](double curse) {
    world.Change([&](World& w) {
      HeroSection& hero = w.Accounts.front().Player->Hero;
      hero.BattleParameters.Health = 120;  // level 2's caps
      hero.Hunger = 100;
      hero.Thirst = 100;
      hero.Curse = curse;
    });
  };
  restore(0);
  const GameReply full = Command("Scene.UseBed", R"({"i":15})");
  EXPECT_EQ(full.faultCode, 169);
  EXPECT_EQ(full.json,
            "Couldn't use bed: user has full health, hunger and thirst and also no curse.");
  // The other three values are filled again, so the curse is the one difference from the refused
  // try.
  restore(1);
  Read(Command("Scene.UseBed", R"({"i":15})"));
  EXPECT_TRUE(KeptObject(1).State.Current.Using);
}

// Four commands on four different objects, each checked for its answer, its kept result and, where
// one applies, the refusal of a second try.
TEST_F(SceneCommandsTest, OpeningSeeingSelectingAndUpgradingAnswerWhatTheyKept) {
  // The lootbox's type lists its keys (none) and the served settings switch the opening fix on:
  // it opens at once, the player only walks up to it, and no opening time is answered.
  const SceneObject idle = KeptObject(1);
  const SceneReplyRecord opened =
      Read(Command("Scene.OpenTreasure", R"({"c":14,"p":{"p":{"x":12,"y":15},"a":0}})"));
  const SceneObject player = KeptObject(1);
  // The whole state is compared, so an opening that made the player busy, even briefly, would be
  // noticed.
  EXPECT_EQ(test::StatePartJson(player.State), test::StatePartJson(idle.State));
  EXPECT_EQ(player.At.At.Y, 15);
  // The loot is rolled into the treasure's storage and answered.
  EXPECT_EQ(opened.Output->Text, R"({"l":{"i":{"3":3,"6":2}}})");
  EXPECT_TRUE(KeptObject(14).Treasure->IsOpened);
  EXPECT_TRUE(KeptObject(14).Treasure->IsLootGenerated);
  // Loot is rolled once; a second opening is refused and gives nothing more.
  const GameReply twice = Command("Scene.OpenTreasure", R"({"c":14})");
  EXPECT_TRUE(twice.isFault);
  EXPECT_EQ(twice.faultCode, 0);
  EXPECT_EQ(twice.json, "Cannot open: 'SmallChestLootbox' has already been opened.");

  // The place sent with the command moves the player to the trader before the products are shown.
  const SceneReplyRecord seen =
      Read(Command("Scene.SeeProducts", R"({"o":18,"p":{"p":{"x":37,"y":20},"a":0}})"));
  EXPECT_EQ(KeptObject(1).At.At.X, 37);
  // The position for sale keeps its pack; the mocks stand in the two after it.
  EXPECT_EQ(seen.Output->Text, R"({"o":{"1":{"i":6,"c":10},"2":{"i":3,"c":20}}})");
  EXPECT_TRUE(KeptObject(18).Trader->WereProductsSeen);
  EXPECT_EQ(KeptObject(18).Trader->Packs.size(), 3u);
  // Seeing the products can be done once, because it changes the trader; a repeat is refused.
  GameReply again = Command("Scene.SeeProducts", R"({"o":18})");
  EXPECT_EQ(again.faultCode, 3);
  EXPECT_EQ(again.json, "Products have already been seen.");

  // The bench holds its recipe's ingredients: a recipe is chosen on an empty bench.
  const GameReply full = Command("Crafting.SelectRecipe", R"({"i":2,"r":1})");
  EXPECT_EQ(full.faultCode, 111);
  EXPECT_EQ(full.json, "The bench contains items.");
  // The ingredients lie in the sector's inventory under the bench's storage id. Both the items and
  // the slots are cleared, so that nothing of the old content remains in either.
  world.Change([](World& w) {
    Scene& sector = w.Accounts.front().Player->Scenes.Sector;
    ItemStorage& storage = *sector.Inventory.Find(sector.Find(2)->Storage->StorageId);
    storage.Items.Clear();
    storage.Slots.clear();
  });
  Read(Command("Crafting.SelectRecipe", R"({"i":2,"r":1})"));
  EXPECT_EQ(KeptObject(2).Building->Bench->RecipeId, 1);
}

// Two keys are needed: tries with none and with one must fail and leave the box closed before the
// last try opens it.
TEST_F(SceneCommandsTest, TheLockedStrongboxOpensOnlyWithBothKeysInItsKeyholes) {
  constexpr int32_t kStrongbox = 22;
  // Makes sure the id really is the strongbox, so a change in the new player's sector stops the
  // test here with a clear cause.
  ASSERT_EQ(KeptObject(kStrongbox).TypeId, 100008);
  // Sets the keyhole to an exact number of keys. The slot is emptied first so that counts do not
  // add up between tries, and for zero no item is put in.
  const auto keysInKeyhole = [&](int32_t count) {
    world.Change([&](World& w) {
      Scene& sector = w.Accounts.front().Player->Scenes.Sector;
      ItemStorage& storage = *sector.Inventory.Find(sector.Find(kStrongbox)->Storage->StorageId);
      storage.Take(0);
      if (count > 0) storage.Add(0, Rows().Inventory.Item(400000)->New(count));
    });
  };
  // The same box serves both tries, which works because a refused opening changes nothing.
  for (const int32_t keys : {0, 1}) {
    SCOPED_TRACE(keys);
    keysInKeyhole(keys);
    const GameReply locked = Command("Scene.OpenTreasure", R"({"c":22})");
    ASSERT_TRUE(locked.isFault);
    EXPECT_EQ(locked.faultCode, 0);
    EXPECT_EQ(locked.json, "Cannot open: 'StrongboxLootbox' is locked.");
    EXPECT_FALSE(KeptObject(kStrongbox).Treasure->IsOpened);
  }
  keysInKeyhole(2);
  const SceneReplyRecord opened = Read(Command("Scene.OpenTreasure", R"({"c":22})"));
  // The keys are used up and the loot rolled into its regular slots.
  EXPECT_EQ(opened.Output->Text, R"({"l":{"i":{"30":6,"50002":1}}})");
  const PlayerState kept = Kept();
  const ItemStorage& storage =
      *kept.Scenes.Sector.Inventory.Find(kept.Scenes.Sector.Find(kStrongbox)->Storage->StorageId);
  EXPECT_EQ(storage.At(0), nullptr);
  EXPECT_TRUE(kept.Scenes.Sector.Find(kStrongbox)->Treasure->IsOpened);
}

// The price is 4 crystals: with 0.5 the upgrade is refused and with 100 it goes through.
TEST_F(SceneCommandsTest, ACrystalUpgradeIsChargedToTheAccountOrRefusedWithTheBalance) {
  world.Change([](World& w) { w.Accounts.front().Player->Account.Resources.Crystals = 0.5; });
  // Kept as text, so that any change the refused upgrade made to the campfire would show.
  const std::string campfire = test::SceneObjectJson(KeptObject(16));
  const GameReply poor = Command("Scene.UpgradeObjectWithCrystals", R"({"i":16})");
  ASSERT_TRUE(poor.isFault);
  EXPECT_EQ(poor.faultCode, 5);
  // The text carries the price and the balance, and the balance lists the soft currency too, 500,
  // though the price asks for none of it.
  EXPECT_EQ(
      poor.json,
      R"(User doesn't have enough resources.Required [ {"g":4,"t":0} ] but has [ {"g":0.5,"t":500} ].)");
  EXPECT_EQ(test::SceneObjectJson(KeptObject(16)), campfire);

  world.Change([](World& w) { w.Accounts.front().Player->Account.Resources.Crystals = 100; });
  const SceneReplyRecord upgraded = Read(Command("Scene.UpgradeObjectWithCrystals", R"({"i":16})"));
  const PlayerState kept = Kept();
  // The pine logs it wants have a bank value and none is in place: the whole upgrade price.
  EXPECT_DOUBLE_EQ(kept.Account.Resources.Crystals, 96);
  // Looks into the kept copy, which has to stay alive while the run is used.
  const UpgradeRun& run = *kept.Scenes.Sector.Find(16)->Saleable->Upgrade;
  EXPECT_EQ(run.Start, upgraded.ServerTime);
  // The answer holds the run as it is kept and, next to it, what was paid.
  EXPECT_EQ(upgraded.Output->Text, R"({"p":)" + json::ToJsonStr(run) + R"(,"r":{"g":4,"t":0}})");
}

// The upgrade wants four arrows in the bench's slot 4: three are refused and stay, five pay for
// it.
TEST_F(SceneCommandsTest, ABenchUpgradeTakesItsIngredientsFromItsUpgradeSlotsOrIsRefused) {
  // Three of the four arrows: refused, and nothing is taken.
  const auto supply = [this](int32_t arrows) {
    world.Change([arrows](World& w) {
      Scene& sector = w.Accounts.front().Player->Scenes.Sector;
      ItemStorage& storage = *sector.Inventory.Find(sector.Find(2)->Storage->StorageId);
      // Clears what the last supply left, so the slot holds exactly the given number of arrows.
      storage.Take(4);
      storage.Add(4, Rows().Inventory.Item(item_types::kArrow)->New(arrows));
    });
  };
  supply(3);
  const std::string bench = test::SceneObjectJson(KeptObject(2));
  const GameReply refused = Command("Scene.UpgradeObject", R"({"t":2})");
  ASSERT_TRUE(refused.isFault);
  EXPECT_EQ(refused.faultCode, 104);
  EXPECT_EQ(refused.json, "Not enough ingredients.");
  EXPECT_EQ(test::SceneObjectJson(KeptObject(2)), bench);
  // An empty slot gives no value, which keeps "all taken" apart from a count.
  const auto upgradeSlot = [this]() -> std::optional<int32_t> {
    const PlayerState kept = Kept();
    const ItemStorage& storage =
        *kept.Scenes.Sector.Inventory.Find(kept.Scenes.Sector.Find(2)->Storage->StorageId);
    const Item* item = storage.At(4);
    return item ? std::optional<int32_t>(item->Count()) : std::nullopt;
  };
  EXPECT_EQ(upgradeSlot(), 3);

  // Five: the four are taken, one stays, and the upgrade runs for the row's five seconds.
  supply(5);
  // Five less the four that are needed leaves one, so the slot is charged by the price and not
  // emptied.
  const SceneReplyRecord upgrade = Read(Command("Scene.UpgradeObject", R"({"t":2})"));
  EXPECT_EQ(upgradeSlot(), 1);
  const SceneObject upgrading = KeptObject(2);
  ASSERT_TRUE(upgrading.Saleable && upgrading.Saleable->Upgrade);
  EXPECT_EQ(upgrading.Saleable->Upgrade->Finish, upgrade.ServerTime + 5000);
}

// Upgrading the workstation replaces it with another object: after the run the frame is gone and a
// table of a different type stands on its cell.
TEST_F(SceneCommandsTest, TheWorkstationAssemblesFromItsOwnSlotsIntoItsBench) {
  // The frame is found by its type instead of a fixed id; 0 stands for not found and fails the
  // check below.
  int32_t frame = 0;
  for (const auto& [id, object] : Kept().Scenes.Sector.Objects) {
    if (object.TypeId == 50012) frame = id;
  }
  ASSERT_NE(frame, 0) << "the new player's sector has no workstation";
  // Empties both part slots and fills them anew: logs in slot 0, arrows in slot 1. The upgrade
  // wants three and two.
  const auto place = [this, frame](int32_t logs, int32_t arrows) {
    world.Change([frame, logs, arrows](World& w) {
      Scene& sector = w.Accounts.front().Player->Scenes.Sector;
      ItemStorage& storage = *sector.Inventory.Find(sector.Find(frame)->Storage->StorageId);
      storage.Take(0);
      storage.Take(1);
      storage.Add(0, Rows().Inventory.Item(item_types::kPineLog)->New(logs));
      storage.Add(1, Rows().Inventory.Item(item_types::kArrow)->New(arrows));
    });
  };
  const std::string request = R"({"t":)" + std::to_string(frame) + "}";
  // One arrow short: refused, and nothing is taken.
  place(3, 1);
  const GameReply refused = Command("Scene.UpgradeObject", request);
  ASSERT_TRUE(refused.isFault);
  EXPECT_EQ(refused.faultCode, 104);
  EXPECT_FALSE(KeptObject(frame).Saleable && KeptObject(frame).Saleable->Upgrade);

  // Every part placed: all of them are taken, and five seconds later the frame has become the
  // runesmith's table at its cell, a bench without an order.
  place(3, 2);
  // Copied before the upgrade, because the frame can no longer be asked for its place once it has
  // been replaced.
  const Place at = KeptObject(frame).At;
  Read(Command("Scene.UpgradeObject", request));
  {
    const PlayerState kept = Kept();
    const ItemStorage& storage =
        *kept.Scenes.Sector.Inventory.Find(kept.Scenes.Sector.Find(frame)->Storage->StorageId);
    EXPECT_FALSE(storage.At(0));
    EXPECT_FALSE(storage.At(1));
  }
  // Plays 5,100 ms on the kept data, just past the five-second upgrade, without waiting for the
  // clock.
  world.Change([this](World& w) {
    PlayerState& kept = *w.Accounts.front().Player;
    AdvanceTo(kept, account.Id, kept.NormalizationTime + 5'100);
  });
  const PlayerState kept = Kept();
  // The table does not keep the frame's id, so it has to be looked for by type.
  EXPECT_FALSE(kept.Scenes.Sector.Find(frame));
  const SceneObject* table = nullptr;
  for (const auto& [id, object] : kept.Scenes.Sector.Objects) {
    if (object.TypeId == 50013) table = &object;
  }
  ASSERT_TRUE(table);
  EXPECT_EQ(table->At.At.X, at.At.X);
  EXPECT_EQ(table->At.At.Y, at.At.Y);
  ASSERT_TRUE(table->Building && table->Building->Bench);
  EXPECT_FALSE(table->Building->Bench->OrderId);
  ASSERT_TRUE(table->Storage);
  // The table's storage id must lead to a storage the sector really holds, or its slots could not
  // be used.
  EXPECT_TRUE(kept.Scenes.Sector.Inventory.Find(table->Storage->StorageId));
}

// Moving sets both cell and angle; removing takes the object and what belongs to it.
TEST_F(SceneCommandsTest, FurnitureMovesAndRemovableObjectsGo) {
  Read(Command("Scene.MoveFurniture", R"({"i":16,"p":{"p":{"x":19,"y":17},"a":90}})"));
  EXPECT_EQ(KeptObject(16).At.At.X, 19);
  EXPECT_EQ(KeptObject(16).At.Angle, 90);
  // Read before the removal, since the object that names the storage is gone afterwards.
  const int32_t storage = KeptObject(20).Storage->StorageId;
  Read(Command("Scene.RemoveObject", R"({"i":20})"));
  const PlayerState kept = Kept();
  EXPECT_FALSE(kept.Scenes.Sector.Find(20));
  // The storage has to go with its object; left behind, it would stay in the sector with nothing
  // pointing to it.
  EXPECT_FALSE(kept.Scenes.Sector.Inventory.Storages.ContainsKey(storage));
}

// A moved piece obeys the same rules for bounds and free cells as a new one, except that its own
// cells do not count as taken.
TEST_F(SceneCommandsTest, AMovedPieceOfFurnitureKeepsTheNewPiecesPlacementRule) {
  struct Case {
    std::string at;
    int32_t code;
    std::string text;
  };
  // Two kinds of refusal: 152 for a cell that is not free and 3 for a place out of bounds. A
  // negative coordinate gives 3, but one far past the other side gives 152.
  const std::vector<Case> refused = {
      {R"({"p":{"x":14,"y":10},"a":0})", 152, "Specified place is already taken."},
      {R"({"p":{"x":-4,"y":10},"a":0})", 3, "Specified object placement is out of Scene bounds."},
      // Past the grid's far side every cell is closed, as the model's grid has it.
      {R"({"p":{"x":18,"y":900},"a":0})", 152, "Specified place is already taken."},
  };
  Read(Command("Scene.NameChest", R"({"i":3,"n":"Camp chest"})"));  // the gap brought forward
  const std::string before = json::ToJsonStr(Kept().Scenes);
  for (const Case& c : refused) {
    SCOPED_TRACE(c.at);
    const GameReply reply = Command("Scene.MoveFurniture", R"({"i":16,"p":)" + c.at + "}");
    ASSERT_TRUE(reply.isFault) << reply.json;
    EXPECT_EQ(reply.faultCode, c.code);
    EXPECT_EQ(reply.json, c.text);
  }
  EXPECT_EQ(json::ToJsonStr(Kept().Scenes), before);

  // The piece never stands in its own way: turned on its own cell.
  const SceneObject campfire = KeptObject(16);
  // The cell is unchanged and just the angle differs. If the campfire's present cells counted as
  // taken, turning a piece in place would be impossible.
  Read(Command("Scene.MoveFurniture", R"({"i":16,"p":{"p":{"x":)" +
                                          std::to_string(campfire.At.At.X) + R"(,"y":)" +
                                          std::to_string(campfire.At.At.Y) + R"(},"a":90}})"));
  EXPECT_EQ(KeptObject(16).At.Angle, 90);
}

// Tries one wall type at four places, each breaking a different placement rule.
TEST_F(SceneCommandsTest, AFacadePartIsRefusedWhereTheRoomHasNoPlaceForIt) {
  struct Case {
    std::string at;
    int32_t code;
    std::string text;
  };
  // In turn: a cell without floor, a side that already has a part, a side whose neighbour already
  // has a wall, and an angle of 30 degrees, which no wall can take. The first three are matters of
  // place, 152; the angle is an invalid request, 3.
  const std::vector<Case> cases = {
      {R"({"p":{"x":30,"y":30},"a":0})", 152, "WoodenWalls must be placed on floor."},
      {R"({"p":{"x":20,"y":20},"a":0})", 152, "Specified place is already taken."},
      {R"({"p":{"x":20,"y":21},"a":180})", 152,
       "Cannot place wall, because the adjacent one is already placed."},
      {R"({"p":{"x":21,"y":21},"a":30})", 3, "Specified SceneObjectPlace angle is invalid."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.at);
    const GameReply reply = Command("Scene.BuildFacadePart", R"({"b":200006,"p":)" + c.at + "}");
    ASSERT_TRUE(reply.isFault) << reply.json;
    EXPECT_EQ(reply.faultCode, c.code);
    EXPECT_EQ(reply.json, c.text);
  }
  // Nothing was paid for the refused walls.
  EXPECT_EQ(Kept().Inventory.Inventory.Find(1)->At(0)->Count(), 35);
}

// Ids are handed out one after another: the wall takes next and the object added later next + 1,
// so a command that used up an extra id would break the second lookup.
TEST_F(SceneCommandsTest, BuildingAndAddingMakeObjectsUnderTheNextId) {
  // The stone walls take the next id as the command brings the sector forward; the wall the one
  // after.
  const int32_t next = Kept().Scenes.Sector.NextObjectId + 1;
  Read(Command("Scene.BuildFacadePart", R"({"b":200006,"p":{"p":{"x":21,"y":21},"a":90}})"));
  const SceneObject wall = KeptObject(next);
  EXPECT_EQ(wall.TypeId, 200006);
  EXPECT_EQ(wall.At.Angle, 90);
  ASSERT_TRUE(wall.Building && wall.Building->Facade);
  EXPECT_EQ(wall.Building->Facade->Level, 1);

  // The upgrade runs from the kept data's time for the type's half hour.
  const SceneReplyRecord upgrade =
      Read(Command("Scene.UpgradeObject", R"({"t":)" + std::to_string(next) + "}"));
  const SceneObject upgrading = KeptObject(next);
  ASSERT_TRUE(upgrading.Saleable && upgrading.Saleable->Upgrade);
  EXPECT_EQ(upgrading.Saleable->Upgrade->Start, upgrade.ServerTime);
  // Half an hour in milliseconds, 1,800,000 after the start.
  EXPECT_EQ(upgrading.Saleable->Upgrade->Finish, upgrade.ServerTime + 30 * 60 * 1000);
  EXPECT_EQ(upgrade.Output->Text, R"({"p":)" + json::ToJsonStr(*upgrading.Saleable->Upgrade) + "}");

  // Adding an object this way answers with the whole state, reason 1, and not with a result of its
  // own.
  const SceneReplyRecord added = Read(Command("Scene.Admin.AddObject", R"({"s":2,"x":5,"y":6})"));
  EXPECT_EQ(added.FullReason, 1);
  ASSERT_TRUE(added.Data);
  const std::optional<PlayerState> data = json::FromJsonStr<PlayerState>(added.Data->Text);
  ASSERT_TRUE(data);
  const SceneObject* hog = data->Scenes.Sector.Find(next + 1);
  ASSERT_TRUE(hog);
  EXPECT_EQ(hog->TypeId, 2);
  EXPECT_EQ(hog->Mob->Battle.Health, 20);
  EXPECT_EQ(hog->Mob->SpawnPlace.At.X, 5);
  // The data sent and the data kept must be the same text; otherwise the client would go on from a
  // state the server does not have.
  EXPECT_EQ(json::ToJsonStr(*data), json::ToJsonStr(Kept()));

  // A type that has no row is refused.
  GameReply unknown = Command("Scene.Admin.AddObject", R"({"s":12345,"x":5,"y":6})");
  EXPECT_EQ(unknown.faultCode, 0);
  EXPECT_EQ(unknown.json, "Did not find object '12345'.");
}

// A wall costs four wood and needs the carpenter's bench on the scene. The three tries cover a
// paid wall, too little wood and a missing bench.
TEST_F(SceneCommandsTest, AFacadePartIsPaidFromThePocketsAndNeedsTheBenchAndItsIngredients) {
  const std::string wall = R"({"b":200006,"p":{"p":{"x":21,"y":21},"a":90}})";
  // Four wood of the pockets' 35; the backpack's 14 stay.
  Read(Command("Scene.BuildFacadePart", wall));
  PlayerState kept = Kept();
  EXPECT_EQ(kept.Inventory.Inventory.Find(1)->At(0)->Count(), 31);
  EXPECT_EQ(kept.Inventory.Inventory.Find(3)->At(0)->Count(), 14);

  // One log in the pockets and two in the backpack make three, short of the four even when counted
  // together.
  world.Change([](World& w) {
    ItemContainer& own = w.Accounts.front().Player->Inventory.Inventory;
    own.Find(1)->At(0)->Stack->Count = 1;
    own.Find(3)->At(0)->Stack->Count = 2;
  });
  // The next tries stand on the free right side of (21, 20).
  const std::string nextWall = R"({"b":200006,"p":{"p":{"x":21,"y":20},"a":90}})";
  GameReply poor = Command("Scene.BuildFacadePart", nextWall);
  EXPECT_EQ(poor.faultCode, 0);
  EXPECT_EQ(poor.json, "Cannot build: not enough ingredients for 'WoodenWalls'.");

  // Takes the bench away directly, leaving the wood as short as before.
  world.Change([](World& w) { RemoveObject(w.Accounts.front().Player->Scenes.Sector, 2); });
  GameReply noBench = Command("Scene.BuildFacadePart", nextWall);
  // Both reasons apply now and the bench is the one named, so it is looked at before the
  // ingredients.
  EXPECT_EQ(noBench.json, "Cannot build: 'CarpentersBench' is not present on scene.");
  kept = Kept();
  EXPECT_EQ(kept.Inventory.Inventory.Find(1)->At(0)->Count(), 1);
}

// Switching makes a new scene of the given type and moves the player's object into it.
TEST_F(SceneCommandsTest, SwitchingSceneMakesALocationAndMovesThePlayerIn) {
  const SceneReplyRecord reply = Read(Command("Scene.Admin.SwitchScene", R"({"s":1,"m":"f1"})"));
  EXPECT_EQ(reply.FullReason, 1);
  const PlayerState kept = Kept();
  // The new scene takes the next free id, 4, and leaves 5 for the one after.
  EXPECT_EQ(kept.Map.InScene->SceneId, 4);
  EXPECT_EQ(kept.Scenes.NextSceneId, 5);
  // The player is moved and not copied: the home sector no longer has the object, and the location
  // holds it as its one object.
  EXPECT_FALSE(kept.Scenes.Sector.Find(1));
  const Scene& location = kept.Scenes.PveScenes.back();
  EXPECT_EQ(location.Id, 4);
  EXPECT_EQ(location.TypeId, 1);
  ASSERT_EQ(location.Objects.size(), 1u);
  EXPECT_TRUE(location.Objects.begin()->second.Player);
  GameReply unknown = Command("Scene.Admin.SwitchScene", R"({"s":4242})");
  EXPECT_TRUE(unknown.isFault);
}

// Goes through a dungeon's portal, back, and in again, checking that scenes and the group are made
// on the first passage and reused after that.
TEST_F(SceneCommandsTest, APortalLeadsThroughTheGroupItMakesAndBack) {
  // A scripted world: the player stands in a dungeon entrance scene with its portal.
  world.Change([&](World& w) {
    // Builds the entrance scene by hand. The scene list, the player's object and the map must
    // agree on where the player is, so all three are changed together.
    PlayerState& kept = *w.Accounts.front().Player;
    Scene dungeon;
    dungeon.Id = kept.Scenes.NextSceneId++;
    dungeon.TypeId = 500;
    dungeon.SizeX = dungeon.SizeY = 16;
    dungeon.Inventory.Id = 40;
    SceneObject player = *kept.Scenes.Sector.Find(1);
    kept.Scenes.Sector.Objects.Remove(1);
    // Object ids count within a scene, so the player gets a new one here, and the portal added
    // next gets 2, the id the request below names.
    player.Id = dungeon.NextObjectId++;
    dungeon.Objects.Add(player.Id, player);
    AddObject(dungeon, *Rows().Object(500002), Place{Position{8, 9}, 0}, kept.NormalizationTime);
    kept.Scenes.PveScenes.push_back(dungeon);
    // Without this the map would still place the player in the home sector, which no longer holds
    // the object.
    kept.Map.InScene->SceneId = dungeon.Id;
  });
  // The first passage makes the group and its second scene: the entrance is scene 4, the new one
  // 5, and the next free id becomes 6.
  const SceneReplyRecord reply = Read(Command("Scene.UsePortal", R"({"s":2})"));
  PlayerState kept = Kept();
  ASSERT_EQ(kept.Scenes.PveGroups.size(), 1u);
  const ScenesGroup& group = kept.Scenes.PveGroups.front();
  EXPECT_EQ(group.Id, 1);
  EXPECT_EQ(group.TypeId, 500);
  EXPECT_EQ(group.EntranceId, 4);
  EXPECT_EQ(group.Scenes[0], 4);
  EXPECT_EQ(group.Scenes[1], 5);
  EXPECT_EQ(kept.Scenes.NextGroupId, 2);
  EXPECT_EQ(kept.Scenes.NextSceneId, 6);
  EXPECT_EQ(kept.Map.InScene->SceneId, 5);
  const Scene* second = kept.Scenes.FindScene(5);
  ASSERT_TRUE(second);
  EXPECT_EQ(second->TypeId, 501);
  EXPECT_EQ(second->GroupId, 1);
  ASSERT_EQ(second->Objects.size(), 1u);
  EXPECT_TRUE(second->Objects.begin()->second.Player);
  EXPECT_EQ(kept.Scenes.FindScene(4)->GroupId, 1);
  EXPECT_EQ(kept.Scenes.FindScene(4)->Objects.size(), 1u);  // the portal stays
  ASSERT_TRUE(reply.Output);
  // The new scene is sent along in the answer, since the client cannot have it yet.
  EXPECT_NE(reply.Output->Text.find(R"("s":{"i":5,"t":501)"), std::string::npos)
      << reply.Output->Text;
  EXPECT_NE(reply.Output->Text.find(R"("f":)" + std::to_string(reply.ServerTime)),
            std::string::npos);

  // Back through the exit: the group holds the entrance scene, so none is made.
  world.Change([&](World& w) {
    // The second scene held just the player, so the exit added here gets id 2, and the next
    // request can name 2 again.
    PlayerState& held = *w.Accounts.front().Player;
    AddObject(*held.Scenes.FindScene(5), *Rows().Object(500005), Place{Position{2, 2}, 0},
              held.NormalizationTime);
  });
  const SceneReplyRecord back = Read(Command("Scene.UsePortal", R"({"s":2})"));
  kept = Kept();
  EXPECT_EQ(kept.Map.InScene->SceneId, 4);
  EXPECT_EQ(kept.Scenes.NextSceneId, 6);
  // The entrance scene was already there, so none is sent; NextSceneId staying at 6 says the same.
  EXPECT_EQ(back.Output->Text.find(R"("s":)"), std::string::npos);
  // The portal and the returned player.
  EXPECT_EQ(kept.Scenes.FindScene(4)->Objects.size(), 2u);

  // Through the entrance again to the held node II, where an entrance leads nowhere.
  Read(Command("Scene.UsePortal", R"({"s":2})"));
  EXPECT_EQ(Kept().Map.InScene->SceneId, 5);
  // Puts an entrance portal inside the second scene. Its id is handed out by the world change,
  // because the scene already holds other objects.
  const int32_t stray = world.Change([&](World& w) {
    PlayerState& held = *w.Accounts.front().Player;
    return AddObject(*held.Scenes.FindScene(5), *Rows().Object(500002), Place{Position{3, 3}, 0},
                     held.NormalizationTime)
        .Id;
  });
  // The portal exists but the group has no way for it from that node, so the refusal names both
  // the transition and the node.
  GameReply refused = Command("Scene.UsePortal", R"({"s":)" + std::to_string(stray) + "}");
  EXPECT_EQ(refused.faultCode, 0);
  EXPECT_EQ(refused.json, "Transition with id 'DungeonEntrance' was not found in node 'II'.");
}

// Actions travel with a request and are applied in one batch: a good batch is kept as one
// revision, and one bad action throws out the whole batch.
TEST_F(SceneCommandsTest, PreliminaryActionsApplyAtTheirTimesOrTheBatchIsRefusedWhole) {
  // Rounded down to the 100 ms grid: a time ending in 345 becomes one ending in 300.
  const int64_t at = Now() - Now() % 100;
  const std::string move =
      R"({"i":1,"t":)" + std::to_string(at) + R"(,"p":{"i":1,"p":{"p":{"x":29,"y":30},"a":0}}})";
  // The attack starts from the cell the move leads to, so the two have to be applied in the order
  // they are sent.
  const std::string attack = R"({"i":2,"t":)" + std::to_string(at) +
                             R"(,"z":{"o":1,"op":{"p":{"x":29,"y":30},"a":0},"t":12,)"
                             R"("tp":{"p":{"x":30,"y":30},"a":0},"d":4,"m":0,"c":1}})";
  const SceneReplyRecord reply = Read(Command("AutoRefresh", "{}", move + "," + attack));
  // Two actions in one request raise the revision once, from 1 to 2.
  EXPECT_EQ(reply.Revision, 2);
  SceneObject player = KeptObject(1);
  EXPECT_EQ(player.At.At.X, 29);
  // The hit comes half a second after the action. Depending on how far the data has been brought
  // forward, the player may still be before it or already past it, so both states are accepted and
  // the details are checked just for the first.
  ASSERT_TRUE(player.State.Current.AttackHit || player.State.Current.AttackEnd);
  if (player.State.Current.AttackHit) {
    EXPECT_EQ(player.State.Current.AttackHit->TargetId, 12);
    EXPECT_EQ(player.State.Current.AttackHit->Damage, 4);
    EXPECT_TRUE(player.State.Current.AttackHit->Critical);
    EXPECT_EQ(player.State.Next->FromTime, TimeAfter(at, 0.5));
  }

  // A batch naming an object the server does not have is refused whole with the kept data.
  const std::string reset = R"({"i":3,"t":)" + std::to_string(at + 1000) + R"(,"o":{}})";
  // Names object 99, which does not exist, after a reset that would be fine on its own.
  const std::string stray = R"({"i":4,"t":)" + std::to_string(at + 1000) +
                            R"(,"p":{"i":99,"p":{"p":{"x":1,"y":1},"a":0}}})";
  const PlayerState before = Kept();
  // A refused batch is no fault: the reply succeeds with reason 2 and carries the whole kept data,
  // from which the client can start again.
  const SceneReplyRecord refused = Read(Command("AutoRefresh", "{}", reset + "," + stray));
  EXPECT_EQ(refused.FullReason, 2);
  ASSERT_TRUE(refused.Data);
  const PlayerState after = Kept();
  // The revision goes up even though the batch was refused.
  EXPECT_EQ(after.Revision, before.Revision + 1);
  EXPECT_EQ(json::ToJsonStr(after), refused.Data->Text);
  // The reset before the stray action was not kept either.
  EXPECT_EQ(test::StatePartJson(after.Scenes.Sector.Find(1)->State),
            test::StatePartJson(before.Scenes.Sector.Find(1)->State));

  // An action older than the kept data is stale.
  const std::string stale = R"({"i":5,"t":)" + std::to_string(at - 60'000) + R"(,"o":{}})";
  // A minute before the first action, and so older than the data, which already stands at that
  // action's time or later.
  EXPECT_EQ(Read(Command("AutoRefresh", "{}", stale)).FullReason, 2);
}

// Two requests can overlap, so a later one may repeat an action that was already applied. It is
// told by its id and skipped, even when its time is older than the data.
TEST_F(SceneCommandsTest, ActionsAppliedAlreadyAreSkippedWhenALaterRequestCarriesThemAgain) {
  const int64_t at = Now() - Now() % 100;
  // Builds a move of the player to a cell in row 30; varying x tells afterwards which move was
  // applied last.
  const auto moveTo = [](int32_t id, int64_t time, int32_t x) {
    return R"({"i":)" + std::to_string(id) + R"(,"t":)" + std::to_string(time) +
           R"(,"p":{"i":1,"p":{"p":{"x":)" + std::to_string(x) + R"(,"y":30},"a":0}}})";
  };
  Read(Command("AutoRefresh", "{}", moveTo(1, at, 29)));
  // A request under way meanwhile brought the data past the first action's time.
  world.Change([&](World& w) { w.Accounts.front().Player->NormalizationTime = at + 500; });
  // Sent before the first reply came, the next request still carries the first action.
  const SceneReplyRecord reply =
      Read(Command("AutoRefresh", "{}", moveTo(1, at, 29) + "," + moveTo(2, at + 1000, 30)));
  EXPECT_NE(reply.FullReason.value_or(0), 2);  // not refused as invalid
  EXPECT_EQ(KeptObject(1).At.At.X, 30);
  // This id decides what is skipped: the repeated action 1 is passed over, action 2 is applied,
  // and the mark moves to 2.
  EXPECT_EQ(Kept().Preliminary.LastAppliedId, 2);

  // An unknown action after them is still refused with the whole batch.
  const std::string stray = R"({"i":3,"t":)" + std::to_string(at + 1500) +
                            R"(,"p":{"i":99,"p":{"p":{"x":1,"y":1},"a":0}}})";
  // Action 2 is skipped as known, but skipping does not excuse the rest: action 3 names a missing
  // object, and the batch is refused.
  EXPECT_EQ(Read(Command("AutoRefresh", "{}", moveTo(2, at + 1000, 30) + "," + stray)).FullReason,
            2);
}

// Checks that an answer to a poll never moves the data's time past actions the client has yet to
// send; if it did, those actions would arrive too old and be refused.
TEST_F(SceneCommandsTest, AnActionMadeWhileALongPollIsHeldIsKept) {
  const int64_t before = Kept().NormalizationTime;
  // A poll without actions changes nothing: it answers revision 0 and no data, and the kept
  // revision and time stay as they were. Just the time of the last activity is noted.
  const SceneReplyRecord reply = Read(Command("AutoRefresh", "{}"));
  EXPECT_EQ(reply.Revision, 0);
  EXPECT_FALSE(reply.Data);
  PlayerState kept = Kept();
  EXPECT_EQ(kept.Revision, 1);
  EXPECT_EQ(kept.NormalizationTime, before);
  EXPECT_EQ(kept.Common.LastActivityTime, reply.ServerTime);

  // An action the client made while the poll was held, before its answer, comes with the next
  // request and is kept, at its own time.
  const int64_t madeAt = reply.ServerTime - 1000;
  const std::string move = R"({"i":1,"t":)" + std::to_string(madeAt) +
                           R"(,"p":{"i":1,"p":{"p":{"x":29,"y":30},"a":0}}})";
  // The action is a second older than the poll's answer, and it is accepted because the poll left
  // the data's time alone.
  const SceneReplyRecord next = Read(Command("AutoRefresh", "{}", move));
  EXPECT_NE(next.FullReason.value_or(0), 2);  // not refused as invalid
  EXPECT_EQ(next.Revision, 2);
  kept = Kept();
  EXPECT_EQ(kept.Revision, 2);
  // The data stops at the action's time, although the server's clock is at least a second further
  // on. That leaves room for actions made after this one.
  EXPECT_EQ(kept.NormalizationTime, madeAt);
  EXPECT_EQ(kept.Scenes.Sector.Find(1)->At.At.X, 29);
  // The hour away was brought forward to the action.
  EXPECT_TRUE(kept.Scenes.Sector.Find(22));

  // A poll sent before the last answer came, behind the kept data, gets the whole data at the
  // kept data's time, and an action the client makes before that whole data comes is kept.
  clock.Advance(std::chrono::seconds(5));
  // Asks with revision 1 while 2 is kept, so the client is behind and gets the whole state with
  // reason 1.
  const SceneReplyRecord whole = Read(handlers.Handle(
      Request("AutoRefresh", R"({"r":1,"t":)" + std::to_string(madeAt - 1000) + R"(,"o":{}})")));
  ASSERT_TRUE(whole.Data);
  EXPECT_EQ(whole.FullReason, 1);
  // Five seconds have passed on the clock, but the data is sent as of madeAt. Brought forward to
  // now, it would be newer than the move at madeAt + 1000 that follows.
  EXPECT_EQ(whole.NormalizationTime, madeAt);
  EXPECT_EQ(Kept().NormalizationTime, madeAt);
  const std::string moveBack = R"({"i":2,"t":)" + std::to_string(madeAt + 1000) +
                               R"(,"p":{"i":1,"p":{"p":{"x":28,"y":30},"a":0}}})";
  const SceneReplyRecord after = Read(Command("AutoRefresh", "{}", moveBack));
  EXPECT_NE(after.FullReason.value_or(0), 2);  // not refused as older than the data
  // The move back was applied: the player went from 29 to 28.
  EXPECT_EQ(KeptObject(1).At.At.X, 28);
}

}  // namespace
}  // namespace local_server
