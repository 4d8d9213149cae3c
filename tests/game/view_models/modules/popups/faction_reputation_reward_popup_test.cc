/*
 * Drives the faction reward popup's view model with hand-built claims and checks the rows, texts
 * and bank opening that result. A test builds claimed items with FactionClaimed and passes them to
 * Show, which opens a navigation over them and enables the shared view model; the rows are then
 * read back through RowsOf. The last item of a claim is the title's own reward, and the items
 * before it are the stars' rewards, merged by good. The learnt marks depend on the static data set
 * in the fixture's constructor, which ties a bank good to the blueprint it teaches.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "game/models/gameplay/modules/factions/commands/claim_faction_progress_reward_out.h"
#include "game/models/gameplay/modules/factions/faction_reputation_reward.h"
#include "game/models/gameplay/modules/factions/faction_title.h"
#include "game/models/gameplay/modules/prizes/prize.h"
#include "game/models/gameplay/modules/prizes/prize_claim_result.h"
#include "game/models/gameplay/static_data.h"
#include "game/models/gameplay/static_data_service.h"
#include "game/view_models/modules/bank/navigation/bank_form_navigation.h"
#include "game/view_models/modules/popups/faction_reputation_reward_popup_view_model.h"
#include "game/view_models/modules/popups/navigation/faction_reputation_reward_popup_navigation.h"
#include "json/json_main.h"
#include "support/served_static_data.h"
#include "support/view_models/popup_statics_fixture.h"

namespace game {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

using ClaimedItem = ClaimFactionProgressRewardOut::Item;
using ClaimedItems = std::vector<std::shared_ptr<ClaimedItem>>;

// A claimed item of the goods, whose claim taught the blueprints.
std::shared_ptr<ClaimedItem> FactionClaimed(
    const std::vector<std::pair<int32_t, int32_t>>& goods,
    std::optional<std::vector<BlueprintId>> learnt = std::nullopt) {
  auto item = std::make_shared<ClaimedItem>();
  item->Prize = std::make_shared<Prize>();
  item->Prize->Items.emplace();
  for (const auto& [good, count] : goods) {
    item->Prize->Items->Set(static_cast<BankItemTypeId>(good), count);
  }
  item->Result = std::make_shared<PrizeClaimResult>();
  // With no second argument this stays nullopt rather than an empty list: the claim reports
  // nothing learnt, and its blueprint goods get no mark.
  item->Result->LearntBlueprints = std::move(learnt);
  return item;
}

// One view model serves every Show of a test, so rows left over from an earlier claim would be
// seen in the next one.
class FactionReputationRewardPopupTest : public test::PopupStaticsFixture {
 protected:
  FactionReputationRewardPopupTest() {
    // Two blueprints (41 teaches 501, 42 teaches 502) as bank goods 410 and 420; wood is 30.
    statics->Set(test::ReadStaticData(
        R"({"i":{"i":[{"i":3},{"i":41,"b":{"b":501}},{"i":42,"b":{"b":502}}],"s":[]},)"
        R"("d":{"i":[{"i":30,"v":{"i":3}},{"i":410,"v":{"i":41}},{"i":420,"v":{"i":42}}]}})"));
    // Rogue 4 alone has a text. A key without one comes back in square brackets, which lets a test
    // read the exact key that was asked for.
    localization->texts["l10n:factions/factions-achievement?id=rogue4#label"] = "Rogue, rank 4";
  }

  // Can be called repeatedly in a test: each call makes a new navigation. The items are shared
  // pointers, so an item listed twice in the claim is still one object inside the navigation.
  void Show(ClaimedItems claimed, FactionTitle title = FactionTitle::Rogue4, int32_t stars = 3) {
    FactionReputationReward step;
    step.Title = title;
    step.Stars = stars;
    navigation = std::make_shared<FactionReputationRewardPopupNavigation>(std::move(claimed), step);
    navigation->Open();
    Drain();
    // The view model must let go of the previous navigation before it gets the next one; on the
    // first call it is not enabled yet and there is nothing to undo.
    if (viewModel->Enabled()) viewModel->Disable();
    viewModel->SetNavigation(navigation);
    viewModel->Enable();
  }

  // The rows as "good count", a learnt one marked with '*'.
  static std::vector<std::string> RowsOf(const core::Collection<BankItemViewModel>& rows) {
    std::vector<std::string> shown;
    for (int32_t i = 0; i < rows.Count(); ++i) {
      const auto& row = rows.At(i);
      shown.push_back(std::string(row->IsLearned.Value() ? "*" : "") +
                      std::to_string(static_cast<int32_t>(row->TypeId())) + " " +
                      std::to_string(row->Count.Value()));
      // Checked while the rows are read, so each test that calls RowsOf also proves that its rows
      // are not primary.
      EXPECT_FALSE(row->IsPrimary.Value());
    }
    return shown;
  }

  std::shared_ptr<FactionReputationRewardPopupNavigation> navigation;
  std::shared_ptr<FactionReputationRewardPopupViewModel> viewModel =
      std::make_shared<FactionReputationRewardPopupViewModel>();
};

TEST_F(FactionReputationRewardPopupTest, TheTitleNameKeyIsTheMembersNameInLowerCase) {
  Show({FactionClaimed({{30, 1}})});
  EXPECT_EQ(TopPopup(), "FactionReputationRewardPopup");
  EXPECT_EQ(viewModel->FactionTitle.Value(), "Rogue, rank 4");
  EXPECT_EQ(viewModel->Stars.Value(), 3);

  struct Case {
    FactionTitle title;
    const char* name;
  };
  // The two tens check that a two-digit rank stays whole in the key. The value 111 has no member
  // name, and the key then carries the number itself.
  const Case cases[] = {{FactionTitle::Wizard1, "wizard1"},
                        {FactionTitle::Wizard10, "wizard10"},
                        {FactionTitle::Defender7, "defender7"},
                        {FactionTitle::Rogue10, "rogue10"},
                        {static_cast<FactionTitle>(111), "111"}};
  for (const Case& c : cases) {
    Show({FactionClaimed({{30, 1}})}, c.title, 1);
    EXPECT_EQ(viewModel->FactionTitle.Value(),
              "[l10n:factions/factions-achievement?id=" + std::string(c.name) + "#label]");
  }
}

TEST_F(FactionReputationRewardPopupTest, OneItemIsTheTitlesRewardAlone) {
  Show({FactionClaimed({{30, 2}, {410, 1}}, std::vector<BlueprintId>{BlueprintId{501}})});
  // With a single item nothing stands before the last one, so both goods belong to the title. The
  // claim learnt 501, which good 410 teaches, so that row is marked and the wood is not.
  EXPECT_THAT(RowsOf(viewModel->TitleRewards), ElementsAre("30 2", "*410 1"));
  EXPECT_THAT(RowsOf(viewModel->StarsRewards), IsEmpty());
  EXPECT_TRUE(viewModel->IsStarsRewardsEmpty.Value());
  EXPECT_FALSE(viewModel->ShowRewardsScroll.Value());
}

TEST_F(FactionReputationRewardPopupTest, TheStarsRewardsAreMergedWithTheirOwnLearntBlueprints) {
  // The stars taught 502, the title 501: each list marks only its own.
  Show({FactionClaimed({{420, 1}}, std::vector<BlueprintId>{BlueprintId{502}}),
        FactionClaimed({{30, 2}, {410, 1}}), FactionClaimed({{30, 3}}),
        FactionClaimed({{410, 1}, {420, 1}}, std::vector<BlueprintId>{BlueprintId{501}})});
  // The title item is the last of the four and learnt 501: 410 is marked, while 420 stays unmarked
  // although the stars' claim learnt its blueprint.
  EXPECT_THAT(RowsOf(viewModel->TitleRewards), ElementsAre("*410 1", "420 1"));
  // The wood of the second and third items adds up to 2 + 3 = 5. The rows keep the order in which
  // their goods first appear: 420, 30, 410.
  EXPECT_THAT(RowsOf(viewModel->StarsRewards), ElementsAre("*420 1", "30 5", "410 1"));
  EXPECT_FALSE(viewModel->IsStarsRewardsEmpty.Value());
  EXPECT_FALSE(viewModel->ShowRewardsScroll.Value());
}

TEST_F(FactionReputationRewardPopupTest, MoreThanFourStarRowsScroll) {
  // All six differ, so no two star items merge and the number of rows equals the number of items.
  // Goods 31 to 33 are absent from the static data and still get their rows.
  const int32_t goods[] = {30, 410, 420, 31, 32, 33};
  struct Case {
    size_t stars;
    bool scroll;
  };
  for (const Case& c : {Case{4, false}, Case{5, true}, Case{6, true}}) {
    ClaimedItems claimed;
    for (size_t i = 0; i < c.stars; ++i) claimed.push_back(FactionClaimed({{goods[i], 1}}));
    // The title's item has to come last. It is not counted among the star rows, though its good 30
    // also occurs there.
    claimed.push_back(FactionClaimed({{30, 9}}));
    Show(claimed);
    EXPECT_EQ(viewModel->StarsRewards.Count(), static_cast<int32_t>(c.stars));
    EXPECT_EQ(viewModel->ShowRewardsScroll.Value(), c.scroll) << c.stars << " star rows";
  }

  // The same good in all six: one row with the counts added up, and no scroll.
  ClaimedItems same;
  // The counts run from 1 to 6 and sum to 21. Six items thus end as one row, which shows that the
  // scroll depends on the merged rows and not on the number of items claimed.
  for (int i = 0; i < 6; ++i) same.push_back(FactionClaimed({{30, i + 1}}));
  same.push_back(FactionClaimed({{410, 1}}));
  Show(same);
  EXPECT_THAT(RowsOf(viewModel->StarsRewards), ElementsAre("30 21"));
  EXPECT_FALSE(viewModel->ShowRewardsScroll.Value());
  EXPECT_FALSE(viewModel->IsStarsRewardsEmpty.Value());
}

TEST_F(FactionReputationRewardPopupTest, TheStarsEndAtTheFirstOccurrenceOfTheTitleItem) {
  auto title = FactionClaimed({{410, 1}});
  // The same object stands at index 1 and at the end. As the last item it is the title's, and the
  // stars stop where it first occurs, so 420 at index 2 lands in neither list.
  Show({FactionClaimed({{30, 1}}), title, FactionClaimed({{420, 1}}), title});
  EXPECT_THAT(RowsOf(viewModel->TitleRewards), ElementsAre("410 1"));
  EXPECT_THAT(RowsOf(viewModel->StarsRewards), ElementsAre("30 1"));
}

TEST_F(FactionReputationRewardPopupTest, AnEmptyClaimOrAnItemWithoutPrizeShowsNoRows) {
  // Fills both lists first, so that the empty claim after it has to clear them; otherwise the
  // checks for no rows would prove nothing.
  Show({FactionClaimed({{30, 1}}), FactionClaimed({{410, 1}})});
  ASSERT_EQ(viewModel->StarsRewards.Count(), 1);
  Show({});
  EXPECT_THAT(RowsOf(viewModel->TitleRewards), IsEmpty());
  EXPECT_THAT(RowsOf(viewModel->StarsRewards), IsEmpty());
  EXPECT_TRUE(viewModel->IsStarsRewardsEmpty.Value());

  auto bare = std::make_shared<ClaimedItem>();
  // The last item is also at index 1, which leaves the null entry at index 0 as the one star item.
  // It is skipped without a row, and the wood after index 1 does not count.
  Show({nullptr, bare, FactionClaimed({{30, 4}}), bare});
  EXPECT_THAT(RowsOf(viewModel->TitleRewards), IsEmpty());
  EXPECT_THAT(RowsOf(viewModel->StarsRewards), IsEmpty())
      << "only the items before the title's first occurrence count";
}

TEST_F(FactionReputationRewardPopupTest, TheVaultButtonClosesAndOpensTheBankStorage) {
  bool closed = false;
  Show({FactionClaimed({{30, 1}})});
  // Has to follow Show, which creates the navigation that the handler is attached to.
  navigation->IfClose([&closed](auto&) { closed = true; });
  viewModel->OnVaultClick();
  Drain();
  EXPECT_TRUE(navigation->IsClosed());
  EXPECT_TRUE(closed) << "the opener's close handler runs";
  auto bank = Bank();
  ASSERT_NE(bank, nullptr);
  EXPECT_EQ(bank->Tab(), BankTab::Storage);
  // Pins the numbers behind the members too, so a renumbered enum fails here even if the names
  // still match.
  EXPECT_EQ(static_cast<int32_t>(bank->Tab()), 101);
  EXPECT_EQ(static_cast<int32_t>(bank->SubTab()), 0);
  EXPECT_FALSE(bank->Reason().has_value());
  EXPECT_EQ(TopPopup(), "");
}

}  // namespace
}  // namespace game
