// The daily quests' rewards popup: a row per roll in chest-then-roll order, its fixed texts, and
// the opener over both commands' answers.

#include "game/view_models/modules/popups/daily_quests_rewards_popup_view_model.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/models/gameplay/modules/bank_storage/static_user_reward_chest_data.h"
#include "game/models/gameplay/modules/daily_quests/commands/daily_quest_reward_cmds.h"
#include "game/view_models/modules/popups/daily_quests_rewards_opener.h"
#include "game/view_models/modules/popups/navigation/daily_quests_rewards_popup_navigation.h"
#include "support/view_models/popup_statics_fixture.h"

namespace game {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// A chest of rolls given as (good, count).
std::shared_ptr<OpenedRewardChest> OpenedChest(
    const std::vector<std::pair<int32_t, int32_t>>& rolls) {
  auto chest = std::make_shared<OpenedRewardChest>();
  // Rolls is optional and has to hold a list before anything is pushed through it; a chest given
  // no rolls still ends up with an empty list and not an absent one.
  chest->Rolls.emplace();
  for (const auto& [good, count] : rolls) {
    auto roll = std::make_shared<RewardChestRollInfo>();
    roll->Item = static_cast<BankItemTypeId>(good);
    roll->Count = count;
    chest->Rolls->push_back(roll);
  }
  return chest;
}

class DailyQuestsRewardsPopupTest : public test::PopupStaticsFixture {
 protected:
  // Disables the view model before closing a popup that is still open, then drains so that the
  // closing is carried out within the test. The navigation is null if the test never reached Show.
  void TearDown() override {
    if (viewModel->Enabled()) viewModel->Disable();
    if (navigation && navigation->IsOpened()) navigation->Close();
    Drain();
  }
  void Show(std::shared_ptr<DailyQuestsRewardsPopupNavigation> shown) {
    navigation = std::move(shown);
    // A navigation that comes from the opener is already open, while one built by a test is not,
    // so only the latter is opened here.
    if (!navigation->IsOpened()) navigation->Open();
    Drain();
    if (viewModel->Enabled()) viewModel->Disable();
    viewModel->SetNavigation(navigation);
    viewModel->Enable();
  }
  // The top popup's request, as the window service hands it to its view model.
  std::shared_ptr<DailyQuestsRewardsPopupNavigation> TopRequest() {
    // Drained first so that a popup the opener has just asked for can reach the top. The result is
    // null when there is no popup or when its navigation is of another type, which the callers
    // assert on.
    Drain();
    const auto top = popups->Current();
    return top ? std::dynamic_pointer_cast<DailyQuestsRewardsPopupNavigation>(top->Navigation())
               : nullptr;
  }
  // The rows as "good count".
  std::vector<std::string> Rows() const {
    // The counts are printed as they stand, so two rolls of one good would show up here if they
    // were merged.
    std::vector<std::string> rows;
    for (int32_t i = 0; i < viewModel->Items.Count(); ++i) {
      const auto& row = viewModel->Items.At(i);
      rows.push_back(std::to_string(static_cast<int32_t>(row->TypeId())) + " " +
                     std::to_string(row->Count.Value()));
    }
    return rows;
  }

  std::shared_ptr<DailyQuestsRewardsPopupNavigation> navigation;
  std::shared_ptr<DailyQuestsRewardsPopupViewModel> viewModel =
      std::make_shared<DailyQuestsRewardsPopupViewModel>();
};

TEST_F(DailyQuestsRewardsPopupTest, EveryRollIsARowChestByChestAndRollsOfAGoodStayApart) {
  Show(std::make_shared<DailyQuestsRewardsPopupNavigation>(
      std::vector<std::shared_ptr<OpenedRewardChest>>{OpenedChest({{30, 1}, {60, 2}}), nullptr,
                                                      OpenedChest({{30, 3}, {70, 4}})}));
  // The null chest in the middle is skipped without leaving a gap, and good 30 keeps two rows,
  // with counts 1 and 3, instead of one with 4.
  EXPECT_THAT(Rows(), ElementsAre("30 1", "60 2", "30 3", "70 4"));
  EXPECT_EQ(TopPopup(), "DailyQuestsRewardsPopup");
  EXPECT_EQ(viewModel->Title.Value(), "[l10n:rewards-popup/daily-quest-rewards#title]");
  EXPECT_EQ(viewModel->Description.Value(), "[l10n:rewards-popup/daily-quest-rewards#description]");
  EXPECT_FALSE(viewModel->Items.At(0)->IsPrimary.Value());
}

// The texts don't depend on the chests, so an empty list still gives a titled popup.
TEST_F(DailyQuestsRewardsPopupTest, NoChestShowsNoRowsUnderTheTexts) {
  Show(std::make_shared<DailyQuestsRewardsPopupNavigation>(
      std::vector<std::shared_ptr<OpenedRewardChest>>{}));
  EXPECT_THAT(Rows(), IsEmpty());
  EXPECT_EQ(viewModel->Title.Value(), "[l10n:rewards-popup/daily-quest-rewards#title]");
}

TEST_F(DailyQuestsRewardsPopupTest, TheOpenerShowsAQuestsChestOrTheTotalsChestsInOrder) {
  // The opener is overloaded on the command's answer: a quest's answer carries one chest, the
  // total's a main chest and an optional list of more.
  GetAndOpenDailyQuestRewardOut quest;
  quest.Chest = OpenedChest({{30, 5}});
  OpenDailyQuestsRewardsPopup(quest);
  auto opened = TopRequest();
  ASSERT_NE(opened, nullptr);
  Show(opened);
  EXPECT_THAT(Rows(), ElementsAre("30 5"));
  // The first popup is closed before the second is opened, so that TopRequest then finds the
  // total's request and not the quest's.
  navigation->Close();
  viewModel->Disable();

  GetAndOpenDailyTotalCompletionRewardOut total;
  total.Chest = OpenedChest({{60, 1}});
  // The main chest comes first and the additional ones follow in list order, hence 60, then 70 and
  // 80.
  total.AdditionalChests.emplace({OpenedChest({{70, 2}}), OpenedChest({{80, 3}})});
  OpenDailyQuestsRewardsPopup(total);
  opened = TopRequest();
  ASSERT_NE(opened, nullptr);
  Show(opened);
  EXPECT_THAT(Rows(), ElementsAre("60 1", "70 2", "80 3"));
}

}  // namespace
}  // namespace game
