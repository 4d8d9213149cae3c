/*
 * Checks the parameter lines an item shows, plain or compared with the equipment the hero wears.
 * The fixture adds its own item types to the served static data, signs a new player in and
 * replaces the worn equipment by a known weapon and helmet. Set then looks the type up, takes the
 * worn item of the same slot and fills the list, which the cases read as "type value colour". The
 * last two cases need no player: they check a single line's sign and colour, and the services the
 * cells can't be built without.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/models/gameplay/composite_model.h"
#include "game/models/gameplay/modules/inventory/inventory_item.h"
#include "game/models/gameplay/modules/inventory/inventory_item_type.h"
#include "game/models/gameplay/modules/inventory/inventory_slots_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_wrapper.h"
#include "game/models/gameplay/modules/inventory/sp_inventory_wrapper.h"
#include "game/models/gameplay/modules/inventory/static_inventory_data.h"
#include "game/models/gameplay/modules/scenes/battle_settings.h"
#include "game/models/gameplay/server_settings_service.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/static_data.h"
#include "game/models/gameplay/static_data_service.h"
#include "game/view_models/inventory/inventory_item_params_view_model.h"
#include "game/view_models/inventory/inventory_item_view_model.h"
#include "support/player_world.h"
#include "support/scoped_service.h"
#include "support/served_static_data.h"
#include "support/view_models/gameplay_view_model_test_app.h"
#include "support/view_models/item_cell_services.h"
#include "support/view_models/item_screen_services.h"
#include "support/view_models/view_queue_slots.h"

namespace game {
namespace {

// Worn: 900001 a weapon (attack 10, period 2, visibility 4, walls 6, sneak 8), 900002 a helmet
// (armour 3). Shown: 900011 a sword (attack 15, period 1.5, visibility 2, walls 9), 900012 a heavy
// sword (attack 20), 900013 a helmet (armour 5), 900014 a chest armour (armour 4), 900015 boots
// (speed boost 0.1), 900016 a copy of the worn weapon, 900017 a plain stone; foods 900021 (health
// 20), 900022 (curse -5, health 10 over 30 s), 900023 (nothing).
constexpr const char* kParamsItems =
    R"({"i":{"i":[)"
    R"({"i":900001,"q":{"p":[106],"b":{"a":10,"t":2,"w":6,"e":8},"w":{"a":1,"v":4}}},)"
    R"({"i":900002,"q":{"p":[103],"b":{"r":3}}},)"
    R"({"i":900011,"q":{"p":[106],"b":{"a":15,"t":1.5,"w":9},"w":{"a":1,"v":2}}},)"
    R"({"i":900012,"q":{"p":[106],"b":{"a":20}}},)"
    R"({"i":900013,"q":{"p":[103],"b":{"r":5}}},)"
    R"({"i":900014,"q":{"p":[101],"b":{"r":4}}},)"
    R"({"i":900015,"q":{"p":[105],"b":{"x":0.1}}},)"
    R"({"i":900016,"q":{"p":[106],"b":{"a":10,"t":2,"w":6,"e":8},"w":{"a":1,"v":4}}},)"
    R"({"i":900017},)"
    R"({"i":900021,"f":{"h":20}},{"i":900022,"f":{"c":-5,"h":10,"hs":30}},{"i":900023,"f":{}})"
    R"(],"s":[]}})";

class InventoryItemParamsViewModelTest : public test::GameplayViewModelTestApp {
 protected:
  void SetUp() override {
    GameplayViewModelTestApp::SetUp();
    // Order matters here: the extra types go in first, then the caches are built, and then the
    // data is set, so that lookups by id find the new types as well.
    auto data = test::ServedStaticData();
    const auto added = test::ReadStaticData(kParamsItems);
    for (const auto& type : added->Inventory->Items) {
      data->Inventory->Items.push_back(type);
    }
    data->BuildCaches();
    statics->Set(data);
    localization->texts[std::string(InventoryItemParamsViewModel::HealingKey)] = "Heals in {0} s";
    SignIn(test::NewPlayerWorldData());
    Frame();
    // Built here and not as a member initializer, since its constructor throws unless the gameplay
    // guard and the other services are registered.
    list = std::make_shared<InventoryItemParamsViewModel>();
    Edit([this](CompositeModel& model) {
      // The equipment is changed inside Edit, and the frame after it lets the change through
      // before a case reads the list.
      auto equipment = model.User().Inventory()->Equipment();
      // The new player's own equipment leaves, so the worn numbers are the test's.
      for (const auto& item : equipment->Items().All()) (void)equipment->Remove(*item);
      for (const auto& [typeId, slot] :
           {std::pair{900001, SlotTypeId::Weapon}, std::pair{900002, SlotTypeId::Head}}) {
        int32_t index = 0;
        // Asks for a free place of the wanted slot type and writes it to `index`; the removal
        // above is what makes sure that the weapon and head places are free.
        ASSERT_TRUE(equipment->Slots().TryGetFreeIndex(slot, index));
        const auto type = statics->Data()->Inventory->Item(InventoryItemTypeId{typeId});
        (void)equipment->Add(type->New(1), index);
      }
    });
    Frame();
  }

  // The lines as "type value colour".
  std::vector<std::string> LinesOf(int32_t typeId, bool compare,
                                   std::optional<int32_t> durability = std::nullopt) {
    // Set replaces the earlier lines, so a case may call this many times on the one list.
    list->Set(typeId, compare, durability);
    return test::ParameterLines(*list);
  }

  // Each service stands above the slot that registers it, as the slot's initializer reads it.
  std::shared_ptr<StaticDataService> statics = std::make_shared<StaticDataService>();
  core::test::ScopedService<IStaticDataService> staticsSlot{statics};
  std::shared_ptr<ServerSettingsService> settings = ServerSettingsService::Create();
  core::test::ScopedService<ServerSettingsService> settingsSlot{settings};
  std::shared_ptr<InventoryItemParamsViewModel> list;
};

// Type numbers: 3 Attack, 4 AttackSpeed, 5 Defence, 6 MovementSpeed, 9 WeaponVisibility,
// 11 Durability, 12 WallsAttack, 13 SneakAttack, 0 Hunger, 2 Curse, 8 Health; colours: 0 Better,
// 1 Worse, 2 Value, 3 Curse.
TEST_F(InventoryItemParamsViewModelTest, EquipmentLinesCompareWithWhatTheHeroWears) {
  using Lines = std::vector<std::string>;
  // Against the worn weapon: attack 15 - 10 = +5, better; period 1.5 - 2 = -0.5, coloured worse;
  // visibility 2 - 4 = -2, better, because there less is good. The walls attack of 9 is not listed
  // while separate attacks are off.
  EXPECT_EQ(LinesOf(900011, true), (Lines{"3 +5 0", "4 -0.5 1", "9 -2 0"}));
  EXPECT_EQ(LinesOf(900011, false), (Lines{"3 15 2", "4 1.5 2", "9 2 2"}));
  // 20 - 10 = +10. The heavy sword has no period or visibility of its own, so those lines are left
  // out and not shown as losses.
  EXPECT_EQ(LinesOf(900012, true), (Lines{"3 +10 0"}));
  // A difference of zero is not written as "+0": the plain value in the neutral colour appears
  // instead.
  EXPECT_EQ(LinesOf(900016, true), (Lines{"3 10 2", "4 2 2", "9 4 2"})) << "equal to the worn one";
  EXPECT_EQ(LinesOf(900013, true), (Lines{"5 +2 0"})) << "against the worn helmet";
  // The worn helmet's 3 does not count here, since the comparison goes by slot. With nothing worn
  // there the whole 4 is a gain.
  EXPECT_EQ(LinesOf(900014, true), (Lines{"5 +4 0"})) << "nothing worn on the chest";
  // A durability adds a line of its own at the end; without one, as in the calls above, there is
  // none.
  EXPECT_EQ(LinesOf(900013, false, 17), (Lines{"5 5 2", "11 17 2"}));
  EXPECT_EQ(LinesOf(900017, true), Lines{}) << "neither food nor battle numbers";
  // The served hero level's speed is 5 and nothing is worn on the feet: 5 × 0.1, times 10.
  EXPECT_EQ(LinesOf(900015, true), (Lines{"6 +5 0"}));
  // The same speed of 5 without comparing: no sign and the neutral colour.
  EXPECT_EQ(LinesOf(900015, false), (Lines{"6 5 2"}));
}

TEST_F(InventoryItemParamsViewModelTest, SeparateAttacksAddTheirLinesOnlyWhenTheServerSaysSo) {
  using Lines = std::vector<std::string>;
  auto battle = std::make_shared<BattleSettings>();
  battle->SeparateAttacksEnabled = true;
  // The list already exists at this point, so it reads the setting when an item is set and not
  // when it is built.
  settings->Put(battle);
  EXPECT_EQ(LinesOf(900011, true), (Lines{"3 +5 0", "12 +3 0", "4 -0.5 1", "9 -2 0"}));
}

TEST_F(InventoryItemParamsViewModelTest, FoodLinesAndTheHealingTime) {
  using Lines = std::vector<std::string>;
  // Food is not compared with anything: its health is a gain with a sign, whether the flag is
  // true, as here, or false, as below.
  EXPECT_EQ(LinesOf(900021, true), (Lines{"8 +20 0"}));
  // This food has no healing duration, so the time stays empty.
  EXPECT_EQ(list->HealingTime.Value(), "");
  // Health comes before the curse, and the curse has a colour of its own. The 30 s go into the
  // healing time and not into a line.
  EXPECT_EQ(LinesOf(900022, false), (Lines{"8 +10 0", "2 -5 3"}));
  EXPECT_EQ(list->HealingTime.Value(), "Heals in 30 s");
  // A food without numbers gives no lines, just like an item that is not food at all.
  EXPECT_EQ(LinesOf(900023, true), Lines{});

  list->Enable();
  // Filled while enabled, so that there is a line for Disable to remove.
  LinesOf(900021, true);
  list->Disable();
  EXPECT_EQ(list->Params.Count(), 0) << "disabling empties the list";
}

TEST(ItemParameterItemViewModelTest, ColoursAndSignsOfALine) {
  struct Case {
    ItemParams line;
    const char* text;
    ParameterColor color;
  };
  // The third field asks for a sign and a better or worse colour, the fourth turns the colour
  // round: -2 is better when less is good. A curse keeps its own colour even with the sign, and an
  // uncompared value gets neither sign nor judgement.
  const Case cases[] = {
      {{5, ParameterType::Attack, true, false}, "+5", ParameterColor::Better},
      {{-5, ParameterType::Attack, true, false}, "-5", ParameterColor::Worse},
      {{-2, ParameterType::WeaponVisibility, true, true}, "-2", ParameterColor::Better},
      {{2, ParameterType::WeaponVisibility, true, true}, "+2", ParameterColor::Worse},
      {{15, ParameterType::Attack, false, false}, "15", ParameterColor::Value},
      {{-5, ParameterType::Curse, true, false}, "-5", ParameterColor::CurseColor},
      {{12.5, ParameterType::Defence, false, false}, "12.5", ParameterColor::Value},
  };
  core::test::ViewQueueSlots viewQueues;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // A new cell for each case, so no text or colour is carried over.
    ItemParameterItemViewModel cell;
    cell.Set(c.line);
    EXPECT_EQ(cell.ParameterValue.Value(), c.text);
    EXPECT_EQ(cell.ParameterColorIndex.Value(), static_cast<int32_t>(c.color));
    EXPECT_EQ(cell.ParameterType.Value(), static_cast<int32_t>(c.line.Type));
  }
}

// The icon and the parameter list are built only where their services are registered: a missing
// one names itself at construction instead of showing an empty cell.
TEST(ItemCellServicesTest, TheIconAndTheParameterListFailWithoutTheirServices) {
  // Registers what both cells need; the blocks below each hide one service on top of it.
  test::ItemCellServices services;
  core::test::ViewQueueSlots viewQueues;
  // Gives the text of the exception, or an empty one when the construction succeeds.
  const auto constructionError = [](const auto& make) -> std::string {
    try {
      make();
    } catch (const std::exception& error) {
      return error.what();
    }
    return "";
  };
  const auto makeIcon = [] { (void)std::make_shared<InventoryItemViewModel>(); };
  const auto makeList = [] { (void)std::make_shared<InventoryItemParamsViewModel>(); };
  // With nothing hidden both can be built, so the failures below come from the hidden service
  // alone.
  EXPECT_EQ(constructionError(makeIcon), "");
  EXPECT_EQ(constructionError(makeList), "");
  {
    // A null registration hides the real one until the end of the block. The error must name the
    // service that is absent.
    core::test::ScopedService<IStaticDataService> hidden{nullptr};
    EXPECT_EQ(constructionError(makeIcon), "Couldn't find IStaticDataService service.");
    EXPECT_EQ(constructionError(makeList), "Couldn't find IStaticDataService service.");
  }
  {
    core::test::ScopedService<core::IGuardService<IGameplayModelReadonly>> hidden{nullptr};
    EXPECT_EQ(constructionError(makeList),
              "Couldn't find IGuardService<IGameplayModelReadonly> service.");
  }
  {
    core::test::ScopedService<ServerSettingsService> hidden{nullptr};
    EXPECT_EQ(constructionError(makeList), "Couldn't find ServerSettingsService service.");
  }
}

}  // namespace
}  // namespace game
