// The settings and static-data sections of the economy, social, quests and adviser modules: their
// keys and places in the two records.

#include <gtest/gtest.h>

#include "game/models/gameplay/settings/game_settings.h"
#include "game/models/gameplay/static_data.h"
#include "json/json_main.h"

namespace game {
namespace {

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
  EXPECT_EQ(json::ToJsonStr(settings),
            R"({"b":{},"g":{},"w":{},"d":{},"y":{},"z":{},"h":{"e":0,"c":0},"r":{},)"
            R"("q":{},"fa":{},"ra":{},"ad":{}})");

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
  EXPECT_EQ(json::ToJsonStr(data),
            R"({"d":{},"t":{},"w":{},"dq":{},"lp":{},"ru":{},"rd":{},"ch":{},"ad":{},"ld":{},)"
            R"("fc":{},"aq":{},"sc":{},"ra":{},"re":{}})");
  data.BuildCaches();

  auto read = json::FromJsonStr<StaticData>(R"({"re":{"rows":[1]},"sc":{}})");
  ASSERT_TRUE(read);
  EXPECT_TRUE(read->Recycling);
  EXPECT_TRUE(read->SessionChests);
  EXPECT_FALSE(read->Raids);
}

}  // namespace
}  // namespace game
