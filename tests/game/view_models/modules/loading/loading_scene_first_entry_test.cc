// The start-up loading screen once the first scene has opened: the death popup of a revived hero
// on the map, the hero selection in a location, the first popup otherwise, and the store link
// after the death popup or the hero selection.

#include <gtest/gtest.h>

#include <memory>

#include "game/models/gameplay/modules/map/user_map_data.h"
#include "game/models/gameplay/modules/map/user_scene_position.h"
#include "game/models/gameplay/modules/raids/user_raids_data.h"
#include "game/models/gameplay/modules/scenes/scene.h"
#include "game/models/gameplay/modules/scenes/scene_type.h"
#include "game/models/gameplay/modules/scenes/static_user_scene_data.h"
#include "game/models/gameplay/modules/scenes/user_scene_data.h"
#include "game/models/gameplay/modules/stats/user_stats_data.h"
#include "game/models/gameplay/static_data.h"
#include "game/models/gameplay/user_game_data.h"
#include "game/view_models/modules/death_menu/death_popup_navigation.h"
#include "json/json_main.h"
#include "support/static_data_copy.h"
#include "support/view_models/loading_scene_fixture.h"

namespace game::test {
namespace {

// Raids switched on: a stored report opens its popup first.
constexpr const char* kRaidsOn = R"({"n":{"x":60},"ra":{"e":true}})";

struct EntryWorld {
  bool onTheMap = false;
  bool report = false;
  int32_t genderChanges = 0;
  bool appearances = true;
  bool mapEvent = false;  // an active event location (of a type 990 of its own) for the player
};

class LoadingSceneFirstEntryTest : public LoadingSceneTest {
 protected:
  // Signs in (new or returning), puts the player where `world` says and loads up to the request
  // of the first scene.
  void LoadInto(const EntryWorld& world, bool isNewUser = false) {
    _mark = popups->Records().size();
    Show();
    Authenticated(std::nullopt);
    SignedIn(isNewUser, 0, kRaidsOn);
    const base::DateTime now = clock->UtcNow();
    SignInWorld([&world, now](UserGameData& data) {
      if (world.onTheMap) data.MapData->InSceneState = nullptr;
      if (world.report) {
        data.RaidsData = json::FromJsonStr<std::shared_ptr<UserRaidsData>>(R"({"b":{"i":12}})");
      }
      if (world.mapEvent) {
        auto event =
            json::FromJsonStr<std::shared_ptr<Scene>>(R"({"i":40,"t":990,"sx":10,"sy":10})");
        event->ActiveUntil = now + base::TimeSpan::FromHours(1);
        if (!data.SceneData->PveScenes) data.SceneData->PveScenes.emplace();
        data.SceneData->PveScenes->Add(event);
        const auto home = data.MapData->ScenePositions[data.SceneData->SectorScene->Id]->Position;
        data.MapData->ScenePositions.Set(
            40, UserScenePosition::Make(std::make_shared<Vec2IntRef>(home->X + 3, home->Y),
                                        UserScenePositionKind::Normal));
      }
      if (!data.StatsData) data.StatsData = std::make_shared<UserStatsData>();
      data.StatsData->GenderChanges = world.genderChanges;
    });
    auto data = test::CopyStaticData(*statics->Data());
    ASSERT_TRUE(data->UserHero);
    if (!world.appearances) data->UserHero->Appearances = nullptr;
    if (world.mapEvent) {
      data->UserScene->Scenes->push_back(
          json::FromJsonStr<std::shared_ptr<SceneType>>(R"({"i":990,"p":{"h":24,"v":{}}})"));
    }
    statics->Set(data);
    if (isNewUser) Video()->RaiseFinished();
    LoadThroughTheSounds();
  }

  // The popups shown since the last LoadInto.
  LoadingStrings Shown() const { return ShownPopups(_mark); }
  // Closes every popup left open, for the next case.
  void CloseAllPopups() {
    for (const auto& request : popups->Chain()) request->Navigation()->Close();
    Frame();
  }

  // Closes the popup of `name` on top of the chain.
  void ClosePopup(const std::string& name) {
    auto current = popups->Current();
    ASSERT_TRUE(current);
    ASSERT_EQ(current->Name(), name);
    current->Navigation()->Close();
    Frame();  // closes it; its handler's popups open on the next
    Frame();
  }

  void GiveSocialCredentials() {
    auto credentials = std::make_shared<SocialPlatformsCredentials>();
    credentials->GooglePlayGamesCredentials = GooglePlayGamesCredentials{"player", "code"};
    socialPlatforms->credentials = credentials;
  }

 private:
  size_t _mark = 0;
};

TEST_F(LoadingSceneFirstEntryTest, ALocationGreetsWithTheHeroSelectionOrElseTheFirstPopup) {
  struct LocationCase {
    const char* name;
    EntryWorld world;
    bool isNewUser;
    LoadingStrings shown;
  };
  const LocationCase cases[] = {
      {"a hero never changed, appearances defined",
       {false, true, 0, true},
       false,
       {"CharacterSelectPopup"}},
      {"the gender changed once", {false, true, 1, true}, false, {"RaidReportPopup"}},
      {"no appearances in the static data", {false, true, 0, false}, false, {"RaidReportPopup"}},
      {"a new player's raid report",
       {false, true, 1, true},
       true,
       {"VideoPopup", "RaidReportPopup"}},
      {"a new player without a report", {false, false, 1, true}, true, {"VideoPopup"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    LoadInto(c.world, c.isNewUser);
    EXPECT_TRUE(Shown().empty() || Shown() == LoadingStrings{"VideoPopup"})
        << "nothing greets before the scene has opened";
    OpenTheFirstScene();
    EXPECT_TRUE(navigation->IsClosed());
    EXPECT_EQ(Shown(), c.shown);
    EXPECT_EQ(socialPlatforms->connects, 0) << "no store link without the hero selection";
    EXPECT_TRUE(ErrorSources().empty());
    viewModel = nullptr;
    authentications.clear();
    signIns.clear();
    sounds->handlers.clear();
    bundles->Reset();
    scenes->Reset();
    CloseAllPopups();
  }
}

TEST_F(LoadingSceneFirstEntryTest, TheStoreIsLinkedAfterTheHeroSelectionClosesOnlyWithCredentials) {
  for (const bool credentials : {true, false}) {
    SCOPED_TRACE(credentials ? "credentials" : "no credentials");
    socialPlatforms->credentials = nullptr;
    if (credentials) GiveSocialCredentials();
    socialPlatforms->connects = 0;
    LoadInto({});
    OpenTheFirstScene();
    EXPECT_EQ(socialPlatforms->connects, 0) << "not before the selection closes";
    ClosePopup("CharacterSelectPopup");
    EXPECT_EQ(socialPlatforms->connects, credentials ? 1 : 0);
    EXPECT_EQ(Shown(), LoadingStrings{"CharacterSelectPopup"}) << "no first popup after it";
    viewModel = nullptr;
    authentications.clear();
    signIns.clear();
    sounds->handlers.clear();
    bundles->Reset();
    scenes->Reset();
    CloseAllPopups();
  }
}

TEST_F(LoadingSceneFirstEntryTest, ARevivedHeroOnTheMapSeesTheDeathPopupAndThenTheFirstPopup) {
  GiveSocialCredentials();
  revivedOnSignIn = true;
  LoadInto({.onTheMap = true, .report = true, .genderChanges = 0});
  ASSERT_EQ(mapSizes.size(), 1u) << "the map is asked for";
  OpenTheFirstScene();
  EXPECT_TRUE(navigation->IsClosed());
  EXPECT_EQ(sound->ListenerLayers().back(), 1);
  ASSERT_EQ(Shown(), LoadingStrings{"DeathPopup"});
  auto death = std::dynamic_pointer_cast<DeathPopupNavigation>(popups->Current()->Navigation());
  ASSERT_TRUE(death);
  EXPECT_TRUE(death->IsRevive);

  // The form has gone, and the view model with it, before the player closes the popup.
  viewModel->Disable();
  viewModel = nullptr;
  ClosePopup("DeathPopup");
  EXPECT_EQ(socialPlatforms->connects, 1);
  EXPECT_EQ(Shown(), (LoadingStrings{"DeathPopup", "RaidReportPopup"}));
  EXPECT_TRUE(ErrorSources().empty());
}

TEST_F(LoadingSceneFirstEntryTest, TheMapWithoutARevivalGreetsAtOnceAndNeverWithTheHeroSelection) {
  GiveSocialCredentials();
  LoadInto({.onTheMap = true, .report = true, .genderChanges = 0});
  OpenTheFirstScene();
  EXPECT_EQ(Shown(), LoadingStrings{"RaidReportPopup"});
  EXPECT_EQ(socialPlatforms->connects, 0);
}

TEST_F(LoadingSceneFirstEntryTest, TheMapEventsPopupComesFirstAndTheFirstPopupFollowsItAnyway) {
  LoadInto({.onTheMap = true, .report = true, .mapEvent = true});
  OpenTheFirstScene();
  EXPECT_EQ(Shown(), (LoadingStrings{"MapEventPopup", "RaidReportPopup"}));
  EXPECT_TRUE(ErrorSources().empty());
}

}  // namespace
}  // namespace game::test
