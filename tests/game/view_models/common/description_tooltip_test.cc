/*
 * Checks the description tooltip from its data to the view model: how the data joins its lines and
 * compares, when its navigation opens, what the view model shows and which texts Tooltips fills
 * in. Data with an item type id makes the view model show that item's parameters from the static
 * data; data without one shows texts only. A view model can be used again if it is disabled before
 * it gets its next navigation. The last tests build tooltips from localisation keys and from the
 * bank section of the static data.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/exceptions.h"
#include "core/view_models/collection_setters.h"
#include "core/view_models/to_view_model_queue.h"
#include "core/view_models/to_view_queue.h"
#include "game/models/gameplay/ids/inventory/inventory_item_type_id.h"
#include "game/models/gameplay/static_data.h"
#include "game/models/gameplay/static_data_service.h"
#include "game/view_models/common/description_tooltip_data.h"
#include "game/view_models/common/description_tooltip_navigation.h"
#include "game/view_models/common/description_tooltip_view_model.h"
#include "game/view_models/common/tooltips.h"
#include "json/json_main.h"
#include "support/served_static_data.h"
#include "support/view_models/fake_localization.h"
#include "support/view_models/item_cell_services.h"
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
  // Equal data must give equal hashes. Nothing is asked about the hashes of unequal data, since
  // those may collide.
  EXPECT_EQ(base.GetHashCode(),
            DescriptionTooltipData(3, 7, true, "Axe", 40, {"Sharp"}).GetHashCode());
  // Each row differs from base in one field, so a field left out of the comparison makes its own
  // row fail. In the last row the extra empty line counts: "Sharp\n" is not "Sharp".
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
  // The refused Open must not mark the navigation as used, because the same object is opened again
  // below.
  tooltips->SetIsPausedOpening(true);
  navigation->Open();
  // The opening is carried out on the main thread, so it is pumped before the state is checked,
  // here and after the second Open.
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

class DescriptionTooltipViewModelTest : public core::test::NavigationFixture {
 protected:
  void SetUp() override {
    Add<core::ToViewQueue>(std::make_shared<core::ToViewQueue>());
    Add<core::ToViewModelQueue>(std::make_shared<core::ToViewModelQueue>());
    NavigationFixture::SetUp();
    // One item with id 7, whose food record holds 20. This is the source of the "+20" and the
    // Health parameter expected below.
    statics->Set(test::ReadStaticData(R"({"i":{"i":[{"i":7,"f":{"h":20}}],"s":[]}})"));
  }

  // A view model enabled for a navigation of `data`.
  static std::shared_ptr<DescriptionTooltipViewModel> Shown(
      DescriptionTooltipData data, std::shared_ptr<DescriptionTooltipViewModel> viewModel =
                                       std::make_shared<DescriptionTooltipViewModel>()) {
    // A view model that is already showing something is disabled first, so that Enable takes up
    // the new navigation instead of the swap happening under an active one.
    if (viewModel->Enabled()) viewModel->Disable();
    viewModel->SetNavigation(
        std::make_shared<DescriptionTooltipNavigation>(std::move(data), nullptr));
    viewModel->Enable();
    return viewModel;
  }

  // Must stay declared before statics, which is initialised from it.
  test::ItemCellServices cellServices;
  std::shared_ptr<StaticDataService> statics = cellServices.statics;
};

TEST_F(DescriptionTooltipViewModelTest, AnItemShowsItsIconAndFillsItsParameters) {
  auto viewModel = Shown(DescriptionTooltipData(3, 7, true, "Axe", 40, {"Sharp", "Heavy"}));
  EXPECT_EQ(viewModel->Header.Value(), "Axe");
  EXPECT_EQ(viewModel->Description.Value(), "Sharp\nHeavy");
  EXPECT_EQ(viewModel->ItemTypeId->Value(), 7);
  // The durability of 40 and the two description lines add no parameter row of their own.
  ASSERT_EQ(viewModel->ItemParams->Params.Count(), 1) << "the food's one line";
  EXPECT_EQ(viewModel->ItemParams->Params.At(0)->ParameterValue.Value(), "+20");
  EXPECT_EQ(viewModel->ItemParams->Params.At(0)->ParameterType.Value(),
            static_cast<int32_t>(ParameterType::Health));
}

TEST_F(DescriptionTooltipViewModelTest, DataWithoutAnItemEmptiesTheParametersAndTheIcon) {
  // An item is shown first so that there is a parameter row and an icon to clear; a fresh view
  // model would pass without clearing anything.
  auto viewModel = Shown(DescriptionTooltipData(7, "Bread", {"Fresh"}));
  ASSERT_EQ(viewModel->ItemParams->Params.Count(), 1);

  Shown(DescriptionTooltipData("Crystals", "Premium currency"), viewModel);
  EXPECT_EQ(viewModel->Header.Value(), "Crystals");
  EXPECT_EQ(viewModel->Description.Value(), "Premium currency");
  EXPECT_EQ(viewModel->ItemParams->Params.Count(), 0);
  // Zero stands for no item here; the 7 of the earlier item must not remain.
  EXPECT_EQ(viewModel->ItemTypeId->Value(), 0);
}

TEST(TooltipsTest, GameTermsAreLocalised) {
  // The fake answers a key it has no text for with the key in brackets, so the expected values
  // check which key was asked for.
  core::test::FakeLocalization localization;
  auto crystal = Tooltips::RatingsCrystalData(localization);
  EXPECT_EQ(crystal.Header, "[l10n:ratings-form/list-item/crystal-tooltip#title]");
  EXPECT_EQ(crystal.Description, "[l10n:ratings-form/list-item/crystal-tooltip#description]");
  auto points = Tooltips::ChallengePointsData(localization);
  EXPECT_EQ(points.Header, "[l10n:challenge-chests/points-tooltip#title]");
  EXPECT_EQ(points.Description, "[l10n:challenge-chests/points-tooltip#description]");
}

TEST(TooltipsTest, CrystalDataShowsTheCrystalsRowOfTheBankTable) {
  StaticDataService service;
  // The coins row, with id -1, comes before the crystals row, with id 0, so simply taking the
  // first row would give the wrong texts.
  auto data = json::FromJsonStr<StaticData>(
      R"({"d":{"i":[{"i":-1,"n":{"c":"Coins"},"d":{"c":"Soft currency"}},)"
      R"({"i":0,"n":{"c":"Crystals"},"d":{"c":"Premium currency"}}]}})");
  ASSERT_TRUE(data);
  service.Set(std::make_shared<StaticData>(*data));

  const auto tooltip = Tooltips::CrystalData(service);
  EXPECT_EQ(tooltip, DescriptionTooltipData("Crystals", "Premium currency"));
  // Without an item type id the view model shows this tooltip as texts alone.
  EXPECT_FALSE(tooltip.InventoryItemTypeId);
}

TEST(TooltipsTest, CrystalDataWithoutTheCrystalsRowFailsNamingWhatIsMissing) {
  StaticDataService service;
  // No data at all and data without a bank section give the same message. A bank section that
  // holds only the coins row gets a different one, which names the absent item.
  const struct {
    const char* json;  // null: no static data at all
    const char* message;
  } cases[] = {
      {nullptr, "The static data has no bank section."},
      {"{}", "The static data has no bank section."},
      {R"({"d":{"i":[{"i":-1,"n":{"c":"Coins"}}]}})",
       "The static bank data has no row for bank item 'Crystals'."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.json ? c.json : "no data");
    std::shared_ptr<StaticData> data;
    if (c.json) data = std::make_shared<StaticData>(json::FromJsonStr<StaticData>(c.json).value());
    // The data is replaced in each pass, with null in the first, so no case sees the data of
    // another.
    service.Set(data);
    try {
      Tooltips::CrystalData(service);
      // Reached only if CrystalData returned, which would mean the failure went unnoticed.
      ADD_FAILURE() << "no exception";
    } catch (const base::InvalidOperationException& e) {
      EXPECT_EQ(e.Message(), c.message);
    }
  }
}

TEST(TooltipsTest, ACrystalsRowWithoutTextsGivesEmptyTexts) {
  StaticDataService service;
  // The row has an empty name object and no description object at all. Both must end as empty text
  // and not as an exception, because the row itself was found.
  service.Set(std::make_shared<StaticData>(
      json::FromJsonStr<StaticData>(R"({"d":{"i":[{"i":0,"n":{}}]}})").value()));
  EXPECT_EQ(Tooltips::CrystalData(service), DescriptionTooltipData("", ""));
}

}  // namespace
}  // namespace game
