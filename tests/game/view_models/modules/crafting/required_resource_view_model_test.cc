/*
 * Checks the cell that shows how much of a required resource the player has. Set alone fills the
 * counts, the shortage flag, the icon and the tooltip; these tests neither enable the cell nor run
 * a frame.
 */
#include "game/view_models/modules/crafting/required_resource_view_model.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "game/models/gameplay/static_data_service.h"
#include "support/scoped_service.h"
#include "support/view_models/gameplay_view_model_test_app.h"

namespace game {
namespace {

class RequiredResourceViewModelTest : public test::GameplayViewModelTestApp {
 protected:
  // Declared before staticsSlot because members are initialised in order and the slot is built
  // from this pointer.
  std::shared_ptr<StaticDataService> statics = std::make_shared<StaticDataService>();
  core::test::ScopedService<IStaticDataService> staticsSlot{statics};
};

RequiredResourcesParams Stone(int32_t current, int32_t required) {
  return {static_cast<InventoryItemTypeId>(1001), current, required, "Stone", "A grey stone"};
}

TEST_F(RequiredResourceViewModelTest, ShowsTheCountsAndWhetherSomeAreLacking) {
  struct Case {
    int32_t current;
    int32_t required;
    bool notEnough;
  };
  // Only a count strictly below the requirement is a shortage: 2 of 5 is, while 5 of 5 and 0 of 0
  // are not.
  for (const Case& c :
       {Case{2, 5, true}, Case{5, 5, false}, Case{9, 5, false}, Case{0, 0, false}}) {
    SCOPED_TRACE(std::to_string(c.current) + " of " + std::to_string(c.required));
    auto cell = std::make_shared<RequiredResourceViewModel>();
    cell->Set(Stone(c.current, c.required));
    EXPECT_EQ(cell->CurrentCount.Value(), std::to_string(c.current));
    EXPECT_EQ(cell->RequiredCount.Value(), std::to_string(c.required));
    EXPECT_EQ(cell->NotEnough.Value(), c.notEnough);
  }
}

TEST_F(RequiredResourceViewModelTest, TheTooltipDescribesTheItemAndNoneEmptiesOnlyTheIcon) {
  auto cell = std::make_shared<RequiredResourceViewModel>();
  cell->Set(Stone(2, 5));
  EXPECT_EQ(cell->ItemTypeId->Value(), 1001);
  const auto& tooltip = cell->TooltipDescription.Value();
  EXPECT_EQ(tooltip.InventoryItemTypeId, 1001);
  EXPECT_EQ(tooltip.Header, "Stone");
  EXPECT_EQ(tooltip.Description, "A grey stone");

  // Setting nothing resets the icon to 0 but keeps the last counts, so the flag still reflects 2
  // of 5.
  cell->Set(std::nullopt);
  EXPECT_EQ(cell->ItemTypeId->Value(), 0);
  EXPECT_EQ(cell->CurrentCount.Value(), "2");  // the rest stays
  EXPECT_TRUE(cell->NotEnough.Value());
}

}  // namespace
}  // namespace game
