/*
 * Checks a price line that shows an ingredient's type and amount and tells whether the player
 * carries enough of it. SetUp() signs in a new player and records one pocket stack's id and type
 * and the total carried of that type; the tests derive their prices from that total, so no count
 * is fixed here. Enabled() builds a line, sets its ingredient if there is one, and runs a frame
 * before values are read.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>

#include "core/models/guards/guard.h"
#include "core/models/guards/guard_service.h"
#include "game/models/gameplay/composite_model.h"
#include "game/models/gameplay/modules/inventory/composite_items_wrapper.h"
#include "game/models/gameplay/modules/inventory/composite_storage_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_item.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_wrapper.h"
#include "game/models/gameplay/modules/inventory/sp_inventory_wrapper.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/static_data_service.h"
#include "game/view_models/modules/inventory/ingredient_price.h"
#include "support/player_world.h"
#include "support/scoped_service.h"
#include "support/served_static_data.h"
#include "support/view_models/gameplay_view_model_test_app.h"

namespace game {
namespace {

class IngredientPriceTest : public test::GameplayViewModelTestApp {
 protected:
  void SetUp() override {
    GameplayViewModelTestApp::SetUp();
    statics->Set(test::ServedStaticData());
    SignIn(test::NewPlayerWorldData());
    Frame();
    // The first stack in the pockets, and how many of its type the pockets and backpack hold.
    auto guard = core::PullRequired<core::IGuardService<IGameplayModelReadonly>>()->Read();
    const auto* inventory = guard.Model()->User().Inventory();
    const auto pockets = inventory->Pockets()->Items().All();
    // A fatal check returns from SetUp() here, so front() below is not called on an empty
    // container.
    ASSERT_FALSE(pockets.empty()) << "the new player carries stacks in the pockets";
    stackId = pockets.front()->Id;
    typeId = static_cast<int32_t>(pockets.front()->TypeId);
    for (const auto& [storage, item] :
         inventory->PocketsWithBackpack()->Items().Of(pockets.front()->TypeId)) {
      carried += item->Count();
    }
  }

  std::shared_ptr<IngredientPrice> Enabled(std::optional<IngredientTypeInfo> ingredient) {
    auto line = std::make_shared<IngredientPrice>();
    // Without an ingredient Set() is skipped altogether, and the line is enabled in its initial
    // state.
    if (ingredient) line->Set(*ingredient);
    line->Enable();
    Frame();
    return line;
  }

  std::shared_ptr<StaticDataService> statics = std::make_shared<StaticDataService>();
  // Must stay declared after statics: members are initialised in declaration order, and this one
  // takes that pointer. Destruction runs in reverse, so the slot goes first.
  core::test::ScopedService<IStaticDataService> staticsSlot{statics};
  int32_t stackId = 0;
  int32_t typeId = 0;
  int32_t carried = 0;
};

TEST_F(IngredientPriceTest, ShowsTheIngredientAndWhetherPocketsAndBackpackHoldEnough) {
  // A price equal to the carried total still counts as enough; carried + 1 below is the nearest
  // price that does not.
  const auto enough = Enabled(IngredientTypeInfo{typeId, carried});
  EXPECT_EQ(enough->Price.Value(), std::to_string(carried));
  EXPECT_EQ(enough->PriceType->Value(), typeId);
  EXPECT_TRUE(enough->TypeName.Value().has_value());
  EXPECT_TRUE(enough->IsSufficient.Value());

  const auto short_ = Enabled(IngredientTypeInfo{typeId, carried + 1});
  EXPECT_FALSE(short_->IsSufficient.Value());
}

TEST_F(IngredientPriceTest, FollowsThePocketsAndANewIngredient) {
  const auto line = Enabled(IngredientTypeInfo{typeId, carried});
  // The line is not set again, so the change has to reach it from the model: with 10 carried, 9
  // are left against a price of 10.
  Edit([this](CompositeModel& model) {
    (void)model.User().Inventory()->Pockets()->Subtract(stackId, 1);
  });
  Frame();
  EXPECT_FALSE(line->IsSufficient.Value()) << "one unit fewer than the price";

  // The new price equals what is left after the subtraction.
  line->Set(IngredientTypeInfo{typeId, carried - 1});
  Frame();
  EXPECT_TRUE(line->IsSufficient.Value());
  EXPECT_EQ(line->Price.Value(), std::to_string(carried - 1));
}

TEST_F(IngredientPriceTest, ALineWithoutAnIngredientShowsNothingToPay) {
  const auto line = Enabled(std::nullopt);
  EXPECT_EQ(line->Price.Value(), "0");
  EXPECT_EQ(line->PriceType->Value(), 0);
  EXPECT_EQ(line->TypeName.Value(), std::nullopt);
  EXPECT_TRUE(line->IsSufficient.Value());
}

}  // namespace
}  // namespace game
