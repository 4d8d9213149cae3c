// The reward chest cell: a static chest of one good shown as that good (an item or currency) with
// its count and tooltip, every other chest as a chest, keys (nested ones too) kept in their chest,
// chest types that name each other, and a chest type the static data lacks.

#include "game/view_models/modules/main_quest/cells/reward_item_view_model.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/app/services.h"
#include "game/models/gameplay/modules/bank_storage/static_user_reward_chest_data.h"
#include "game/models/gameplay/static_data.h"
#include "support/scoped_service.h"
#include "support/served_static_data.h"
#include "support/view_models/gameplay_view_model_test_app.h"

namespace game {
namespace {

using CellKind = RewardItemViewModel::RewardType;

// Goods: 1 the axe item 3, 2 crystals, 3 the key item 801, 4 an effect. Chests: 10 static with
// two axes; 11 static with an axe and crystals; 12 not static with two axes; 13 static with 50
// crystals; 14 static with a key; 15 static holding chest 14; 16 and 17 static, holding each
// other; 18 static with an effect; 19 static holding itself.
constexpr std::string_view kRewardCellStatics =
    R"({"d":{"i":[{"i":1,"n":{"c":"Axe good"},"v":{"i":3}},)"
    R"({"i":2,"n":{"c":"Crystals"},"d":{"c":"Shiny"},"r":{"r":{"g":1}}},)"
    R"({"i":3,"v":{"i":801}},{"i":4,"e":{"i":1,"p":0.1}}]},)"
    R"("i":{"i":[{"i":3,"n":{"c":"Axe"},"d":{"c":"Sharp"}},{"i":801,"k":{}}],"s":[]},)"
    R"("ru":{"i":[)"
    R"({"i":10,"s":true,"n":{"c":"Tool box"},"d":{"c":"Tools"},"r":[{"r":1,"c":[{"i":1,"c":2}]}]},)"
    R"({"i":11,"s":true,"r":[{"r":1,"c":[{"i":1,"c":1},{"i":2,"c":5}]}]},)"
    R"({"i":12,"r":[{"r":1,"c":[{"i":1,"c":2}]}]},)"
    R"({"i":13,"s":true,"r":[{"r":1,"c":[{"i":2,"c":50}]}]},)"
    R"({"i":14,"s":true,"r":[{"r":1,"c":[{"i":3,"c":1}]}]},)"
    R"({"i":15,"s":true,"r":[{"r":1,"c":[{"i":0,"e":14,"c":1}]}]},)"
    R"({"i":16,"s":true,"r":[{"r":1,"c":[{"i":0,"e":17,"c":1}]}]},)"
    R"({"i":17,"s":true,"r":[{"r":1,"c":[{"i":0,"e":16,"c":1}]}]},)"
    R"({"i":18,"s":true,"r":[{"r":1,"c":[{"i":4,"c":1}]}]},)"
    R"({"i":19,"s":true,"r":[{"r":1,"c":[{"i":0,"e":19,"c":1}]}]}]}})";

class RewardItemCellTest : public test::GameplayViewModelTestApp {
 protected:
  void SetUp() override {
    GameplayViewModelTestApp::SetUp();
    statics->Set(test::ReadStaticData(kRewardCellStatics));
    cell = std::make_shared<RewardItemViewModel>();
    cell->Enable();
  }
  void TearDown() override {
    cell->Disable();
    cell.reset();
    GameplayViewModelTestApp::TearDown();
  }

  bool AllKeys(int32_t id) {
    const auto chest = statics->Data()->UserRewardChests->Find(static_cast<RewardChestTypeId>(id));
    return RewardItemViewModel::AllItemsAreKeys(*chest, *statics);
  }

  std::shared_ptr<StaticDataService> statics = std::make_shared<StaticDataService>();
  core::test::ScopedService<IStaticDataService> staticsSlot{statics};
  std::shared_ptr<RewardItemViewModel> cell;
};

TEST_F(RewardItemCellTest, AStaticChestOfOneGoodShowsTheGoodAndEveryOtherChestItself) {
  struct Case {
    int32_t chest;
    CellKind kind;
    int32_t chestTypeId;
    int32_t count;
    std::string header, description;  // as the test's localization shows unknown keys
  };
  const std::vector<Case> cases = {
      {10, CellKind::InventoryItem, 0, 2, "[Axe]", "[Sharp]"},
      {11, CellKind::Chest, 11, 0, "", ""},
      {12, CellKind::Chest, 12, 0, "", ""},
      {13, CellKind::Resources, 12, 50, "[Crystals]", "[Shiny]"},
      {14, CellKind::Chest, 14, 0, "", ""},
      {15, CellKind::Chest, 15, 0, "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.chest);
    cell->Set(c.chest);
    EXPECT_EQ(cell->RewardTypeId.Value(), static_cast<int32_t>(c.kind));
    EXPECT_EQ(cell->ChestTypeId.Value(), c.chestTypeId) << "a good leaves the chest id as it was";
    EXPECT_EQ(cell->RewardCount.Value(), c.count);
    EXPECT_EQ(cell->Tooltip.Value().Header, c.header);
    EXPECT_EQ(cell->Tooltip.Value().Description, c.description);
  }
  cell->Set(10);
  EXPECT_EQ(cell->InventoryItem->TypeId.Value(), 3);
  EXPECT_EQ(cell->Tooltip.Value().InventoryItemTypeId, 3);
  cell->Set(12);
  EXPECT_FALSE(cell->Tooltip.Value().InventoryItemTypeId);
}

TEST_F(RewardItemCellTest, KeysAreFoundThroughNestedChestsAndChestsInARingEndTheWalk) {
  EXPECT_TRUE(AllKeys(14));
  EXPECT_TRUE(AllKeys(15)) << "a chest of a chest of keys";
  EXPECT_FALSE(AllKeys(10));
  EXPECT_FALSE(AllKeys(12)) << "not static";
  EXPECT_FALSE(AllKeys(16)) << "two chests naming each other";
  EXPECT_FALSE(AllKeys(19)) << "a chest naming itself";
  cell->Set(19);
  EXPECT_EQ(cell->RewardTypeId.Value(), static_cast<int32_t>(CellKind::Chest));
}

TEST_F(RewardItemCellTest, AnEffectKeepsTheKindShownAndAMissingChestShowsAnEmptyCell) {
  cell->Set(13);
  cell->Set(18);
  EXPECT_EQ(cell->RewardTypeId.Value(), static_cast<int32_t>(CellKind::Resources));
  EXPECT_EQ(cell->RewardCount.Value(), 1);
  EXPECT_EQ(cell->Tooltip.Value().Header, "");

  cell->Set(99);
  EXPECT_EQ(cell->RewardTypeId.Value(), static_cast<int32_t>(CellKind::Chest));
  EXPECT_EQ(cell->ChestTypeId.Value(), 0);
  EXPECT_EQ(cell->RewardCount.Value(), 0);
  EXPECT_EQ(logs.Count(logging::LoggingLevel::Warn), 1u);
}

}  // namespace
}  // namespace game
