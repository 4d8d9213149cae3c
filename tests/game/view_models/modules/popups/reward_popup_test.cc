/*
 * Checks the reward popup for its three sources: a prize, an opened chest, or neither. A
 * navigation carries the texts, the goods and the list of learnt blueprints; Show opens it and
 * enables the view model, which turns the goods into cells. The tests read the cells back as short
 * texts through Cells. They cover the order and counts, the learnt mark, when the scroll view
 * appears, and that nothing stays from an earlier reward.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "game/models/gameplay/modules/bank_storage/static_user_reward_chest_data.h"
#include "game/models/gameplay/modules/prizes/prize.h"
#include "game/models/gameplay/modules/prizes/prize_claim_result.h"
#include "game/models/gameplay/static_data.h"
#include "game/models/gameplay/static_data_service.h"
#include "game/view_models/modules/popups/navigation/reward_popup_navigation.h"
#include "game/view_models/modules/popups/reward_popup_view_model.h"
#include "support/served_static_data.h"
#include "support/view_models/popup_statics_fixture.h"

namespace game {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Ids of bank goods, not of inventory items. Good 30 stands for item 3, 410 for item 41 and 420
// for item 42, and the static data in the fixture makes that link.
constexpr auto kRewardWood = static_cast<BankItemTypeId>(30);
constexpr auto kRewardBowPlan = static_cast<BankItemTypeId>(410);
constexpr auto kRewardAxePlan = static_cast<BankItemTypeId>(420);
constexpr auto kRewardCoins = static_cast<BankItemTypeId>(-1);
constexpr auto kRewardStone = static_cast<BankItemTypeId>(60);
constexpr auto kRewardRope = static_cast<BankItemTypeId>(70);

// Keeps one view model for the whole test, so successive Shows also check that old cells are
// replaced. Static data and texts are set before any cell is built.
class RewardPopupTest : public test::PopupStaticsFixture {
 protected:
  RewardPopupTest() {
    // Wood (3), stone (6), rope (7) and two blueprints (41 teaches 501, 42 teaches 502), each a
    // bank good; coins are currency.
    statics->Set(test::ReadStaticData(
        R"({"i":{"i":[{"i":3},{"i":6},{"i":7},{"i":41,"b":{"b":501}},{"i":42,"b":{"b":502}}],)"
        R"("s":[]},"d":{"i":[{"i":30,"n":{"c":"l10n:wood"},"s":{"c":"l10n:wood-short"},)"
        R"("v":{"i":3}},{"i":60,"n":{"c":"l10n:stone"},"v":{"i":6}},)"
        R"({"i":70,"n":{"c":"l10n:rope"},"v":{"i":7}},)"
        R"({"i":410,"n":{"c":"l10n:bow-plan"},"v":{"i":41}},)"
        R"({"i":420,"n":{"c":"l10n:axe-plan"},"v":{"i":42}},)"
        R"({"i":-1,"n":{"c":"l10n:coins"},"r":{"r":{"t":1}}}]}})"));
    localization->texts["l10n:wood"] = "Wood";
    localization->texts["l10n:wood-short"] = "Logs";
    localization->texts["l10n:bow-plan"] = "Bow plan";
    localization->texts["l10n:coins"] = "Coins";
    // {0} takes the good's name and {1} its count, so 250 coins read "Coins x250".
    localization->texts[BankItemViewModel::CountNameKey] = "{0} x{1}";
    localization->texts["l10n:reward#title"] = "Reward";
    localization->texts["l10n:reward#text"] = "You got";
  }

  static Prize PrizeOf(const std::vector<std::pair<BankItemTypeId, int32_t>>& goods) {
    Prize prize;
    // Items is optional and is created even for an empty list, so PrizeOf({}) is a prize with no
    // goods and not a missing prize.
    prize.Items.emplace();
    for (const auto& [good, count] : goods) prize.Items->Set(good, count);
    return prize;
  }

  // Rolls are kept as a list, so the same good may come several times and the order is preserved.
  static OpenedRewardChest ChestOf(const std::vector<std::pair<BankItemTypeId, int32_t>>& rolls) {
    OpenedRewardChest chest;
    chest.Rolls.emplace();
    for (const auto& [good, count] : rolls) {
      auto roll = std::make_shared<RewardChestRollInfo>();
      roll->Item = good;
      roll->Count = count;
      chest.Rolls->push_back(roll);
    }
    return chest;
  }

  void Show(std::shared_ptr<RewardPopupNavigation> shown) {
    // The navigation is also kept as a member, so a test can look at what its constructor stored.
    navigation = std::move(shown);
    navigation->Open();
    Drain();
    if (viewModel->Enabled()) viewModel->Disable();
    // Has to come between Disable and Enable: enabling builds the cells from the navigation set at
    // that moment.
    viewModel->SetNavigation(navigation);
    viewModel->Enable();
  }

  // The cells as "good count", a learnt one marked with '*'.
  std::vector<std::string> Cells() const {
    std::vector<std::string> cells;
    for (int32_t i = 0; i < viewModel->Items.Count(); ++i) {
      const auto& cell = viewModel->Items.At(i);
      // Two coins read "-1 2", and one learnt bow plan reads "*410 1".
      cells.push_back(std::string(cell->IsLearned.Value() ? "*" : "") +
                      std::to_string(static_cast<int32_t>(cell->TypeId())) + " " +
                      std::to_string(cell->Count.Value()));
    }
    return cells;
  }

  std::shared_ptr<RewardPopupNavigation> navigation;
  std::shared_ptr<RewardPopupViewModel> viewModel = std::make_shared<RewardPopupViewModel>();
};

TEST_F(RewardPopupTest, APrizeShowsOneCellPerGoodWithTheTitleAndText) {
  // The typed null selects the constructor that takes a claim result, here with no result given.
  Show(std::make_shared<RewardPopupNavigation>("l10n:reward#title", "l10n:reward#text",
                                               PrizeOf({{kRewardWood, 1}, {kRewardCoins, 250}}),
                                               static_cast<const PrizeClaimResult*>(nullptr)));
  EXPECT_EQ(TopPopup(), "RewardPopup");
  EXPECT_EQ(viewModel->Title.Value(), "Reward");
  EXPECT_EQ(viewModel->Description.Value(), "You got");
  EXPECT_THAT(Cells(), ElementsAre("30 1", "-1 250"));
  EXPECT_FALSE(viewModel->ShowScrollView.Value());

  const auto& wood = viewModel->Items.At(0);
  // A count of one shows the bare name; compare the coins below.
  EXPECT_EQ(wood->Name.Value(), "Wood");
  EXPECT_EQ(wood->ShortDescription.Value(), "Logs");
  // Wood has an inventory item behind it and gets data type 1 with that item's id 3 as its icon.
  // Coins get 0 for both.
  EXPECT_EQ(wood->ItemDataTypeId.Value(), 1);
  EXPECT_EQ(wood->IconIndex->Value(), 3);
  EXPECT_FALSE(wood->IsPrimary.Value());
  const auto& coins = viewModel->Items.At(1);
  EXPECT_EQ(coins->Name.Value(), "Coins x250") << "two and more carry the count";
  EXPECT_EQ(coins->ItemDataTypeId.Value(), 0);
  EXPECT_EQ(coins->IconIndex->Value(), 0) << "currency shows no item";
}

TEST_F(RewardPopupTest, TheScrollViewIsShownOnlyForMoreCellsThanFit) {
  // Five different goods, so that a prefix of the list gives as many cells as it has entries.
  const std::vector<std::pair<BankItemTypeId, int32_t>> goods = {{kRewardWood, 1},
                                                                 {kRewardStone, 2},
                                                                 {kRewardRope, 3},
                                                                 {kRewardCoins, 4},
                                                                 {kRewardBowPlan, 1}};
  struct Case {
    size_t goods;
    bool scroll;
  };
  // Four cells still fit and the fifth brings the scroll view, so 4 and 5 stand on either side of
  // the limit.
  for (const Case& c : {Case{0, false}, Case{4, false}, Case{5, true}}) {
    // Takes the first c.goods entries. Zero gives a prize that is set but empty, which must build
    // no cells and show no scroll view.
    Show(std::make_shared<RewardPopupNavigation>(
        "l10n:reward#title", "l10n:reward#text",
        PrizeOf({goods.begin(), goods.begin() + static_cast<std::ptrdiff_t>(c.goods)}),
        std::optional<std::vector<BlueprintId>>()));
    EXPECT_EQ(viewModel->Items.Count(), static_cast<int32_t>(c.goods));
    EXPECT_EQ(viewModel->ShowScrollView.Value(), c.scroll) << c.goods << " goods";
  }
  // A chest counts its rolls the same way.
  Show(std::make_shared<RewardPopupNavigation>("l10n:reward#title", "l10n:reward#text",
                                               ChestOf({{kRewardWood, 1},
                                                        {kRewardWood, 2},
                                                        {kRewardStone, 1},
                                                        {kRewardRope, 1},
                                                        {kRewardCoins, 5}})));
  // Wood was rolled twice and keeps two cells. If the rolls were summed there would be four cells
  // and no scroll view.
  EXPECT_EQ(viewModel->Items.Count(), 5);
  EXPECT_TRUE(viewModel->ShowScrollView.Value());
}

TEST_F(RewardPopupTest, OnlyABlueprintTheClaimTaughtIsMarkedLearnt) {
  PrizeClaimResult result;
  // Only 501 is listed. Good 410 teaches it through item 41 and is marked, while 420 teaches 502
  // and is not.
  result.LearntBlueprints = std::vector<BlueprintId>{static_cast<BlueprintId>(501)};
  const Prize plans = PrizeOf({{kRewardBowPlan, 1}, {kRewardAxePlan, 1}, {kRewardWood, 1}});
  Show(std::make_shared<RewardPopupNavigation>("l10n:reward#title", "l10n:reward#text", plans,
                                               &result));
  // The cells follow the order in which the goods were set, and wood, which teaches nothing, stays
  // unmarked.
  EXPECT_THAT(Cells(), ElementsAre("*410 1", "420 1", "30 1"));

  struct Case {
    const char* name;
    std::optional<std::vector<BlueprintId>> learnt;
  };
  // An absent list, an empty one and one naming only another blueprint must all leave the cells
  // unmarked. The first two differ in the navigation but not on screen.
  const Case unmarked[] = {{"no claim result", std::nullopt},
                           {"an empty list", std::vector<BlueprintId>{}},
                           {"another blueprint", std::vector<BlueprintId>{BlueprintId{999}}}};
  for (const Case& c : unmarked) {
    Show(std::make_shared<RewardPopupNavigation>("l10n:reward#title", "l10n:reward#text", plans,
                                                 c.learnt));
    EXPECT_THAT(Cells(), ElementsAre("410 1", "420 1", "30 1")) << c.name;
  }
  // The result exists but its LearntBlueprints was never set. The navigation then stores no list
  // either, just as if no result had been given.
  PrizeClaimResult withoutList;
  Show(std::make_shared<RewardPopupNavigation>("l10n:reward#title", "l10n:reward#text", plans,
                                               &withoutList));
  EXPECT_FALSE(navigation->OpenedResult.has_value()) << "a result without its list";
  EXPECT_THAT(Cells(), ElementsAre("410 1", "420 1", "30 1"));
}

TEST_F(RewardPopupTest, AnOpenedChestShowsItsRollsInOrderAndMarksNothingLearnt) {
  Show(std::make_shared<RewardPopupNavigation>(
      "l10n:reward#title", "l10n:reward#text",
      ChestOf({{kRewardBowPlan, 1}, {kRewardWood, 2}, {kRewardWood, 3}})));
  // The two wood rolls of 2 and 3 stay separate cells in rolling order, where a sum would read "30
  // 5".
  EXPECT_THAT(Cells(), ElementsAre("410 1", "30 2", "30 3")) << "rolls are not summed";
  EXPECT_EQ(viewModel->Items.At(0)->Name.Value(), "Bow plan");
  EXPECT_EQ(viewModel->Items.At(1)->Name.Value(), "Wood x2");

  // The chest's own cells look at the navigation's learnt list too.
  auto taught = std::make_shared<RewardPopupNavigation>("l10n:reward#title", "l10n:reward#text",
                                                        ChestOf({{kRewardBowPlan, 1}}));
  // Set by hand, because the constructor that takes a chest is given no learnt list. The mark
  // therefore depends on this list and not on whether the good came from a prize or a chest.
  taught->OpenedResult = std::vector<BlueprintId>{static_cast<BlueprintId>(501)};
  Show(taught);
  EXPECT_THAT(Cells(), ElementsAre("*410 1"));
}

TEST_F(RewardPopupTest, APrizeReplacesTheChestCellsWhenBothAreSet) {
  auto both = std::make_shared<RewardPopupNavigation>("l10n:reward#title", "l10n:reward#text",
                                                      PrizeOf({{kRewardCoins, 10}}),
                                                      std::optional<std::vector<BlueprintId>>());
  // Five rolls would be enough for the scroll view on their own. As the prize has one good, a
  // hidden scroll view shows that the chest's count is not the one used.
  both->OpenedChest = ChestOf(
      {{kRewardWood, 1}, {kRewardStone, 1}, {kRewardRope, 1}, {kRewardWood, 1}, {kRewardStone, 1}});
  Show(both);
  // The chest's cells are replaced and not joined with the prize's.
  EXPECT_THAT(Cells(), ElementsAre("-1 10"));
  EXPECT_FALSE(viewModel->ShowScrollView.Value()) << "the prize's count decides";
}

TEST_F(RewardPopupTest, NeitherChestNorPrizeShowsTheTextsAlone) {
  // The third argument is an unset chest, so the navigation carries no goods from either source.
  Show(std::make_shared<RewardPopupNavigation>("l10n:reward#title", "l10n:reward#text",
                                               std::nullopt));
  EXPECT_EQ(viewModel->Title.Value(), "Reward");
  EXPECT_EQ(viewModel->Description.Value(), "You got");
  EXPECT_THAT(Cells(), IsEmpty());
  EXPECT_FALSE(viewModel->ShowScrollView.Value());

  // The same window after a reward of five goods: its cells do not stay behind.
  Show(std::make_shared<RewardPopupNavigation>("l10n:reward#title", "l10n:reward#text",
                                               PrizeOf({{kRewardWood, 1},
                                                        {kRewardStone, 2},
                                                        {kRewardRope, 3},
                                                        {kRewardCoins, 4},
                                                        {kRewardBowPlan, 1}}),
                                               std::optional<std::vector<BlueprintId>>()));
  // Makes sure there really are cells to clear; otherwise the empty list checked below would prove
  // nothing.
  ASSERT_EQ(viewModel->Items.Count(), 5);
  Show(std::make_shared<RewardPopupNavigation>("l10n:reward#title", "l10n:reward#text",
                                               std::nullopt));
  // With no source set the enabling still has to clear the five cells, and the scroll view they
  // had turned on has to go too.
  EXPECT_THAT(Cells(), IsEmpty());
  EXPECT_FALSE(viewModel->ShowScrollView.Value());
}

TEST_F(RewardPopupTest, AGoodMissingFromStaticDataKeepsItsCountWithoutName) {
  Show(std::make_shared<RewardPopupNavigation>(
      "l10n:reward#title", "l10n:reward#text", PrizeOf({{static_cast<BankItemTypeId>(77), 3}}),
      std::optional<std::vector<BlueprintId>>(std::vector<BlueprintId>{BlueprintId{501}})));
  // Good 77 has no static entry, so nothing links it to blueprint 501 and it stays unmarked. The
  // cell is still shown, so the player sees the count of 3.
  EXPECT_THAT(Cells(), ElementsAre("77 3"));
  // The name is nullopt and not an empty text, and the icon falls back to the 0 that currency has.
  EXPECT_FALSE(viewModel->Items.At(0)->Name.Value().has_value());
  EXPECT_EQ(viewModel->Items.At(0)->IconIndex->Value(), 0);
}

}  // namespace
}  // namespace game
