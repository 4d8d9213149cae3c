/*
 * Sends the two settings requests through the fixture's handlers and then reads the outcome back
 * from the JSON text kept in the player's state. One test shows that switches are merged into the
 * kept record, the other that a refused locale leaves the kept one alone. Both check the reply as
 * well as the stored settings.
 */
#include "apps/local_server/settings_rules.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "apps/local_server/player_state.h"
#include "apps/local_server/raw_json.h"
#include "json/json_main.h"
#include "support/stand_in_player_fixture.h"

namespace local_server {
namespace {

class SettingsRulesTest : public test::StandInPlayerFixture {
 protected:
  // The game request `method` with the body `value`.
  GameReply SendSettings(const std::string& method, const std::string& value) {
    return handlers.Handle(Request(method, value));
  }
  static void Taken(const GameReply& reply) {
    EXPECT_FALSE(reply.isFault) << reply.json;
    EXPECT_EQ(reply.json, "{}");
  }
  GameSettingsRecord KeptSettings() {
    // Text that does not parse gives a default record, so a broken store shows up as failed field
    // checks.
    return json::FromJsonStr<GameSettingsRecord>(Kept().GameSettings.Text)
        .value_or(GameSettingsRecord{});
  }
};

TEST_F(SettingsRulesTest, TheSwitchesSentReplaceTheKeptOnesAndTheOthersStay) {
  const int64_t revision = Kept().Revision;
  Taken(SendSettings("Settings.SetSettings", R"({"s":1,"m":0,"p":1})"));
  GameSettingsRecord kept = KeptSettings();
  EXPECT_EQ(kept.Sound, true);
  EXPECT_EQ(kept.Music, false);
  EXPECT_EQ(kept.PushNotifications, true);
  // The request has no key for this switch, so it stays unset, which is not the same as false.
  EXPECT_EQ(kept.Blood, std::nullopt);
  EXPECT_EQ(kept.Locale, "en-US");
  EXPECT_EQ(kept.InGameNotifications, true);
  EXPECT_EQ(Kept().Revision, revision);  // the client takes the switches itself on success

  Taken(SendSettings("Settings.SetSettings", R"({"b":1})"));
  kept = KeptSettings();
  EXPECT_EQ(kept.Blood, true);
  // Sent as 0 in the first request and left out of the second, so a value still false proves a
  // merge.
  EXPECT_EQ(kept.Music, false);
}

TEST_F(SettingsRulesTest, OnlyAServedLocaleIsKept) {
  Taken(SendSettings("SetUserLocale", R"("de-DE")"));
  EXPECT_EQ(KeptSettings().Locale, "de-DE");

  for (const char* refused : {R"("fr-FR")", R"("")", "null", "{}"}) {
    SCOPED_TRACE(refused);
    const GameReply reply = SendSettings("SetUserLocale", refused);
    EXPECT_TRUE(reply.isFault);
    EXPECT_EQ(reply.faultCode, 0);
    EXPECT_EQ(KeptSettings().Locale, "de-DE");
  }
}

}  // namespace
}  // namespace local_server
