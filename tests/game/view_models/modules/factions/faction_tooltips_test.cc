/*
 * Checks what reward cells and the chest, achievement and faction tooltips show for a small JSON
 * set of goods, chests and achievements. The fixture serves that data and a recording tooltip
 * service through scoped slots, so view models and navigations find them while a test runs.
 * Content tests hand a navigation to a view model, enable it and compare its cells as short
 * strings. The last test opens navigations against the recording service instead, to see which
 * requests get through while opening is paused.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/view_models/navigation/tooltip_service.h"
#include "game/models/gameplay/modules/factions/user_factions_data.h"
#include "game/models/gameplay/static_data_service.h"
#include "game/models/gameplay/user_game_data.h"
#include "game/view_models/common/reward_chest_tooltip_navigation.h"
#include "game/view_models/common/reward_chest_tooltip_view_model.h"
#include "game/view_models/common/reward_simple_item_view_model.h"
#include "game/view_models/modules/factions/faction_achievement_tooltip_view_model.h"
#include "game/view_models/modules/factions/faction_type_info_tooltip_view_model.h"
#include "game/view_models/modules/factions/navigation/faction_achievement_tooltip_navigation.h"
#include "game/view_models/modules/factions/navigation/faction_type_info_tooltip_navigation.h"
#include "json/json_main.h"
#include "support/player_world.h"
#include "support/scoped_service.h"
#include "support/served_static_data.h"
#include "support/view_models/gameplay_view_model_test_app.h"
#include "support/view_models/recording_tooltip_service.h"

namespace game {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Goods: 30 an inventory good (item 900), 60 crystals, 70 an effect. Chests: 11 with two packages
// (goods, then a nested chest 12), 12 static with two packages of three goods, 13 not static.
// Defenders' steps carry the titles Defender1, Defender1, Defender2, Defender3; the Defenders'
// achievement 1001 collects notes: level 1 asks 10 and gives goods 60 and chests 12 and 13; level 2
// asks 20.
constexpr const char* kRewardStatics =
    R"({"d":{"i":[{"i":30,"n":{"c":"good30"},"d":{"c":"about30"},"v":{"i":900}},)"
    R"({"i":60,"n":{"c":"crystals"},"d":{"c":"shiny"},"r":{"r":{"g":1}}},)"
    R"({"i":70,"n":{"c":"boost"},"e":{"i":1,"p":1,"d":1}}]},)"
    R"("i":{"i":[{"i":900,"n":{"c":"axe"},"d":{"c":"sharp"}}]},)"
    R"("ru":{"i":[{"i":11,"n":{"c":"chest11"},"d":{"c":"box"},)"
    R"("r":[{"r":1,"c":[{"i":30,"c":2},{"i":60,"c":5}]},{"r":1,"c":[{"i":-1,"e":12,"c":1}]}]},)"
    R"({"i":12,"s":true,"n":{"c":"chest12"},"r":[{"r":1,"c":[{"i":30,"c":1},{"i":60,"c":2},)"
    R"({"i":70,"c":3}]},{"r":1,"c":[{"i":30,"c":4},{"i":60,"c":5},{"i":-1,"e":11,"c":6}]}]},)"
    R"({"i":13,"r":[{"r":1,"c":[{"i":30,"c":9}]}]}]},)"
    R"("fc":{"a":[{"i":1,"r":[{"p":10,"f":101},{"p":20,"f":101},{"p":30,"f":102},{"p":40,"f":103}]}],)"
    R"("c":{"a":[{"i":1001,"f":1,"l":[{"r":{"i":[{"c":7,"b":60},{"c":1,"r":12},{"c":1,"r":13}]},)"
    R"("c":{"i":900,"c":10}},{"c":{"i":900,"c":20}}]}]}}})";

// The two helpers split the work: SignInWithAchievement is needed where a tooltip depends on the
// player's progress, while Show is enough for those that read static data alone, such as the chest
// tooltip.
class RewardTooltipsTest : public test::GameplayViewModelTestApp {
 protected:
  void SetUp() override {
    GameplayViewModelTestApp::SetUp();
    statics->Set(test::ReadStaticData(kRewardStatics));
    // The "T:" prefix shows that a text went through localization: a raw "axe" would not match
    // "T:axe". The effect good's "boost" gets no text, as its cell is expected to have no tooltip.
    for (const char* key :
         {"good30", "about30", "crystals", "shiny", "axe", "sharp", "chest11", "box", "chest12"}) {
      localization->texts[key] = std::string("T:") + key;
    }
  }

  // The player with the Defenders' achievement 1001 at `level` with `notes` collected.
  void SignInWithAchievement(int32_t level, int32_t notes) {
    // The claimed level "m" stays 0, and the Defenders are the player's only faction, which lets a
    // test ask for the Rogues as a missing one.
    auto data = test::NewPlayerWorldData();
    data->Factions = std::make_shared<UserFactionsData>(*json::FromJsonStr<UserFactionsData>(
        R"({"a":[{"t":1,"i":101,"a":[{"t":1001,"l":)" + std::to_string(level) +
        R"(,"m":0,"c":{"c":)" + std::to_string(notes) + "}}]}]}"));
    SignIn(data);
    Frame();
  }

  // The navigation is set before Enable, so its data is already there when the view model becomes
  // enabled. The caller names the view model type, and the navigation type is deduced from the
  // argument.
  template <class TViewModel, class TNavigation>
  std::shared_ptr<TViewModel> Show(const std::shared_ptr<TNavigation>& navigation) {
    auto viewModel = std::make_shared<TViewModel>();
    viewModel->SetNavigation(navigation);
    viewModel->Enable();
    return viewModel;
  }

  // Each cell as "chest N", "item N xC" or "none xC" (an inventory item 0).
  template <class TCells>
  static std::vector<std::string> Cells(const TCells& cells) {
    // The cells must be RewardSimpleItemViewModel or derive from it, because the static_cast does
    // not check. A chest is written without its count. Crystals and effects both have inventory
    // item 0, so the count is what tells them apart: five crystals become "item 0 x5".
    std::vector<std::string> shown;
    for (const auto& cell : cells) {
      const auto& c = static_cast<const RewardSimpleItemViewModel&>(*cell);
      if (c.IsRewardChest.Value()) {
        shown.push_back("chest " + std::to_string(c.RewardChestIconId.Value()));
      } else {
        shown.push_back("item " + std::to_string(c.InventoryItem->Value()) + " x" +
                        std::to_string(c.Count.Value()));
      }
    }
    return shown;
  }

  // Members are built in the order of declaration and destroyed in reverse. The services therefore
  // have to stand above the slots that take them: moved below, they would still be unconstructed
  // when the slots read them.
  std::shared_ptr<StaticDataService> statics = std::make_shared<StaticDataService>();
  std::shared_ptr<core::test::RecordingTooltipService> tooltips =
      std::make_shared<core::test::RecordingTooltipService>();

 private:
  core::test::ScopedService<IStaticDataService> _staticSlot{statics};
  core::test::ScopedService<core::ITooltipService> _tooltipSlot{tooltips};
};

// A chest wins over a good when the data names both. An unknown chest still shows its id as the
// icon, but no tooltip, and an unknown good falls back to inventory item 0 while keeping its
// count.
TEST_F(RewardTooltipsTest, ACellShowsWhatItsDataNames) {
  using Data = RewardSimpleItemData;
  struct Case {
    const char* name;
    Data data;
    bool chest;
    int32_t icon;  // the chest icon or the inventory item
    int32_t count;
    // An empty header means that the cell must have no tooltip at all, not one with an empty
    // title.
    std::string header;
    std::optional<int32_t> tooltipItem;
  };
  const Case cases[] = {
      {"a chest keeps the count it had",
       {BankItemTypeId(30), RewardChestTypeId(11), 4},
       true,
       11,
       8,
       "T:chest11",
       std::nullopt},
      {"an inventory good", {BankItemTypeId(30), std::nullopt, 3}, false, 900, 3, "T:axe", 900},
      {"a resources good",
       {BankItemTypeId(60), std::nullopt, 5},
       false,
       0,
       5,
       "T:crystals",
       std::nullopt},
      {"an effect good has no tooltip",
       {BankItemTypeId(70), std::nullopt, 6},
       false,
       0,
       6,
       "",
       std::nullopt},
      {"an unknown good", {BankItemTypeId(99), std::nullopt, 2}, false, 0, 2, "", std::nullopt},
      {"nothing named", {std::nullopt, std::nullopt, 1}, false, 0, 1, "", std::nullopt},
      {"an unknown chest", {std::nullopt, RewardChestTypeId(99), 1}, true, 99, 8, "", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto cell = std::make_shared<RewardSimpleItemViewModel>();
    // The 8 is a marker set before Set runs. Goods replace it with their own count, while for a
    // chest it must survive: the first case passes a count of 4 and still expects 8.
    cell->Count.Set(8);
    cell->Set(c.data);
    EXPECT_EQ(cell->IsRewardChest.Value(), c.chest);
    EXPECT_EQ(c.chest ? cell->RewardChestIconId.Value() : cell->InventoryItem->Value(), c.icon);
    EXPECT_EQ(cell->Count.Value(), c.count);
    // The fallback to a default tooltip lets the header and item checks run for cells without one,
    // where dereferencing an empty optional would be undefined.
    const DescriptionTooltipData tooltip = cell->Tooltip.Value().value_or(DescriptionTooltipData());
    EXPECT_EQ(cell->Tooltip.Value().has_value(), !c.header.empty());
    EXPECT_EQ(tooltip.Header, c.header);
    EXPECT_EQ(tooltip.InventoryItemTypeId, c.tooltipItem);
  }
  // Good 30 and its inventory item 900 both have a description, "about30" and "sharp", so this
  // tells which of the two the tooltip takes.
  auto cell = std::make_shared<RewardSimpleItemViewModel>();
  cell->Set({BankItemTypeId(30), std::nullopt, 3});
  ASSERT_TRUE(cell->Tooltip.Value().has_value());
  EXPECT_EQ(cell->Tooltip.Value()->Description, "T:sharp") << "the item type's own description";
}

// Chest 11 has two packages, and their contents appear as one flat list: two of good 30 and five
// of good 60, then the nested chest. Chest 12 stays a single chest cell here, although it is
// static, and is not opened into its goods.
TEST_F(RewardTooltipsTest, TheChestTooltipListsEveryPackagesItemsInOrder) {
  auto tooltip = Show<RewardChestTooltipViewModel>(std::make_shared<RewardChestTooltipNavigation>(
      RewardChestTooltipData(RewardChestTypeId(11)), nullptr));
  EXPECT_EQ(tooltip->Header.Value(), "T:chest11");
  EXPECT_THAT(Cells(tooltip->Items), ElementsAre("item 900 x2", "item 0 x5", "chest 12"));

  // A chest type that the static data lacks gives an empty header and no cells, not a failure.
  auto unknown = Show<RewardChestTooltipViewModel>(std::make_shared<RewardChestTooltipNavigation>(
      RewardChestTooltipData(RewardChestTypeId(99)), nullptr));
  EXPECT_EQ(unknown->Header.Value(), "");
  EXPECT_THAT(Cells(unknown->Items), IsEmpty());
}

// At level 0 the tooltip describes the next level, so it reads "level 1" with a target of 10. The
// 14 collected notes are capped at that target, which gives "10/10" and a completed mark. Static
// chest 12 is replaced by the entries of its packages. Its last entry, nested chest 11 with count
// 6, comes out as the plain cell "item 0 x6", not as a chest.
TEST_F(RewardTooltipsTest, TheAchievementTooltipShowsTheLevelsTargetProgressAndRewards) {
  localization->texts[FactionAchievementTooltipViewModel::PointsProgress] = "{0}/{1}";
  localization->texts[FactionAchievementTooltipViewModel::AchievementLevelRequirementsKey] =
      "level {0}";
  SignInWithAchievement(0, 14);
  auto tooltip = Show<FactionAchievementTooltipViewModel>(
      std::make_shared<FactionAchievementTooltipNavigation>(
          FactionAchievementTooltipData(FactionType::Defenders,
                                        FactionAchievementTypeId::CollectNotesD),
          nullptr));
  EXPECT_EQ(tooltip->Name.Value(),
            "[l10n:factions-form/faction-info/achievement-item/name?id=collectnotesd#label]");
  EXPECT_FALSE(tooltip->IsMaxLevelReached.Value());
  EXPECT_TRUE(tooltip->IsCompleted.Value());
  EXPECT_EQ(tooltip->CurrentPoints.Value(), 10);
  EXPECT_EQ(tooltip->MaxPoints.Value(), 10);
  EXPECT_EQ(tooltip->Progress.Value(), "10/10");
  EXPECT_EQ(tooltip->Level.Value(), "level 1");
  // The good, then the static chest's six goods without its nested chest; chest 13 dropped.
  EXPECT_THAT(Cells(tooltip->RewardItems),
              ElementsAre("item 0 x7", "item 900 x1", "item 0 x2", "item 0 x3", "item 900 x4",
                          "item 0 x5", "item 0 x6"));
}

// The achievement has two levels, so level 2 leaves no next target. Progress then has no value at
// all, and the reward list is empty, even though the player has 25 notes.
TEST_F(RewardTooltipsTest, AtTheLastLevelOnlyTheNameAndTheMaximumShow) {
  localization->texts[FactionAchievementTooltipViewModel::AchievementHasMaxLevel] = "max";
  SignInWithAchievement(2, 25);
  auto tooltip = Show<FactionAchievementTooltipViewModel>(
      std::make_shared<FactionAchievementTooltipNavigation>(
          FactionAchievementTooltipData(FactionType::Defenders,
                                        FactionAchievementTypeId::CollectNotesD),
          nullptr));
  EXPECT_TRUE(tooltip->IsMaxLevelReached.Value());
  EXPECT_EQ(tooltip->Description.Value(), "max");
  EXPECT_EQ(tooltip->Progress.Value(), std::nullopt);
  EXPECT_THAT(Cells(tooltip->RewardItems), IsEmpty());

  // This player has the Defenders alone, so asking for a Rogues achievement takes the path for a
  // missing faction. The name becomes an empty string, unlike the unset progress above.
  auto missing = Show<FactionAchievementTooltipViewModel>(
      std::make_shared<FactionAchievementTooltipNavigation>(
          FactionAchievementTooltipData(FactionType::Rogues,
                                        FactionAchievementTypeId::CollectNotesR),
          nullptr));
  EXPECT_EQ(missing->Name.Value(), "") << "a faction the player lacks shows empty texts";
}

// The four steps carry titles 101, 101, 102 and 103. The repeated title is dropped before the
// ranks are numbered, so the third rank is "3." with defender3, not "4.". A key without a text is
// shown in brackets, which is why only the first rank reads as a word.
TEST_F(RewardTooltipsTest, TheFactionTooltipListsItsRanksWithoutRepeats) {
  localization->texts[FactionRankViewModel::RankItemKey] = "{0}. {1}";
  localization->texts["l10n:factions/factions-achievement?id=defender1#label"] = "Guard";
  auto tooltip =
      Show<FactionTypeInfoTooltipViewModel>(std::make_shared<FactionTypeInfoTooltipNavigation>(
          FactionTypeInfoTooltipData(FactionType::Defenders), nullptr));
  EXPECT_EQ(tooltip->Header.Value(), "[l10n:faction/faction-name?id=defenders#label]");
  ASSERT_EQ(tooltip->Ranks.Count(), 3);
  EXPECT_EQ(tooltip->Ranks.At(0)->Rank.Value(), "1. Guard");
  EXPECT_EQ(tooltip->Ranks.At(2)->Rank.Value(),
            "3. [l10n:factions/factions-achievement?id=defender3#label]");
}

// Equality compares the contents, so two separate objects with the same faction and achievement
// are equal and must share a hash. The hash is the faction times 397, xor the achievement: for
// faction 3 and achievement 2004 that is 1191 ^ 2004 = 883.
TEST_F(RewardTooltipsTest, TooltipDataEqualityHashAndThePausedOpening) {
  const FactionAchievementTooltipData a(FactionType::Rogues, FactionAchievementTypeId::KillEnemyR);
  const FactionAchievementTooltipData b(FactionType::Rogues, FactionAchievementTypeId::KillEnemyR);
  const FactionAchievementTooltipData c(FactionType::Rogues,
                                        FactionAchievementTypeId::CollectNotesR);
  EXPECT_TRUE(a.Equals(&b));
  EXPECT_FALSE(a.Equals(&c));
  EXPECT_EQ(a.GetHashCode(), b.GetHashCode());
  EXPECT_EQ(a.GetHashCode(), (3 * 397) ^ 2004);
  const FactionAchievementTooltipData large(static_cast<FactionType>(0x7fffffff),
                                            FactionAchievementTypeId::KillEnemyR);
  // The expected value is computed in unsigned arithmetic, where wrapping is defined; the same
  // product in signed int would overflow. It wraps to 2147483251 before the xor.
  EXPECT_EQ(large.GetHashCode(), static_cast<int32_t>(0x7fffffffu * 397u) ^ 2004)
      << "the product wraps in 32 bits";
  const FactionTypeInfoTooltipData wizards(FactionType::Wizards);
  const FactionTypeInfoTooltipData wizardsAgain(FactionType::Wizards);
  EXPECT_TRUE(wizards.Equals(&wizardsAgain));
  EXPECT_EQ(FactionTypeInfoTooltipData(FactionType::Wizards).GetHashCode(), 2);

  // Requests made while opening is paused are dropped, not queued. After the pause ends, the
  // records hold just the two navigations opened afterwards, in their order, and none of the three
  // from before.
  tooltips->SetIsPausedOpening(true);
  std::make_shared<FactionAchievementTooltipNavigation>(a, nullptr)->Open();
  std::make_shared<FactionTypeInfoTooltipNavigation>(
      FactionTypeInfoTooltipData(FactionType::Wizards), nullptr)
      ->Open();
  std::make_shared<RewardChestTooltipNavigation>(RewardChestTooltipData(RewardChestTypeId(11)),
                                                 nullptr)
      ->Open();
  Frame();
  EXPECT_THAT(tooltips->Records(), IsEmpty());
  tooltips->SetIsPausedOpening(false);
  std::make_shared<FactionTypeInfoTooltipNavigation>(
      FactionTypeInfoTooltipData(FactionType::Wizards), nullptr)
      ->Open();
  std::make_shared<FactionAchievementTooltipNavigation>(a, nullptr)->Open();
  Frame();
  EXPECT_THAT(tooltips->Records(),
              ElementsAre("Open FactionTypeInfoTooltip", "Open FactionAchievementTooltip"));
  tooltips->Close();  // the open request holds its navigation, which holds the service
}

}  // namespace
}  // namespace game
