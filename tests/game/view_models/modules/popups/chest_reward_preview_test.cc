/*
 * Fills the chest preview's view model from a small hand-written static data set and checks its
 * rows, marks and draw counts. Show passes a chest type, title and icon through a navigation,
 * disables the view model if it is still enabled, then enables it, and that enabling looks up the
 * chest. With a single package nothing is marked and its draws count as secondary; with several,
 * the first package is primary and its goods are marked. One view model serves a whole test, so a
 * value that a filling leaves alone carries over to the next chest.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/models/network/logic_exception.h"
#include "game/models/gameplay/modules/prizes/prize.h"
#include "game/models/gameplay/static_data.h"
#include "game/models/gameplay/static_data_service.h"
#include "game/view_models/modules/popups/chest_reward_preview_popup_navigation.h"
#include "game/view_models/modules/popups/chest_reward_preview_view_model.h"
#include "support/served_static_data.h"
#include "support/view_models/popup_statics_fixture.h"

namespace game {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// These numbers must match the chest ids in the fixture's static data; 99 is left out of it on
// purpose, for the failing lookup.
constexpr auto kSinglePackageChest = static_cast<RewardChestTypeId>(11);
constexpr auto kTwoPackageChest = static_cast<RewardChestTypeId>(12);
constexpr auto kEmptyChest = static_cast<RewardChestTypeId>(13);
constexpr auto kThreePackageChest = static_cast<RewardChestTypeId>(14);
constexpr auto kMissingChest = static_cast<RewardChestTypeId>(99);

class ChestRewardPreviewTest : public test::PopupStaticsFixture {
 protected:
  // In the data, a chest's "r" lists its packages; within a package "r" is the number of draws and
  // "c" the goods, each with an id "i" and a count "c". Chest 13 has no "r" at all and is read as
  // having no packages.
  ChestRewardPreviewTest() {
    // Chest 11: one package of 3 draws over five goods; 12: a package of 1 draw (wood, stone),
    // then one of 2 (rope); 13: no packages; 14: packages of 2, 0 and 5 draws.
    statics->Set(test::ReadStaticData(
        R"({"ru":{"i":[)"
        R"({"i":11,"r":[{"r":3,"c":[{"i":30,"c":1},{"i":60,"c":2},{"i":70,"c":3},)"
        R"({"i":-1,"c":250},{"i":410,"c":1}]}]},)"
        R"({"i":12,"r":[{"r":1,"c":[{"i":30,"c":5},{"i":60,"c":6}]},{"r":2,"c":[{"i":70,"c":7}]}]},)"
        R"({"i":13},)"
        R"({"i":14,"r":[{"r":2,"c":[{"i":30,"c":1}]},{"r":0},{"r":5,"c":[{"i":60,"c":1},)"
        R"({"i":70,"c":1}]}]}]}})"));
    // This text serves a chest with one package or none, and the next one a chest with several: 3
    // draws give "Any 3", while 1 and 2 draws give "1 best and 2 more".
    localization->texts[ChestRewardPreviewViewModel::PossibleRewardsDescriptionKey] = "Any {0}";
    localization->texts[ChestRewardPreviewViewModel::PossibleQualityReward] =
        "{0} best and {1} more";
  }

  void Show(RewardChestTypeId chest, const std::string& title = "Daily chest",
            int32_t icon = static_cast<int32_t>(ChestIconIndex::DailyQuestsMainChest)) {
    navigation = std::make_shared<ChestRewardPreviewPopupNavigation>(chest, title, icon);
    navigation->Open();
    Drain();
    // The view model is reused between chests, and it is disabled first so that Enable fills it
    // again from the new navigation.
    if (viewModel->Enabled()) viewModel->Disable();
    viewModel->SetNavigation(navigation);
    viewModel->Enable();
  }

  // The rows as "good count", a primary one marked with '!'.
  std::vector<std::string> Rows() const {
    // A primary good 30 with count 5 reads "!30 5", and the same good in a secondary package "30
    // 5".
    std::vector<std::string> rows;
    for (int32_t i = 0; i < viewModel->Items.Count(); ++i) {
      const auto& row = viewModel->Items.At(i);
      rows.push_back(std::string(row->IsPrimary.Value() ? "!" : "") +
                     std::to_string(static_cast<int32_t>(row->TypeId())) + " " +
                     std::to_string(row->Count.Value()));
    }
    return rows;
  }

  std::shared_ptr<ChestRewardPreviewPopupNavigation> navigation;
  std::shared_ptr<ChestRewardPreviewViewModel> viewModel =
      std::make_shared<ChestRewardPreviewViewModel>();
};

TEST_F(ChestRewardPreviewTest, OnePackageShowsEveryItemUnmarkedWithItsDraws) {
  Show(kSinglePackageChest, "Weekly chest",
       static_cast<int32_t>(ChestIconIndex::WeeklyLoyaltyChest));
  EXPECT_EQ(TopPopup(), "ChestRewardPreviewPopup");
  EXPECT_EQ(viewModel->Title.Value(), "Weekly chest") << "shown as it stands";
  EXPECT_EQ(viewModel->ChestIconIndex.Value(), 4);
  // The rows keep the order of the data, and the entry with the negative id gets a row like the
  // others.
  EXPECT_THAT(Rows(), ElementsAre("30 1", "60 2", "70 3", "-1 250", "410 1"));
  EXPECT_FALSE(viewModel->HasPrimary.Value());
  EXPECT_EQ(viewModel->RewardsInfo.Value(), "Any 3");
  EXPECT_EQ(viewModel->NumberOfPrimaryRolls.Value(), 0);
  EXPECT_EQ(viewModel->NumberOfSecondaryRolls.Value(), 3);
}

TEST_F(ChestRewardPreviewTest, TheFirstOfSeveralPackagesIsThePrimaryOne) {
  struct Case {
    RewardChestTypeId chest;
    std::vector<std::string> rows;
    const char* info;
    int32_t primary;
    int32_t secondary;
  };
  // In chest 14 the middle package has no goods and 0 draws: it adds no row and leaves the
  // secondary draws at 5, while only good 30 from the first package is marked.
  const Case cases[] = {
      {kTwoPackageChest, {"!30 5", "!60 6", "70 7"}, "1 best and 2 more", 1, 2},
      {kThreePackageChest, {"!30 1", "60 1", "70 1"}, "2 best and 5 more", 2, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int32_t>(c.chest));
    Show(c.chest);
    EXPECT_TRUE(viewModel->HasPrimary.Value());
    EXPECT_EQ(Rows(), c.rows);
    EXPECT_EQ(viewModel->RewardsInfo.Value(), c.info);
    EXPECT_EQ(viewModel->NumberOfPrimaryRolls.Value(), c.primary);
    EXPECT_EQ(viewModel->NumberOfSecondaryRolls.Value(), c.secondary);
  }
}

TEST_F(ChestRewardPreviewTest, AChestWithoutPackagesShowsNoRowsAndNoDraws) {
  Show(kTwoPackageChest);
  // Makes sure there are rows to lose, so the empty list below shows that they were removed.
  ASSERT_EQ(viewModel->Items.Count(), 3);
  Show(kEmptyChest);
  EXPECT_THAT(Rows(), IsEmpty()) << "the rows of the earlier chest go";
  EXPECT_FALSE(viewModel->HasPrimary.Value());
  EXPECT_EQ(viewModel->RewardsInfo.Value(), "Any 0");
  EXPECT_EQ(viewModel->NumberOfSecondaryRolls.Value(), 0);
  // The 1 is the draw count of chest 12's first package, filled by the earlier Show.
  EXPECT_EQ(viewModel->NumberOfPrimaryRolls.Value(), 1)
      << "a chest without a primary package leaves the primary draws as they were";
}

TEST_F(ChestRewardPreviewTest, AChestTypeMissingFromStaticDataFailsTheFilling) {
  // Show is bypassed so that the exception from Enable meets the catch below, which also checks
  // its text.
  navigation = std::make_shared<ChestRewardPreviewPopupNavigation>(kMissingChest, "Lost", 0);
  viewModel->SetNavigation(navigation);
  try {
    viewModel->Enable();
    ADD_FAILURE() << "no failure";
  } catch (const core::LogicException& e) {
    EXPECT_STREQ(e.what(), "Couldn't find RewardChest99 reward chest in static data.");
  }
  // The lookup fails before any field is set, so even the title "Lost", which needs no static
  // data, isn't shown.
  EXPECT_THAT(Rows(), IsEmpty());
  EXPECT_EQ(viewModel->Title.Value(), std::nullopt) << "nothing is filled";
}

}  // namespace
}  // namespace game
