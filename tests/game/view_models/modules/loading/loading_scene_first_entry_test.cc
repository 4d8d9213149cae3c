// The start-up loading screen once the first scene has opened: the death popup of a revived hero
// on the map, the hero selection in a location, the first popup otherwise, and the store link
// after the death popup or the hero selection.

#include <gtest/gtest.h>

#include <memory>

#include "game/view_models/modules/death_menu/death_popup_navigation.h"
#include "support/view_models/loading_scene_first_entry_fixture.h"

namespace game::test {
namespace {

// Takes the loading view model through start-up to the opening of the first scene and compares the
// recorded popups, in order, with what the player's world calls for. A test describes the world,
// calls LoadInto and then OpenTheFirstScene, since the greeting comes with that opening. What
// follows a greeting is set off by ClosePopup, so the count of store links is read on both sides
// of it. The looping tests share one fixture across their cases and therefore drop the view model
// and empty the recorders after each pass.
TEST_F(LoadingSceneFirstEntryTest, ALocationGreetsWithTheHeroSelectionOrElseTheFirstPopup) {
  struct LocationCase {
    const char* name;
    EntryWorld world;
    bool isNewUser;
    LoadingStrings shown;
  };
  // The world's values go by position: on the map, a raid report waiting, the number of gender
  // changes, appearances defined. With 0 changes and appearances the hero selection takes the
  // place of the waiting report; altering either value alone brings the report back.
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
    // A new player's video may already be up while the scene still loads, so that one popup is let
    // through here.
    EXPECT_TRUE(Shown().empty() || Shown() == LoadingStrings{"VideoPopup"})
        << "nothing greets before the scene has opened";
    OpenTheFirstScene();
    EXPECT_TRUE(navigation->IsClosed());
    EXPECT_EQ(Shown(), c.shown);
    EXPECT_EQ(socialPlatforms->connects, 0) << "no store link without the hero selection";
    EXPECT_TRUE(ErrorSources().empty());
    // A popup or sign-in left over from this case would be counted in the next one, which expects
    // to start with nothing shown.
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
    // The first pass leaves its credentials and one connect in the fixture. Without both resets
    // the second pass would still link the store and start counting from 1.
    socialPlatforms->credentials = nullptr;
    if (credentials) GiveSocialCredentials();
    socialPlatforms->connects = 0;
    // The test relies on the default world leading to the hero selection.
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
  // No gender change would also suit the hero selection, yet the death popup has to be the only
  // one shown.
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
  // The link and the next popup must come from the closing itself, as the test no longer holds a
  // view model that could start them.
  EXPECT_EQ(socialPlatforms->connects, 1);
  EXPECT_EQ(Shown(), (LoadingStrings{"DeathPopup", "RaidReportPopup"}));
  EXPECT_TRUE(ErrorSources().empty());
}

TEST_F(LoadingSceneFirstEntryTest, TheMapWithoutARevivalGreetsAtOnceAndNeverWithTheHeroSelection) {
  // With credentials at hand, a count of 0 connects shows that the link was not tried, not merely
  // that it was impossible.
  GiveSocialCredentials();
  LoadInto({.onTheMap = true, .report = true, .genderChanges = 0});
  OpenTheFirstScene();
  EXPECT_EQ(Shown(), LoadingStrings{"RaidReportPopup"});
  EXPECT_EQ(socialPlatforms->connects, 0);
}

TEST_F(LoadingSceneFirstEntryTest, TheMapEventsPopupComesFirstAndTheFirstPopupFollowsItAnyway) {
  LoadInto({.onTheMap = true, .report = true, .mapEvent = true});
  OpenTheFirstScene();
  // Nothing closes the map event popup in between, so the second popup does not wait for the first
  // to go.
  EXPECT_EQ(Shown(), (LoadingStrings{"MapEventPopup", "RaidReportPopup"}));
  EXPECT_TRUE(ErrorSources().empty());
}

}  // namespace
}  // namespace game::test
