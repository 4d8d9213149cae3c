// The settings and static-data sections of the economy, social, quests and adviser modules: their
// keys and places in the two records.

#include <gtest/gtest.h>

#include "base/exceptions.h"
#include "game/models/gameplay/modules/ab_tests/static_ab_test_data.h"
#include "game/models/gameplay/modules/ads/static_ads_data.h"
#include "game/models/gameplay/modules/adventure_quests/static_adventure_quests_data.h"
#include "game/models/gameplay/modules/adviser/static_wizard_data.h"
#include "game/models/gameplay/modules/alliances/static_alliance_data.h"
#include "game/models/gameplay/modules/bank_storage/static_bank_data.h"
#include "game/models/gameplay/modules/bank_storage/static_user_reward_chest_data.h"
#include "game/models/gameplay/modules/challenges/static_challenges_data.h"
#include "game/models/gameplay/modules/daily_quests/static_daily_quest_data.h"
#include "game/models/gameplay/modules/factions/static_factions_data.h"
#include "game/models/gameplay/modules/loyalty_programs/static_loyalty_program_data.h"
#include "game/models/gameplay/modules/offers/static_offer_data.h"
#include "game/models/gameplay/modules/raids/static_raids_data.h"
#include "game/models/gameplay/modules/rating/static_rating_data.h"
#include "game/models/gameplay/modules/recycling/static_recycling_data.h"
#include "game/models/gameplay/modules/reports/static_reports_data.h"
#include "game/models/gameplay/modules/session_chests/static_session_chests_data.h"
#include "game/models/gameplay/settings/game_settings.h"
#include "game/models/gameplay/static_data.h"
#include "game/models/gameplay/static_data_service.h"
#include "json/json_main.h"
#include "support/error_text.h"

namespace game {
namespace {

// Pins how the optional module sections of GameSettings and StaticData are written to and read
// from JSON. The write tests fill the sections with defaults and compare the complete text, so a
// renamed key, a moved section or a changed default breaks them. The read tests go the other way,
// from small hand-written records to the presence or absence of sections and the values in their
// rows. The last test also hands the record it read to a StaticDataService and looks rows up
// through it. The two records have separate key spaces: "d" is the daily quests in the settings
// but the bank in the static data.
TEST(ModuleSectionsTest, GameSettingsCarriesTheSectionsUnderTheirKeysInDeclarationOrder) {
  GameSettings settings;
  settings.Billing.emplace();
  settings.Bank.emplace();
  settings.Wizard.emplace();
  settings.DailyQuests.emplace();
  settings.LoyaltyProgram.emplace();
  settings.Rating.emplace();
  settings.Challenges.emplace();
  settings.Alliance.emplace();
  settings.SessionChests.emplace();
  settings.Factions.emplace();
  settings.Raids.emplace();
  settings.Ads.emplace();
  // Default flags are written as 0 rather than false, and a section with nothing to write still
  // appears as {}. AppRate and SignIn are left unset here, and they are missing from the text
  // instead of being written as null.
  EXPECT_EQ(json::ToJsonStr(settings),
            R"({"b":{},"g":{},"w":{"e":0,"l":0,"mv":0,"mvd":0,"ah":0,"ph":0,"mh":0},"d":{"e":0},)"
            R"("y":{"e":0,"w":0},"z":{"e":0},"h":{"e":0,"c":0},"r":{"e":0,"h":0},)"
            R"("q":{"e":0},"fa":{"e":0},"ra":{"e":0},"ad":{}})");

  // This input gives its sections out of declaration order and adds a number and an array under
  // keys the sections do not read. Neither may stop the sections that follow from being read.
  auto read = json::FromJsonStr<GameSettings>(
      R"({"h":{"e":true,"c":true},"ad":{"unknown":1},"fa":{"x":[1]}})");
  ASSERT_TRUE(read);
  ASSERT_TRUE(read->Challenges);
  EXPECT_TRUE(read->Challenges->Enabled);
  EXPECT_TRUE(read->Challenges->NewDailyChallengesEnabled);
  EXPECT_TRUE(read->Ads) << "members not read yet are skipped";
  EXPECT_TRUE(read->Factions);
  EXPECT_FALSE(read->Bank) << "an omitted section reads as absent";
}

TEST(ModuleSectionsTest, TheAppRateAndSignInSectionsFollowTheRatingsSection) {
  // Flags arrive here as 1, where the test above sends true, so the reader has to accept both
  // forms. A tick is 100 nanoseconds: 864000000000 / 10000000 is 86400 seconds, which is one day.
  auto read =
      json::FromJsonStr<GameSettings>(R"({"u":{"e":1,"d":864000000000,"l":5},"k":{"a":1}})");
  ASSERT_TRUE(read);
  ASSERT_TRUE(read->AppRate);
  EXPECT_TRUE(read->AppRate->Enabled);
  EXPECT_EQ(read->AppRate->Delay, base::TimeSpan::FromDays(1)) << "ticks on the wire";
  EXPECT_EQ(read->AppRate->Level, 5);
  ASSERT_TRUE(read->SignIn);
  EXPECT_TRUE(read->SignIn->AskLoadBundles);

  // Rating and Challenges are filled only as neighbours: with them in the text, "u" and "k" are
  // shown to come after "z" and before "h".
  GameSettings settings;
  settings.Rating.emplace();
  settings.AppRate.emplace();
  settings.SignIn.emplace();
  settings.Challenges.emplace();
  EXPECT_EQ(json::ToJsonStr(settings),
            R"({"z":{"e":0},"u":{"e":0,"d":0,"l":0},"k":{"a":0},"h":{"e":0,"c":0}})");
}

TEST(ModuleSectionsTest, StaticDataCarriesTheSectionsUnderTheirKeysInDeclarationOrder) {
  StaticData data;
  data.Bank.emplace();
  data.Offers.emplace();
  data.Wizard.emplace();
  data.DailyQuests.emplace();
  data.LoyaltyPrograms.emplace();
  data.UserRewardChests.emplace();
  data.Ratings.emplace();
  data.Challenges.emplace();
  data.Ads.emplace();
  data.Alliance.emplace();
  data.Factions.emplace();
  data.AdventureQuests.emplace();
  data.SessionChests.emplace();
  data.Raids.emplace();
  data.Recycling.emplace();
  // Nested records and lists are written even at their defaults, as in "p":{"g":0,"t":0} or
  // "i":[], while members without a value are left out, which is why some sections are a bare {}.
  EXPECT_EQ(
      json::ToJsonStr(data),
      R"({"d":{"i":[]},"t":{"u":0},"w":{},"dq":{"t":[],"c":0,"p":{"g":0,"t":0},"m":0},)"
      R"("lp":{},"ru":{},"rd":{"p":[],"c":{},"n":0},)"
      R"("ch":{"c":{},"b":{},"r":0,"i":[],"t":[],"ip":{"e":[]},"rp":{"e":[]},"d":0,"p":0,)"
      R"("cp":{"p":0,"g":0},"o":{},"u":[]},"ad":{},)"
      R"("ld":{"p":{"g":0,"t":0},"r":{"g":0,"t":0},"z":0,"m":0,"i":0,"q":0,"c":0},)"
      R"("fc":{"d":0,"s":0,"w":0,"a":[],"c":{"a":[]},"n":{"c":{}},"q":{"i":{"i":[]},"p":{"i":[]}}},)"
      R"("aq":{"a":[]},"sc":{"c":0,"m":0},)"
      R"("ra":{"r":0,"c":0,"e":0,"p":0,"l":0,"h":0,"o":0,"f":0,"m":0,"u":0,"i":0,"z":0,"y":0},)"
      R"("re":{"o":{"g":0,"t":0}}})");
  // There is no expectation on this call: it has to get through sections that hold no rows, and an
  // exception would fail the test.
  data.BuildCaches();

  // An empty object is enough to make a section present, with its members at their defaults; only
  // a missing key leaves it absent, as Raids shows.
  auto read = json::FromJsonStr<StaticData>(R"({"re":{"rows":[1]},"sc":{}})");
  ASSERT_TRUE(read);
  EXPECT_TRUE(read->Recycling);
  EXPECT_TRUE(read->SessionChests);
  EXPECT_FALSE(read->Raids);
}

TEST(ModuleSectionsTest, TheAbTestAndReportSectionsReadTheirRows) {
  // Both A/B rows carry the id 2 on purpose. The list keeps the two of them, and the lookup at the
  // end of the test shows which one counts.
  auto read = json::FromJsonStr<StaticData>(
      R"({"w":{},"a":{"t":[{"i":2,"n":"start","s":1000,"g":[{"i":1,"b":"full","p":50}]},)"
      R"({"i":2,"n":"later row","s":0}]},"cr":{"r":[]},)"
      R"("nf":{"n":[{"i":2,"t":{"c":"Prize"},"m":{"c":"You won"}}]}})");
  ASSERT_TRUE(read);
  ASSERT_TRUE(read->AbTests);
  ASSERT_EQ(read->AbTests->AbTests.size(), 2u);
  const auto& test = *read->AbTests->AbTests[0];
  EXPECT_EQ(test.Id, AbTestId::StartEquipment);
  // The wire value is in milliseconds, so 1000 is one second after the Unix epoch.
  EXPECT_EQ(test.StartTime, base::DateTime::FromUnixTimeMilliseconds(1000));
  EXPECT_FALSE(test.EndTime) << "an open test";
  ASSERT_EQ(test.Groups.size(), 1u);
  EXPECT_EQ(test.Groups[0].Name, "full");
  EXPECT_EQ(test.Groups[0].Percentage, 50);
  ASSERT_TRUE(read->Reports);
  ASSERT_EQ(read->Reports->Reports.size(), 1u);
  EXPECT_EQ(read->Reports->Reports[0]->Id, ReportTypeId::PrizeClaimed);
  EXPECT_EQ(LocalizedText::ToText(read->Reports->Reports[0]->Message), "You won");

  StaticDataService service;
  EXPECT_THROW(AsType(AbTestId::Wizard, service), base::ArgumentException) << "no tables set";
  // The record is moved into the service here, so whatever is checked through `read` has to come
  // before this line.
  service.Set(std::make_shared<StaticData>(std::move(*read)));
  EXPECT_EQ(AsType(AbTestId::StartEquipment, service)->Name, "start") << "the first row";
  // The second lookup fails for another reason than the first: the tables are there but have no
  // such row. The message gives the id as its number, not its name.
  EXPECT_EQ(
      test_support::ErrorText<base::ArgumentException>([&] { AsType(AbTestId::Wizard, service); }),
      "The static data has no A/B test 1.");
}

}  // namespace
}  // namespace game
