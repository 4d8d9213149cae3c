/*
 * Checks that the inner tabs of the user info tab choose which development kind the sector-level
 * block shows, and when that block is refreshed. The fixture replaces the served technology table
 * with an empty one and can later swap in a table with one requirement. That swap raises no
 * change, so the number of required buildings tells whether a refresh has happened. Clicks go
 * through the tab buttons and are followed by a frame, which lets the refresh run.
 */
#include "game/view_models/modules/settings_form/user_info_tab_view_model.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/models/analytics/firebase_service.h"
#include "game/models/common/sound/sound_service.h"
#include "game/models/gameplay/modules/scenes/scene_development_info.h"
#include "game/models/gameplay/modules/scenes/scene_object.h"
#include "game/models/gameplay/modules/scenes/static_user_scene_data.h"
#include "game/models/gameplay/static_data.h"
#include "game/models/gameplay/static_data_service.h"
#include "logging/log.h"
#include "support/recording_firebase_service.h"
#include "support/recording_sound_service.h"
#include "support/scoped_service.h"
#include "support/served_static_data.h"
#include "support/view_models/sector_cmd_fixture.h"

namespace game {
namespace {

using UserInfoTab = UserInfoTabViewModel::UserInfoTab;

// The tab enabled over the new player's sector, the served technology table replaced by
// `technology` (none for protection), so that a refresh shows in the sector-level block.
class UserInfoTabViewModelTest : public test::SectorCmdFixture {
 protected:
  void SetUp() override {
    SectorCmdFixture::SetUp();
    // The bench is looked up first because the one-requirement table is built from its type.
    bench = SectorObject([](const SceneObject& o) { return o.IsBench(); });
    ASSERT_TRUE(bench);
    // The table has to be in place before the tab is enabled, so that the first refresh already
    // finds it empty and later counts start from 0.
    ServeTechnology(false);
    tab = std::make_shared<UserInfoTabViewModel>();
    tab->Enable();
    Frame();
  }
  void TearDown() override {
    tab->Disable();
    SectorCmdFixture::TearDown();
  }

  // A one-level technology table asking for the sector's bench, or an empty one.
  void ServeTechnology(bool withRequirement) {
    // Starts from the served data each time and replaces the whole development list, so nothing
    // from an earlier call remains. That leaves no protection levels in either case.
    auto data = test::ServedStaticData();
    std::vector<std::shared_ptr<SceneDevelopmentInfo>> levels;
    if (withRequirement) {
      auto level = std::make_shared<SceneDevelopmentInfo>();
      level->TypeId = SceneDevelopmentTypeId::Technology;
      level->Level = 1;
      // One row with one accepted type and a count of 1, which gives exactly one required building
      // to display.
      level->Requirements = {{{bench->TypeId}, 1}};
      levels.push_back(level);
    }
    data->UserScene->DevelopmentInfos = std::move(levels);
    statics->Set(data);
  }
  void Click(UserInfoTab which) {
    // The enum value doubles as the button's position: Crafting is 0, Development 1 and Defense 2.
    // Reordering either side would make the tests click the wrong tab.
    tab->Tabs.At(static_cast<int32_t>(which))->OnTabClick();
    Frame();
  }
  std::vector<bool> Selected() const {
    // Reports every button and not just the open one, so a comparison also catches a former tab
    // that stayed selected.
    std::vector<bool> selected;
    for (int32_t i = 0; i < tab->Tabs.Count(); ++i) selected.push_back(tab->Tabs.At(i)->Selected());
    return selected;
  }

  // The crafting panel's result cells pull them.
  core::test::ScopedService<ISoundService> soundSlot{
      std::make_shared<test::RecordingSoundService>()};
  core::test::ScopedService<core::IFirebaseService> analyticsSlot{
      std::make_shared<test_support::RecordingFirebaseService>()};
  std::shared_ptr<SceneObject> bench;
  std::shared_ptr<UserInfoTabViewModel> tab;
};

TEST_F(UserInfoTabViewModelTest, TheInnerTabsChooseTheDevelopmentKindShown) {
  EXPECT_FALSE(logs.Contains(logging::LoggingLevel::Error, "Refresh error"))
      << "the hero block and the crafting panel refresh with the tab";
  ASSERT_EQ(tab->Tabs.Count(), 3);
  EXPECT_EQ(tab->TabIndex.Value(), 0);
  EXPECT_EQ(Selected(), (std::vector<bool>{true, false, false}));
  EXPECT_EQ(tab->SectorLevel->CurrentLevel->DevelopmentTypeId.Value(),
            static_cast<int32_t>(SceneDevelopmentTypeId::Technology))
      << "the crafting tab shows the technology kind";

  // Defense comes first since it is the one tab with the other kind. Going straight to Development
  // would leave the kind at Technology and prove nothing.
  Click(UserInfoTab::Defense);
  EXPECT_EQ(tab->TabIndex.Value(), 2);
  EXPECT_EQ(Selected(), (std::vector<bool>{false, false, true}));
  EXPECT_EQ(tab->SectorLevel->CurrentLevel->DevelopmentTypeId.Value(),
            static_cast<int32_t>(SceneDevelopmentTypeId::Protection));

  Click(UserInfoTab::Development);
  EXPECT_EQ(tab->TabIndex.Value(), 1);
  EXPECT_EQ(tab->SectorLevel->CurrentLevel->DevelopmentTypeId.Value(),
            static_cast<int32_t>(SceneDevelopmentTypeId::Technology));
}

TEST_F(UserInfoTabViewModelTest, OnlyAChangeOfInnerTabRefreshes) {
  Click(UserInfoTab::Development);
  ASSERT_EQ(tab->SectorLevel->RequiredBuildings.Count(), 0);
  ServeTechnology(true);  // raises nothing: only a refresh shows it

  // The new table is already served, so a count still at 0 means that this click did not refresh.
  Click(UserInfoTab::Development);
  EXPECT_EQ(tab->SectorLevel->RequiredBuildings.Count(), 0) << "the open tab clicked again";
  EXPECT_EQ(tab->TabIndex.Value(), 1);

  // Crafting shows the technology kind as Development does, so the row that appears comes from the
  // refresh and not from a change of kind.
  Click(UserInfoTab::Crafting);
  EXPECT_EQ(tab->SectorLevel->RequiredBuildings.Count(), 1);
}

TEST_F(UserInfoTabViewModelTest, EveryEnableOpensTheCraftingTab) {
  // Leaves the default tab first, otherwise the checks after enabling again would hold even if
  // nothing had been reset.
  Click(UserInfoTab::Defense);
  tab->Disable();
  tab->Enable();
  Frame();
  EXPECT_EQ(tab->TabIndex.Value(), 0);
  EXPECT_EQ(tab->SelectedTab(), UserInfoTab::Crafting);
  EXPECT_EQ(Selected(), (std::vector<bool>{true, false, false}));
  EXPECT_EQ(tab->SectorLevel->CurrentLevel->DevelopmentTypeId.Value(),
            static_cast<int32_t>(SceneDevelopmentTypeId::Technology));
}

TEST_F(UserInfoTabViewModelTest, AButtonOfAnUnknownTabOpensTheCraftingTab) {
  Click(UserInfoTab::Defense);
  // The tabs have the ids 0 to 2, so 7 matches none. The handler is called directly because no
  // button in the list carries such an id.
  tab->OnTabChange(std::make_shared<TabButtonViewModel>(7, nullptr));
  Frame();
  EXPECT_EQ(tab->SelectedTab(), UserInfoTab::Crafting);
  EXPECT_EQ(tab->TabIndex.Value(), 0);
  EXPECT_TRUE(logs.Contains(logging::LoggingLevel::Warn, "Unknown inner tab 7"));
  // The block has to follow the fallback as well: it showed Protection before, so Technology here
  // means that the refresh used the corrected tab.
  EXPECT_EQ(tab->SectorLevel->CurrentLevel->DevelopmentTypeId.Value(),
            static_cast<int32_t>(SceneDevelopmentTypeId::Technology));
}

}  // namespace
}  // namespace game
