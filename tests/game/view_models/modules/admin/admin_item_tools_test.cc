// The developers' admin inventory and item preview over the served static data, with a few item
// types of the test's own: the search and its cut, the count and the admin request, the
// preview's filters and the two panels' slot maps.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "game/models/commands/user_logic_cmd_queue.h"
#include "game/models/gameplay/auto_refresh_interfaces.h"
#include "game/models/gameplay/modules/inventory/commands/add_item_admin_cmd.h"
#include "game/models/gameplay/modules/inventory/inventory_item_type_infos.h"
#include "game/models/gameplay/modules/inventory/static_inventory_data.h"
#include "game/models/gameplay/server_settings_service.h"
#include "game/models/gameplay/settings/game_settings.h"
#include "game/models/gameplay/static_data.h"
#include "game/view_models/modules/admin/admin_inventory_view_model.h"
#include "game/view_models/modules/admin/inventory_items_preview_view_model.h"
#include "support/scene_cmd_fixture.h"
#include "support/served_static_data.h"
#include "support/view_models/scene_switch_fixture.h"

namespace game {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// The ids run from 990001 to 990035, so each name falls back to its number and contains "9900".
// There are five more than the thirty rows the search shows, which makes the cut visible.
constexpr int32_t kFirstOwnItem = 990001;  // 35 item types whose ids have no names
constexpr int32_t kOwnItems = 35;

// With no slots given, EquipmentInfo stays null, so an item that is no equipment at all differs
// from one whose slots match no place. Both cases are used in the preview test.
std::shared_ptr<InventoryItemType> ItemType(int32_t id, std::vector<int32_t> slots = {}) {
  auto type = std::make_shared<InventoryItemType>();
  type->Id = InventoryItemTypeId{id};
  if (!slots.empty()) {
    type->EquipmentInfo = std::make_shared<EquipmentTypeInfo>();
    type->EquipmentInfo->Slots = std::move(slots);
  }
  return type;
}

class AdminItemToolsTest : public test::SceneSwitchFixture {
 protected:
  // The base fixture goes first, then the extra types are added, and the finished data is set
  // before the sign-in and the connection.
  void SetUp() override {
    SceneSwitchFixture::SetUp();
    auto data = test::ServedStaticData();
    for (int32_t i = 0; i < kOwnItems; ++i) {
      // i = 0 gives 990035 and i = 34 gives 990001. Because the table order is the reverse of the
      // name order, a list that comes out ascending must have been sorted.
      auto type = ItemType(kFirstOwnItem + kOwnItems - 1 - i);  // listed backwards
      type->StorableInfo = std::make_shared<StorableTypeInfo>();
      // An even i falls on an odd id: 990001 has i = 34 and a stack of 1, while 990002 has i = 33
      // and a stack of 20.
      type->StorableInfo->MaxStackSize = i % 2 == 0 ? 1 : 20;
      data->Inventory->Items.push_back(type);
    }
    // Its id also contains "9900" and would sort ahead of 990001, so a blueprint let through the
    // search would show up as the first row.
    auto blueprint = ItemType(990000);
    blueprint->BlueprintInfo = std::make_shared<BlueprintTypeInfo>();
    data->Inventory->Items.push_back(blueprint);
    // The caches are built after the last push, so that what they derive covers the added types
    // too.
    data->BuildCaches();
    statics->Set(data);
    SignInWorld();
    ConnectSegment();
  }

  // Each name is dereferenced without a check, so every listed row must have one.
  static std::vector<std::string> Names(
      const core::Collection<AdminInventoryItemViewModel>& items) {
    std::vector<std::string> names;
    for (int32_t i = 0; i < items.Count(); ++i) names.push_back(*items.At(i)->Name.Value());
    return names;
  }

  // This initialiser runs before SetUp but after the base class is constructed, so IAutoRefresh
  // must already be obtainable at that point.
  Slot<IUserLogicCmdQueue> _queueSlot{
      std::make_shared<UserLogicCmdQueue>(core::PullRequired<IAutoRefresh>().Get())};
};

TEST_F(AdminItemToolsTest, ASearchShowsTheFirstThirtyByNameInAnyLetterCaseAndNoBlueprint) {
  auto form = std::make_shared<AdminInventoryViewModel>();
  form->Enable();
  EXPECT_EQ(form->SearchFilter.Value(), "Search pattern");
  // The default text matches no item, as the end of this test shows, so thirty rows here mean that
  // it is not applied as a filter.
  EXPECT_EQ(form->Items.Count(), 30);

  form->SearchFilter.Pull(std::string("9900"));
  std::vector<std::string> expected;
  // Expects 990001 to 990030. Cutting the backwards table before sorting would keep 990035 down to
  // 990006 and start the list at 990006 instead.
  for (int32_t i = 0; i < 30; ++i) expected.push_back(std::to_string(kFirstOwnItem + i));
  EXPECT_THAT(Names(form->Items), ElementsAreArray(expected));
  EXPECT_FALSE(form->Items.At(0)->MultipleItemsEnable.Value());  // 990001 does not stack
  EXPECT_TRUE(form->Items.At(1)->MultipleItemsEnable.Value());
  EXPECT_EQ(form->Items.At(0)->Type->TypeId.Value(), kFirstOwnItem);

  // Any letter case finds the same types; the default text typed back finds none.
  form->SearchFilter.Pull(std::string("BASICKEY"));
  const std::vector<std::string> upper = Names(form->Items);
  form->SearchFilter.Pull(std::string("basickey"));
  EXPECT_EQ(Names(form->Items), upper);
  // Pins the actual result, since two empty lists would also have compared equal above.
  EXPECT_THAT(upper, ElementsAre("BasicKey"));
  form->SearchFilter.Pull(std::string("Search pattern"));
  EXPECT_EQ(form->Items.Count(), 0);

  // Enabling lists without the search text, which the field keeps.
  form->Disable();
  form->Enable();
  EXPECT_EQ(form->Items.Count(), 30);
  EXPECT_EQ(form->SearchFilter.Value(), "Search pattern");
}

TEST_F(AdminItemToolsTest, TheCountStaysAtLeastOneAndTheRequestResetsIt) {
  auto form = std::make_shared<AdminInventoryViewModel>();
  form->Enable();
  // The full id narrows the list to one row. That type has a stack size of 1, yet its count goes
  // above 1 below, so the count is not bound by the stack size.
  form->SearchFilter.Pull(std::string("990003"));
  ASSERT_EQ(form->Items.Count(), 1);
  const auto row = form->Items.At(0);
  row->Decrement();
  EXPECT_EQ(row->Count.Value(), 1);
  row->Increment();
  row->Increment();
  EXPECT_EQ(row->Count.Value(), 3);
  row->Decrement();
  EXPECT_EQ(row->Count.Value(), 2);
  // A typed value below 1 is corrected as soon as it is pulled, with no frame in between.
  for (const int32_t typed : {0, -5}) {
    row->Count.Pull(typed);
    EXPECT_EQ(row->Count.Value(), 1) << typed;
  }
  // The top of the range: one more must leave the value as it is, not overflow.
  row->Count.Pull(INT_MAX);
  row->Increment();
  EXPECT_EQ(row->Count.Value(), INT_MAX);

  // The request carries the count; after it, successful or not, the count is 1.
  auto common = std::make_shared<GameCommonSettings>();
  common->IsDevServer = true;
  serverSettings->Put(common);
  row->Count.Pull(3);
  {
    // The inner scope ends this server before the second one is made on the same network.
    test::SceneCmdServer<AddItemAdminIn> server(*network);
    row->Buy();
    // The request is looked for only after a frame has run.
    Frame();
    ASSERT_TRUE(server.Sent());
    EXPECT_EQ(server.Method(), "Inventory.Admin.AddItem");
    EXPECT_EQ(server.SentJson(), R"({"x":990003,"c":3})");
    // While the answer is pending the count stays at 3; sending alone does not reset it.
    EXPECT_EQ(row->Count.Value(), 3);
    server.Reject();
    Frame();
  }
  EXPECT_EQ(row->Count.Value(), 1);
  // A value other than 1 is needed here, or the reset after the successful reply could not be
  // seen.
  row->Count.Pull(2);
  test::SceneCmdServer<AddItemAdminIn> server(*network);
  row->Buy();
  Frame();
  ASSERT_TRUE(server.Sent());
  server.Reply();
  Frame();
  EXPECT_EQ(row->Count.Value(), 1);
}

class ItemPreviewTest : public AdminItemToolsTest {
 protected:
  using Place = std::optional<int32_t>;

  // Writes the places as head, body, hands, legs, feet, weapon, with "-" for an empty one: item 1
  // on the head and item 6 on the hands read "1 - 6 - - -".
  static std::string Actor(const ActorEquipmentPreviewViewModel& actor) {
    const auto text = [](const Place& place) { return place ? std::to_string(*place) : "-"; };
    return text(actor.Head.Value()) + " " + text(actor.Body.Value()) + " " +
           text(actor.Hands.Value()) + " " + text(actor.Legs.Value()) + " " +
           text(actor.Feet.Value()) + " " + text(actor.Weapon.Value());
  }
  // Returns the Type() of the marked filters, not their index: the category at index 3 gives 4,
  // and the slot at index 3 gives 103.
  static std::vector<int32_t> Marked(const core::Collection<EquipmentFilterType>& filters) {
    std::vector<int32_t> marked;
    for (int32_t i = 0; i < filters.Count(); ++i) {
      if (filters.At(i)->IsSelected.Value()) marked.push_back(filters.At(i)->Type());
    }
    return marked;
  }
  std::vector<int32_t> Rows() const {
    std::vector<int32_t> ids;
    for (int32_t i = 0; i < form->Items.Count(); ++i)
      ids.push_back(form->Items.At(i)->TypeId.Value());
    return ids;
  }
  // The static table's item ids the rule keeps, in table order.
  std::vector<int32_t> Expected(const std::function<bool(const InventoryItemType&)>& keep) const {
    std::vector<int32_t> ids;
    // Table order matters, because the tests compare this list with Rows() element by element.
    for (const auto& type : statics->Data()->Inventory->Items) {
      if (keep(*type)) ids.push_back(static_cast<int32_t>(type->Id));
    }
    return ids;
  }

  void SetUp() override {
    AdminItemToolsTest::SetUp();
    // Created after the static data is set, and left disabled; a test that needs the lists enables
    // it itself.
    form = std::make_shared<InventoryItemsPreviewFormViewModel>();
  }

  std::shared_ptr<InventoryItemsPreviewFormViewModel> form;
};

TEST_F(ItemPreviewTest, EachPanelTakesTheFirstPlaceOfItsMapThatTheItemNames) {
  auto& actor = *form->Equipment;
  auto& info = *form->EquipmentInfo;
  // The item takes one place only: the body stays "-" although the item names the chest as well.
  form->PutOnItem(ItemType(1, {101, 103}));  // Chest and Head: Head comes first
  form->PutOnItem(ItemType(2, {107}));       // a belt: the slot panel only
  form->PutOnItem(ItemType(3, {100}));       // a backpack: the slot panel only
  form->PutOnItem(ItemType(4, {1}));         // no place in either map
  form->PutOnItem(ItemType(5));              // no equipment
  form->PutOnItem(ItemType(6, {106, 104}));  // Gloves before Weapon
  EXPECT_EQ(Actor(actor), "1 - 6 - - -");
  EXPECT_EQ(info.Head->TypeId.Value(), 1);
  EXPECT_EQ(info.Belt->TypeId.Value(), 2);
  EXPECT_EQ(info.Backpack->TypeId.Value(), 3);
  EXPECT_EQ(info.Hands->TypeId.Value(), 6);
  EXPECT_EQ(info.Hands->Level.Value(), 0);
  // The slot panel's row exists even when empty and then shows type 0, whereas the actor panel
  // holds no value.
  EXPECT_EQ(info.Body->TypeId.Value(), 0);  // nothing put there
  // A later item replaces the earlier one of its place; the slot panel's rows put nothing on.
  form->PutOnItem(ItemType(7, {103}));
  EXPECT_EQ(Actor(actor), "7 - 6 - - -");
  info.Head->OnSelectItem();
  EXPECT_EQ(Actor(actor), "7 - 6 - - -");
}

TEST_F(ItemPreviewTest, TheFiltersListByCategoryOrSlotAndClearEachOthersMarks) {
  form->Enable();
  auto& filters = *form->EquipmentFilters;
  std::vector<std::string> categories;
  for (int32_t i = 0; i < filters.FilterByCategory.Count(); ++i) {
    categories.push_back(*filters.FilterByCategory.At(i)->Name.Value());
  }
  EXPECT_THAT(categories, ElementsAre("Armor", "MWeapon", "NMWeapon", "Rest"));
  ASSERT_EQ(filters.FilterBySlotType.Count(), 8);
  EXPECT_EQ(filters.FilterBySlotType.At(0)->Name.Value(), "Backpack");
  EXPECT_EQ(filters.FilterBySlotType.At(7)->Name.Value(), "Belt");

  const auto armor = Expected(
      [](const InventoryItemType& type) { return type.Category == InventoryItemCategory::Armor; });
  // Guards the comparison below, which would prove nothing if both lists were empty.
  ASSERT_FALSE(armor.empty());
  EXPECT_EQ(Rows(), armor);
  EXPECT_EQ(form->GenderId.Value(), 0);

  filters.FilterByCategory.At(3)->Select();  // Rest
  EXPECT_EQ(Rows(), Expected([](const InventoryItemType& type) { return !type.Category; }));
  EXPECT_THAT(Marked(filters.FilterByCategory), ElementsAre(4));

  filters.FilterBySlotType.At(3)->Select();  // Head
  EXPECT_EQ(Rows(), Expected([](const InventoryItemType& type) {
              // Types without equipment have a null EquipmentInfo, so it is tested before the slot
              // is asked for.
              return type.EquipmentInfo && type.EquipmentInfo->IsAppropriateFor(SlotTypeId::Head);
            }));
  EXPECT_THAT(Marked(filters.FilterBySlotType), ElementsAre(103));
  EXPECT_THAT(Marked(filters.FilterByCategory), ElementsAre());

  // A row puts its item on; enabling again lists the armour but keeps the marks and the items.
  ASSERT_GT(form->Items.Count(), 0);
  const int32_t head = form->Items.At(0)->TypeId.Value();
  form->Items.At(0)->OnSelectItem();
  EXPECT_EQ(form->Equipment->Head.Value(), head);
  form->Disable();
  form->Enable();
  // The rows are back to armour while the Head filter is still marked, so after enabling again the
  // marks need not describe the list.
  EXPECT_EQ(Rows(), armor);
  EXPECT_THAT(Marked(filters.FilterBySlotType), ElementsAre(103));
  EXPECT_EQ(form->Equipment->Head.Value(), head);
}

}  // namespace
}  // namespace game
