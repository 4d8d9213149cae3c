#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "game/view_models/common/description_tooltip_data.h"
#include "game/view_models/common/description_tooltip_navigation.h"
#include "game/view_models/common/tooltips.h"
#include "support/view_models/fake_localization.h"
#include "support/view_models/navigation_fixture.h"

namespace game {
namespace {

TEST(DescriptionTooltipDataTest, LinesAreJoinedAndEveryFieldTakesPartInEquality) {
  const DescriptionTooltipData twoLines(7, "Axe", {"Sharp", "Heavy"});
  EXPECT_EQ(twoLines.Description, "Sharp\nHeavy");
  EXPECT_EQ(twoLines.InventoryItemTypeId, 7);
  EXPECT_FALSE(twoLines.CompareWithEquipment);

  const DescriptionTooltipData base(3, 7, true, "Axe", 40, {"Sharp"});
  EXPECT_EQ(base, DescriptionTooltipData(3, 7, true, "Axe", 40, {"Sharp"}));
  EXPECT_EQ(base.GetHashCode(),
            DescriptionTooltipData(3, 7, true, "Axe", 40, {"Sharp"}).GetHashCode());
  const DescriptionTooltipData others[] = {
      {4, 7, true, "Axe", 40, {"Sharp"}},             // owner
      {3, std::nullopt, true, "Axe", 40, {"Sharp"}},  // item type
      {3, 7, false, "Axe", 40, {"Sharp"}},            // comparison
      {3, 7, true, "axe", 40, {"Sharp"}},             // header, ordinal
      {3, 7, true, "Axe", std::nullopt, {"Sharp"}},   // durability
      {3, 7, true, "Axe", 40, {"Sharp", ""}},         // description
  };
  for (const auto& other : others) EXPECT_FALSE(base == other) << other.Header;

  EXPECT_EQ(DescriptionTooltipData(), DescriptionTooltipData("", ""));
}

class DescriptionTooltipNavigationTest : public core::test::NavigationFixture {};

TEST_F(DescriptionTooltipNavigationTest, APausedOpeningLeavesTheNavigationNewForALaterOpen) {
  auto navigation = std::make_shared<DescriptionTooltipNavigation>(
      DescriptionTooltipData("Crystals", "Premium currency"), nullptr);
  tooltips->SetIsPausedOpening(true);
  navigation->Open();
  PumpMainThread();
  EXPECT_FALSE(navigation->IsOpened());
  EXPECT_EQ(tooltips->Current(), nullptr);

  tooltips->SetIsPausedOpening(false);
  navigation->Open();
  PumpMainThread();
  EXPECT_TRUE(navigation->IsOpened());
  ASSERT_NE(tooltips->Current(), nullptr);
  EXPECT_EQ(tooltips->Current()->TemplateName(), "DescriptionTooltip");
}

TEST(TooltipsTest, GameTermsAreLocalised) {
  core::test::FakeLocalization localization;
  auto crystal = Tooltips::RatingsCrystalData(localization);
  EXPECT_EQ(crystal.Header, "[l10n:ratings-form/list-item/crystal-tooltip#title]");
  EXPECT_EQ(crystal.Description, "[l10n:ratings-form/list-item/crystal-tooltip#description]");
  auto points = Tooltips::ChallengePointsData(localization);
  EXPECT_EQ(points.Header, "[l10n:challenge-chests/points-tooltip#title]");
  EXPECT_EQ(points.Description, "[l10n:challenge-chests/points-tooltip#description]");
}

}  // namespace
}  // namespace game
