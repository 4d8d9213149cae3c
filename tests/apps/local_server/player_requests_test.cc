// The inventory, hero, map and transport requests through the game handlers: preliminary moves
// in a user request, the commands' replies and faults, and the whole state brought to the
// client's own time.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "apps/local_server/game_handlers.h"
#include "apps/local_server/map_rules.h"
#include "apps/local_server/player_state.h"
#include "apps/local_server/static_set.h"
#include "apps/local_server/time_rules.h"
#include "base/date_time.h"
#include "json/json_main.h"
#include "support/stand_in_player_fixture.h"

namespace local_server {
namespace {

using PlayerReplyRecord = test::StandInReplyRecord;

// Runs inventory, hero, map, transport and skill requests through the handlers and compares each
// reply with the state kept afterwards. Send fills in the kept revision, so its requests come from
// an up-to-date client; a test that needs an outdated client writes the body by hand. The requests
// within a test share one player, so later steps build on what earlier ones left, and their order
// matters. A refusal shows either as a fault with a code and a plain message, or as an answer with
// a FullReason.
class PlayerRequestsTest : public test::StandInPlayerFixture {
 protected:
  // A request of a client that knows the kept revision.
  GameReply Send(const std::string& method, const std::string& input,
                 const std::string& actions = "", const std::string& extra = "") {
    // The body is joined from text: the revision, the input under "o", then `extra`, which has to
    // begin with its own comma because it adds keys at the top level.
    std::string body = R"({"r":)" + std::to_string(Kept().Revision) + R"(,"o":)" + input + extra;
    // The actions are JSON objects joined by commas, without brackets. With none, the "l" key is
    // left out altogether.
    if (!actions.empty()) body += R"(,"l":{"a":[)" + actions + "]}";
    return handlers.Handle(Request(method, body + "}"));
  }
  static int64_t OnGrid() {
    const int64_t now = base::DateTime::UtcNow().ToUnixTimeMilliseconds();
    // Rounds down to a multiple of 100 ms, so 1234567 becomes 1234500 and the result is never
    // ahead of the clock.
    return now - now % 100;
  }
};

TEST_F(PlayerRequestsTest, MovesRideWithACommandAndAreKeptInOrderBeforeIt) {
  const std::string at = std::to_string(OnGrid());
  // Moves 17 of the 35 items in slot 0 of inventory 1 to slot 11 of inventory 3.
  const std::string split =
      R"({"i":1,"t":)" + at + R"(,"v":{"o":1,"s":1,"d":0,"k":1,"r":3,"n":11,"c":17}})";
  const std::string back =
      R"({"i":2,"t":)" + at + R"(,"v":{"o":1,"s":3,"d":11,"k":1,"r":3,"n":11}})";
  // The second move names one slot twice: refused, so the batch goes whole.
  const PlayerReplyRecord refused =
      Read(Send("Hero.ChangeName", R"({"n":"Kara"})", split + "," + back));
  // The split was valid by itself, yet it is dropped along with the bad move: slot 0 still holds
  // 35. The command they rode with does not run either, so the name stays as it was.
  EXPECT_EQ(refused.FullReason, 2);
  EXPECT_NE(Kept().Hero.Name, "Kara");
  EXPECT_EQ(Kept().Inventory.Inventory.Find(1)->At(0)->Count(), 35);

  // Actions are timed at or after the kept data's time.
  const std::string later = std::to_string(Kept().NormalizationTime);
  const std::string splitAgain =
      R"({"i":3,"t":)" + later + R"(,"v":{"o":1,"s":1,"d":0,"k":1,"r":3,"n":11,"c":17}})";
  // Puts the 17 back on the 18 left in slot 0, which makes 35 again and empties slot 11. This
  // works only if the split was applied first.
  const std::string stackBack =
      R"({"i":4,"t":)" + later + R"(,"v":{"o":1,"s":3,"d":11,"k":1,"r":1,"n":0}})";
  const int64_t revision = Kept().Revision;
  const PlayerReplyRecord accepted =
      Read(Send("Hero.ChangeName", R"({"n":"Kara"})", splitAgain + "," + stackBack));
  // Two moves and the command together raise the revision by one step, and a client that was up to
  // date gets no whole state back.
  EXPECT_EQ(accepted.Revision, revision + 1);
  EXPECT_FALSE(accepted.Data);
  const PlayerState kept = Kept();
  EXPECT_EQ(kept.Hero.Name, "Kara");
  EXPECT_EQ(kept.Inventory.Inventory.Find(1)->At(0)->Count(), 35);
  EXPECT_FALSE(kept.Inventory.Inventory.Find(3)->At(11));

  // A name of spaces alone counts as empty. On a fault the reply's text is the message itself, not
  // JSON.
  const GameReply blank = Send("Hero.ChangeName", R"({"n":"  "})");
  EXPECT_TRUE(blank.isFault);
  EXPECT_EQ(blank.faultCode, 353);
  EXPECT_EQ(blank.json, "Name cannot be empty.");
}

// Each look the player confirms counts one gender change in the kept stats (the start's hero
// selection opens only until one); a look the appearance rows refuse changes and counts nothing.
TEST_F(PlayerRequestsTest, AConfirmedLookCountsAGenderChangeAndARefusedOneCountsNone) {
  const AppearanceRow& female = Rows().Hero.Appearances.ByGender[1];
  // Takes its values from the appearance rows, so the look stays valid if the rows change; the
  // avatar alone varies, which makes it the sole reason for a refusal.
  const auto look = [&female](int32_t avatar) {
    return R"({"g":1,"a":)" + std::to_string(avatar) + R"(,"s":)" +
           std::to_string(female.Skins.front()) + R"(,"h":)" +
           std::to_string(female.Haircuts.back()) + R"(,"c":)" +
           std::to_string(female.HaircutColors.front()) + R"(,"t":)" +
           std::to_string(female.Tattoos.front()) + R"(,"o":)" +
           std::to_string(female.TattooColors.front()) + "}";
  };
  const PlayerState before = Kept();

  const GameReply refused = Send("Hero.ChangeAppearance", look(-1));
  EXPECT_TRUE(refused.isFault);
  EXPECT_EQ(Kept().Stats.GenderChanges, before.Stats.GenderChanges);
  EXPECT_EQ(Kept().Hero.Gender, before.Hero.Gender);

  // The second pass confirms the very same look, and the count still goes from one to two above
  // the start: confirmations are counted, not differences.
  for (int32_t confirmed = 1; confirmed <= 2; ++confirmed) {
    const GameReply accepted = Send("Hero.ChangeAppearance", look(female.Avatars.front()));
    EXPECT_FALSE(accepted.isFault) << accepted.json;
    const PlayerState kept = Kept();
    EXPECT_EQ(kept.Stats.GenderChanges, before.Stats.GenderChanges + confirmed);
    EXPECT_EQ(kept.Hero.Gender, 1);
    EXPECT_EQ(kept.Hero.Haircut, female.Haircuts.back());
  }
}

TEST_F(PlayerRequestsTest, AJourneyIsAnsweredOnTheGridAndTheWholeStateComesAtTheClientsTime) {
  // The hero has to leave the scene before a journey can start.
  Read(Send("MapManager.MoveOutScene", R"({"p":{"p":{"x":10,"y":10},"a":0}})"));
  const PlayerReplyRecord journey =
      Read(Send("MapManager.MoveToScene", R"({"p":{"x":104,"y":100}})"));
  ASSERT_TRUE(journey.Output);
  // The time under "a" lies exactly 2000 ms after the server time of the same reply, so both come
  // from one reading of the clock.
  EXPECT_NE(journey.Output->Text.find(R"("a":)" + std::to_string(journey.ServerTime + 2000)),
            std::string::npos)
      << journey.Output->Text;
  ASSERT_TRUE(Kept().Map.Moving);

  // Asked at a time the kept data has passed, the whole state comes at the server's clock; the
  // kept data's own time is the client's when it has not passed it yet.
  const int64_t keptTime = Kept().NormalizationTime;
  // "j" asks for the whole state and "t" gives the client's time. Since "t" equals the kept time,
  // the state comes back without being moved forward.
  const PlayerReplyRecord whole =
      Read(Send("AutoRefresh", "{}", "", R"(,"j":1,"t":)" + std::to_string(keptTime)));
  EXPECT_EQ(whole.FullReason, 3);
  ASSERT_TRUE(whole.Data);
  EXPECT_EQ(whole.NormalizationTime, keptTime);

  // A client behind the kept revision gets the whole state.
  const std::string body = R"({"r":1,"t":)" + std::to_string(OnGrid()) + "}";
  const PlayerReplyRecord behind = Read(handlers.Handle(Request("AutoRefresh", body)));
  EXPECT_EQ(behind.FullReason, 1);
  EXPECT_TRUE(behind.Data);

  // The hero is still on the journey and in no scene, so leaving one is refused.
  const GameReply inside = Send("MapManager.MoveOutScene", "{}");
  EXPECT_TRUE(inside.isFault);
  EXPECT_EQ(inside.faultCode, 154);
  EXPECT_EQ(inside.json, "The user must be in scene.");
}

TEST_F(PlayerRequestsTest, TheHorseIsChargedAndTheDevelopersAddItemsWithAWholeReply) {
  const PlayerReplyRecord charged = Read(Send("Transport.Charge", R"({"x":1})"));
  ASSERT_TRUE(charged.Output);
  const Transport horse = Kept().Transports.Transports.front();
  // The reply must match the horse's kept activity record as serialized, so the client and the
  // kept state can't disagree on the charge.
  EXPECT_EQ(charged.Output->Text, R"({"a":)" + json::ToJsonStr(*horse.ActivityInfo) + "}");

  const PlayerReplyRecord added = Read(Send("Inventory.Admin.AddItem", R"({"x":30,"c":25})"));
  // The client knew the latest revision and still gets the whole state, with the same reason as a
  // client that is behind.
  EXPECT_EQ(added.FullReason, 1);
  // The pockets' 20 arrows are a full stack: the backpack's 8 fill up first, the rest takes the
  // first free pocket.
  const PlayerState kept = Kept();
  // Of the 25 arrows, 12 raise the backpack's 8 to 20, and the remaining 13 go to pocket slot 6.
  EXPECT_EQ(kept.Inventory.Inventory.Find(1)->At(2)->Count(), 20);
  EXPECT_EQ(kept.Inventory.Inventory.Find(3)->At(2)->Count(), 20);
  EXPECT_EQ(kept.Inventory.Inventory.Find(1)->At(6)->Count(), 13);

  const GameReply unknown = Send("Inventory.Admin.AddItem", R"({"x":77,"c":1})");
  EXPECT_TRUE(unknown.isFault);
  EXPECT_EQ(unknown.json, "Item '77' was not found.");
}

TEST_F(PlayerRequestsTest, TheLongPollAnswersTheTrackedBlocksAndTheMapCommandsAreServed) {
  // A block id packs two coordinates into one number, 16 bits apart: 5 * 65536 + 5 = 327685.
  const std::string sector = std::to_string((5 << 16) | 5);
  const GameReply poll =
      Send("AutoRefresh", "{}", "", R"(,"map":{"b":[{"i":)" + sector + R"(,"m":0,"u":0}]})");
  ASSERT_FALSE(poll.isFault) << poll.json;
  EXPECT_NE(poll.json.find(R"("map":{"b":[{"i":)" + sector), std::string::npos) << poll.json;
  // Without tracked blocks in the request the poll carries no map section at all, not even an
  // empty one.
  EXPECT_EQ(Send("AutoRefresh", "{}").json.find(R"("map")"), std::string::npos);

  const GameReply blocks =
      handlers.Handle(Request("GetMapBlocks", R"({"b":[{"i":)" + sector + R"(,"m":0,"u":0}]})"));
  ASSERT_FALSE(blocks.isFault);
  // Searching backwards from position 0 can match only at the very start, so this checks how the
  // answer begins.
  EXPECT_EQ(blocks.json.rfind(R"({"b":[{"i":)" + sector, 0), 0u) << blocks.json;
  EXPECT_EQ(handlers.Handle(Request("GetMapSize", "{}")).json, MapSizeAnswer());
}

TEST_F(PlayerRequestsTest,
       RepairsRevivalsAndAllianceNotesAreServedAndTheNewStateCarriesTheirSections) {
  const PlayerState fresh = Kept();
  EXPECT_DOUBLE_EQ(fresh.Account.Resources.Crystals, 100);
  EXPECT_DOUBLE_EQ(fresh.Account.Resources.SoftCurrency, 500);
  EXPECT_EQ(fresh.Skills.Skills.size(), 3u);
  ASSERT_TRUE(fresh.OpenedForms.Forms);
  EXPECT_TRUE(fresh.OpenedForms.Forms->empty());
  const std::string whole = json::ToJsonStr(fresh);
  // Checks the serialized keys, which the field checks above can't see; the empty lists have to be
  // written too.
  for (const char* key : {R"("cc":{"r":{"g":100,"t":500}})", R"("sk":{"n":4,)", R"("of":{"i":[]})",
                          R"("cr":{"r":1,"o":[],"c":[],"b":[]})"}) {
    EXPECT_NE(whole.find(key), std::string::npos) << key;
  }

  const PlayerReplyRecord repaired = Read(Send("Skills.RepairItemWithResources", "{}"));
  EXPECT_FALSE(repaired.Output);
  // The repair costs 20 of the starting 100 crystals.
  EXPECT_DOUBLE_EQ(Kept().Account.Resources.Crystals, 80);

  // A new hero is alive, so the revival is refused.
  const GameReply alive = Send("Hero.Revive", R"({"p":0})");
  ASSERT_TRUE(alive.isFault);
  EXPECT_EQ(alive.faultCode, 354);
  EXPECT_EQ(alive.json, "Cannot revive: hero is not dead.");

  const GameReply notes = handlers.Handle(Request("GetAllianceNotes", R"({"i":[77]})"));
  ASSERT_FALSE(notes.isFault);
  EXPECT_EQ(notes.json.rfind(R"({"a":[{"i":77,"g":0,)", 0), 0u) << notes.json;
}

TEST_F(PlayerRequestsTest, AnAnsweredRequestKeepsThePlayerActiveAndARefusedOneDoesNot) {
  const int64_t before = Kept().Common.LastActivityTime;
  const PlayerReplyRecord reply = Read(Send("ConfirmActivity", "{}"));
  const PlayerState confirmed = Kept();
  EXPECT_GT(confirmed.Common.LastActivityTime, before);
  // The activity time is the answer's own server time, so the client can work out the same value.
  EXPECT_EQ(confirmed.Common.LastActivityTime, reply.ServerTime);

  const GameReply refused = Send("MapManager.MoveFast", "{}");
  ASSERT_TRUE(refused.isFault);
  // A refused request must leave the time exactly where the last answered one set it.
  EXPECT_EQ(Kept().Common.LastActivityTime, confirmed.Common.LastActivityTime);
}

}  // namespace
}  // namespace local_server
