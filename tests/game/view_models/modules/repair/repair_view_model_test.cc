// The repair tab over the stand-in's new player, whose workshop holds a worn cap (10 of 30) in its
// item slot at 0 and a repair set (a toolbox, 20 power) at 1, its result slot at 2 free: the
// workshop panel's cells, skill lines, repair figures, requirement and repairs, and the tab's
// moves between the player's storages and the workshop's slots.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/models/common/sound_event_id.h"
#include "game/models/gameplay/composite_model.h"
#include "game/models/gameplay/ids/inventory/inventory_item_type_id.h"
#include "game/models/gameplay/ids/scenes/scene_object_type_id.h"
#include "game/models/gameplay/ids/skills/skill_type_id.h"
#include "game/models/gameplay/modules/account/resources.h"
#include "game/models/gameplay/modules/account/user_account_data.h"
#include "game/models/gameplay/modules/inventory/inventory_item.h"
#include "game/models/gameplay/modules/inventory/inventory_item_type.h"
#include "game/models/gameplay/modules/inventory/inventory_item_type_infos.h"
#include "game/models/gameplay/modules/inventory/inventory_items_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_wrapper.h"
#include "game/models/gameplay/modules/inventory/sp_inventory_wrapper.h"
#include "game/models/gameplay/modules/inventory/static_inventory_data.h"
#include "game/models/gameplay/modules/scenes/scene_object.h"
#include "game/models/gameplay/modules/scenes/scene_object_type.h"
#include "game/models/gameplay/modules/scenes/sp_scene_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper_readonly.h"
#include "game/models/gameplay/modules/scenes/static_user_scene_data.h"
#include "game/models/gameplay/modules/skills/skill.h"
#include "game/models/gameplay/modules/skills/skills_settings.h"
#include "game/models/gameplay/modules/skills/static_skills_data.h"
#include "game/models/gameplay/modules/skills/user_skills_data.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/static_data.h"
#include "game/models/gameplay/user_game_data.h"
#include "game/view_models/inventory/item_durability_view_model.h"
#include "game/view_models/modules/bank/navigation/minibank_popup_navigation.h"
#include "game/view_models/modules/notifications/game/simple_game_notification.h"
#include "game/view_models/modules/repair/repair_view_model.h"
#include "support/recording_game_notifications.h"
#include "support/scene_cmd_fixture.h"
#include "support/static_data_copy.h"
#include "support/view_models/loaded_store.h"
#include "support/view_models/player_items_fixture.h"

namespace game {
namespace {

// WorkshopSlot looks types up in the static data and calls New on the result, so the ids it is
// given must exist there.
constexpr auto kCap = static_cast<InventoryItemTypeId>(150001);
constexpr auto kRepairSet = static_cast<InventoryItemTypeId>(435001);
constexpr auto kFood = static_cast<InventoryItemTypeId>(50001);

// Puts the repair tab between the fixture's inventory panel and the workshop's cells. Derived
// fixtures change the player or the cap by filling the fields at the end before they call this
// SetUp.
class RepairTabTest : public test::PlayerItemsFixture {
 protected:
  // The texts, settings, static data and adjustWorld are prepared before the base SetUp, which
  // builds the player from them. The workshop's id is read afterwards, once the model holds that
  // player.
  void SetUp() override {
    localization->texts[BaseInventoryViewModel::InventoryButtonUseButtonKey] = "Use";
    localization->texts[RepairSkillViewModel::LevelLocalizationKey] = "Level {0}";
    auto skills = std::make_shared<SkillsSettings>();
    skills->Enabled = true;
    serverSettings->Put(skills);
    if (capMaxDurability) {
      auto data = test::CopyStaticData(*statics->Data());
      for (auto& type : data->Inventory->Items) {
        if (!capMaxDurability || !type || type->Id != kCap) continue;
        // Both the cap's row and its equipment info are copied before the maximum is changed, so
        // the edit touches neither of the originals.
        auto edited = std::make_shared<InventoryItemType>(*type);
        edited->EquipmentInfo = std::make_shared<EquipmentTypeInfo>(*type->EquipmentInfo);
        edited->EquipmentInfo->MaxDurability = capMaxDurability;
        type = edited;
      }
      statics->Set(data);
    }
    // The function runs later, inside the base SetUp, and reads crystals and armorSkill through
    // this at that moment. That is why a derived fixture has to set them first.
    adjustWorld = [this](UserGameData& data) {
      data.AccountData->Resources = std::make_shared<Resources>(*data.AccountData->Resources);
      data.AccountData->Resources->Crystals = crystals;
      if (armorSkill) {
        for (auto& skill : data.SkillsData->Skills) {
          // Whichever skill has a type id from 1 to 3 is moved to the wanted id; skills outside
          // that range keep theirs.
          if (static_cast<int32_t>(skill->TypeId) >= 1 && static_cast<int32_t>(skill->TypeId) <= 3)
            skill->TypeId = *armorSkill;
        }
      }
    };
    PlayerItemsFixture::SetUp();
    auto guard = Read();
    workshop = guard.Model()->User().Inventory()->Workshop()->Id();
  }
  // The tab gets the inventory panel before it is enabled. As cellBehaviour it also receives the
  // gestures of the inventory cells, so a double tap in the bag reaches the tab.
  void Host() override {
    tab = std::make_shared<RepairViewModel>();
    tab->Set(panel);
    cellBehaviour = tab;
    tab->Enable();
  }

  // The workshop's slot set to `count` items of the type (0 empties it), and a frame.
  void WorkshopSlot(int32_t index, InventoryItemTypeId typeId, int32_t count = 1,
                    std::optional<int32_t> durability = std::nullopt) {
    const auto type = statics->Data()->Inventory->Item(typeId);
    Edit([&](CompositeModel& model) {
      auto storage = model.User().Inventory()->Storage(workshop);
      // What lies in the slot is taken out first so that the new item finds it free. A count of 0
      // stops after that, and the frame below still runs to show the empty slot.
      if (const auto item = storage->Items().OneAt(index)) (void)storage->Remove(*item);
      if (count == 0) return;
      auto item = type->New(count);
      // A durability is applied to equipment alone; for other types the argument has no effect.
      if (durability && item->EquipmentInfo) item->EquipmentInfo->Durability = durability;
      (void)storage->Add(item, index);
    });
    Frame();
  }
  // Needs a toolbox at index 1, so it cannot follow a test step that has emptied that slot.
  void SetToolboxPower(int32_t power) {
    Edit([this, power](CompositeModel& model) {
      model.User().Inventory()->Storage(workshop)->Items().OneAt(1)->ToolboxInfo->Power = power;
    });
    Frame();
  }
  // Null when the slot is free, which the tests use to tell whether a move went through.
  std::shared_ptr<InventoryItem> InWorkshop(int32_t index) {
    auto guard = Read();
    return guard.Model()->User().Inventory()->Storage(workshop)->Items().OneAt(index);
  }
  // The source of a drag. It has no behaviour of its own, since the cell it is dropped on decides
  // what happens.
  std::shared_ptr<IItemLocation> FromWorkshop(int32_t index) const {
    auto from = std::make_shared<ItemLocationParams>();
    from->SetContainerId(container).SetStorageId(workshop).SetIndex(index);
    return from;
  }
  // The skill lines as "type:selected".
  // The lines enabled as their views enable them.
  std::vector<std::string> SkillLines() {
    // No views run here, so the lines are enabled by hand, and one frame passes before their
    // values are read in a second pass.
    for (const auto& line : tab->WorkshopInfo->RepairSkills) {
      if (!line->Enabled()) line->Enable();
    }
    Frame();
    std::vector<std::string> lines;
    for (const auto& line : tab->WorkshopInfo->RepairSkills) {
      lines.push_back(std::to_string(line->SkillType.Value()) + ":" +
                      (line->IsSelected.Value() ? "1" : "0"));
    }
    return lines;
  }
  std::vector<std::string> Toasts() const {
    std::vector<std::string> keys;
    for (const auto& queued : notifications->Queued()) {
      // Queued notifications of other kinds fail the cast and are left out, so a test compares
      // simple messages only.
      const auto toast = std::dynamic_pointer_cast<const SimpleGameNotification>(queued);
      if (toast) keys.push_back(toast->LocalizationKey());
    }
    return keys;
  }
  std::vector<SoundEventId> Sounds() const {
    std::vector<SoundEventId> events;
    // Keeps the event and drops the object it was played for.
    for (const auto& [event, object] : sound->Events()) events.push_back(event);
    return events;
  }
  // Every free pocket and bag slot filled with a cheese.
  void FillPocketsAndBag() {
    // Twelve pockets and twenty-four bag slots. Occupied ones are skipped, so the items that other
    // steps rely on stay where they are.
    for (int32_t index = 0; index < 12; ++index) {
      if (!ItemAt(At::Pockets, index)) Put(At::Pockets, index, kFood);
    }
    for (int32_t index = 0; index < 24; ++index) {
      if (!ItemAt(At::Bag, index)) Put(At::Bag, index, kFood);
    }
  }

  // Set before SetUp.
  std::optional<int32_t> capMaxDurability;
  // Left empty, the player's skills stay as they were served.
  std::optional<SkillTypeId> armorSkill;
  // Enough for the paid repair of the cap; PoorRepairTabTest sets it to 0.
  double crystals = 1000;

  // Serves both as the panel under test and as the behaviour of the inventory cells.
  std::shared_ptr<RepairViewModel> tab;
  int32_t workshop = 0;
};

TEST_F(RepairTabTest, ThePanelShowsTheWorkshopAndWhatARepairWouldGive) {
  const auto& info = *tab->WorkshopInfo;
  EXPECT_EQ(info.RepairItem->ItemTypeId->TypeId.Value(), static_cast<int32_t>(kCap));
  EXPECT_EQ(info.RepairSet->ItemTypeId->TypeId.Value(), static_cast<int32_t>(kRepairSet));
  EXPECT_TRUE(info.ResultItem->IsEmpty.Value());
  EXPECT_EQ(info.RepairItem->ItemLocation()->MovingBehaviour(), tab);
  EXPECT_EQ(SkillLines(), (std::vector<std::string>{"2:0", "1:0", "0:1"}))
      << "metal weapons first; the cap's armour line selected";
  EXPECT_TRUE(info.IsRepairForMoneyAvailable.Value());
  EXPECT_TRUE(info.IsRepairForToolboxAvailable.Value());
  EXPECT_FALSE(info.HasFinishedRepair.Value());
  EXPECT_FALSE(info.IsFullyRepaired.Value());
  EXPECT_TRUE(info.FitRequirement.Value()) << "the served data names no building";
  EXPECT_GT(info.RepairPrice.Value(), 0);
  // Truncating the price must leave it unchanged, so a price with a fraction fails here.
  EXPECT_EQ(info.RepairPrice.Value(), std::trunc(info.RepairPrice.Value())) << "whole crystals";
  // The toolbox's 20 power at the first level's bonus of 3 restores the 20 missing points (the
  // cap's armour parameter is 2).
  EXPECT_EQ(info.SupposedDurability.Value(), 30);
  // 30 points out of the cap's 30 make 100 percent, which falls in the Full band.
  EXPECT_EQ(info.SupposedDurabilityPercent.Value(), 100);
  EXPECT_EQ(info.DurabilityState.Value(),
            static_cast<int32_t>(DurabilityFillingState::DurabilityState::Full));

  // A count of 0 empties the toolbox slot: the paid repair stays open while the free one closes.
  WorkshopSlot(1, kRepairSet, 0);
  EXPECT_TRUE(info.IsRepairForMoneyAvailable.Value());
  EXPECT_FALSE(info.IsRepairForToolboxAvailable.Value());
  EXPECT_EQ(info.SupposedDurability.Value(), 0) << "no toolbox";

  // With no item to repair there is no price, and none of the skill lines is selected.
  WorkshopSlot(0, kCap, 0);
  EXPECT_FALSE(info.IsRepairForMoneyAvailable.Value());
  EXPECT_EQ(info.RepairPrice.Value(), 0);
  EXPECT_EQ(SkillLines(), (std::vector<std::string>{"2:0", "1:0", "0:0"}));

  // The cap returns at 30 of 30, so there is nothing left to restore.
  WorkshopSlot(0, kCap, 1, 30);
  EXPECT_TRUE(info.IsFullyRepaired.Value());
}

// A maximum of 1000 makes one point a tenth of a percent, which allows durabilities that do not
// come to a whole percentage.
class RepairFiguresTest : public RepairTabTest {
 protected:
  void SetUp() override {
    capMaxDurability = 1000;
    RepairTabTest::SetUp();
  }
};

// With a toolbox of no power the supposed durability is the current one.
TEST_F(RepairFiguresTest, TheSupposedPercentageShowsAtLeastOneAndTruncates) {
  struct Case {
    int32_t durability;
    int32_t percent;
  };
  SetToolboxPower(0);
  // Out of 1000, 5 is 0.5 percent and is raised to 1, while 997 is 99.7 and is cut to 99. A
  // durability of 0 stays at 0, so the raise applies to an item that still has some durability.
  for (const Case& c : {Case{5, 1}, Case{997, 99}, Case{0, 0}, Case{500, 50}}) {
    SCOPED_TRACE(c.durability);
    WorkshopSlot(0, kCap, 1, c.durability);
    EXPECT_EQ(tab->WorkshopInfo->SupposedDurability.Value(), c.durability);
    EXPECT_EQ(tab->WorkshopInfo->SupposedDurabilityPercent.Value(), c.percent);
  }
}

// The served data named a building: met by any level of it in the sector, else named.
TEST_F(RepairTabTest, TheRequiredBuildingMustStandInTheSector) {
  SceneObjectTypeId bench{};
  std::optional<SceneObjectTypeId> absent;
  {
    auto guard = Read();
    const auto* sector = guard.Model()->User().Scenes()->Sector();
    // Taken from the sector itself, so the first requirement is sure to be met. The scene must
    // hold a bench, since the result is used at once.
    bench = sector->Object([](const SceneObject& object) { return object.IsBench(); })->TypeId;
    for (const auto& type : *statics->Data()->UserScene->Objects) {
      // The type needs a description because the panel has to name the building, and no level of
      // it may stand in the sector, as another level would meet the requirement.
      if (type && type->DescriptionInfo && !sector->ContainsAnyLevelOf(type->Id)) {
        absent = type->Id;
        break;
      }
    }
  }
  // Stops the test before the optional is read, in case the sector holds a level of every
  // described type.
  ASSERT_TRUE(absent);
  const auto require = [this](SceneObjectTypeId type) {
    auto data = test::CopyStaticData(*statics->Data());
    data->Skills->RequiredBuildingForRepair = type;
    statics->Set(data);
    // New static data alone is not relied on to refresh the panel; marking it dirty makes the next
    // frame work the requirement out again.
    tab->WorkshopInfo->MarkAsDirty();
    Frame();
  };
  require(bench);
  EXPECT_TRUE(tab->WorkshopInfo->FitRequirement.Value());
  // Compared as a present but empty text, so a missing description would fail here. In the unmet
  // case below, a missing one counts as empty and fails too.
  EXPECT_EQ(tab->WorkshopInfo->RequirementDescription.Value(), std::string());
  require(*absent);
  EXPECT_FALSE(tab->WorkshopInfo->FitRequirement.Value());
  EXPECT_FALSE(tab->WorkshopInfo->RequirementDescription.Value().value_or("").empty());
}

TEST_F(RepairTabTest, ARepairRunsFromItsStartUntilTheViewsEnd) {
  // Set up before the click so that the reply can be held back, which shows the state while the
  // command is still open.
  test::SceneCmdServer<void> server{*network};
  tab->WorkshopInfo->OnFreeRepairClick();
  tab->WorkshopInfo->OnFreeRepairClick();  // ignored while the first runs
  Frame();
  EXPECT_EQ(Tags(), std::vector<std::string>{"Skills.RepairItemWithToolbox"});
  EXPECT_EQ(Sounds(), std::vector<SoundEventId>{SoundEventId::ToolRepairStart});
  EXPECT_TRUE(tab->WorkshopInfo->IsRepairInProgress.Value());
  // The model moves the cap as soon as the repair starts, before the server has replied.
  EXPECT_TRUE(tab->WorkshopInfo->HasFinishedRepair.Value()) << "the cap waits in the result slot";
  server.Reply();
  Frame();
  EXPECT_TRUE(tab->WorkshopInfo->IsRepairInProgress.Value()) << "until the view's end";
  // The reply did not end the running state; the view's call does, which leaves the view time to
  // play its course.
  tab->WorkshopInfo->OnRepairComplete();
  Frame();
  EXPECT_FALSE(tab->WorkshopInfo->IsRepairInProgress.Value());
}

// The result slot still occupied: the model refuses the repair, which is not shown as running.
TEST_F(RepairTabTest, ARefusedRepairIsNotShownAsRunning) {
  test::SceneCmdServer<void> server{*network};
  // The item and the toolbox are both in place, so the occupied result slot is the one thing that
  // stops the repair.
  WorkshopSlot(2, kCap, 1, 30);
  tab->WorkshopInfo->OnFreeRepairClick();  // reported: the Repair slot is occupied
  Frame();
  // The refusal comes before anything is sent: no command, one report, and the cap still in its
  // slot.
  EXPECT_FALSE(server.Sent());
  EXPECT_EQ(errors->Reports().size(), 1u);
  EXPECT_FALSE(tab->WorkshopInfo->IsRepairInProgress.Value());
  EXPECT_EQ(InWorkshop(0)->TypeId, kCap);
}

TEST_F(RepairTabTest, APaidRepairSendsTheRepairWhenTheCrystalsReach) {
  test::SceneCmdServer<void> server{*network};
  tab->WorkshopInfo->OnPaidRepairClick();
  Frame();
  // The method name is read next, so the test stops here if nothing was sent.
  ASSERT_TRUE(server.Sent());
  EXPECT_EQ(server.Method(), "Skills.RepairItemWithResources");
  EXPECT_EQ(OpenPopup<MinibankPopupNavigation>(), nullptr);
  EXPECT_TRUE(tab->WorkshopInfo->IsRepairInProgress.Value());
  // A rejection clears the running state by itself, with no call from the view, unlike the repair
  // that succeeds.
  server.Reject();
  Frame();
  EXPECT_FALSE(tab->WorkshopInfo->IsRepairInProgress.Value()) << "refused by the server";
}

// The crystals are set before the base SetUp, because the player's account is filled from them
// there.
class PoorRepairTabTest : public RepairTabTest {
 protected:
  void SetUp() override {
    crystals = 0;
    RepairTabTest::SetUp();
  }
};

TEST_F(PoorRepairTabTest, APaidRepairWithoutTheCrystalsOffersThem) {
  const test::LoadedStore store;  // the minibank opens once the store has its prices
  // Read before the click, as the amount the popup has to ask for. With 0 crystals the shortfall
  // is the whole price.
  const double price = tab->WorkshopInfo->RepairPrice.Value();
  tab->WorkshopInfo->OnPaidRepairClick();
  Frame();
  EXPECT_TRUE(Tags().empty());
  const auto minibank = OpenPopup<MinibankPopupNavigation>();
  ASSERT_NE(minibank, nullptr);
  EXPECT_EQ(minibank->Resources.Crystals, price);
  // The popup is closed and given a frame, so that it is not left open when the test ends.
  minibank->Close();
  Frame();
}

// Skill type 3 replaces the player's skill from the range 1 to 3, which puts the armour line at
// its last level.
class MasterRepairTabTest : public RepairTabTest {
 protected:
  void SetUp() override {
    armorSkill = static_cast<SkillTypeId>(3);
    RepairTabTest::SetUp();
  }
};

TEST_F(MasterRepairTabTest, ASkillAtItsLastLevelShowsItsLevelNumber) {
  // Called for its effect: it enables the lines and runs a frame. The returned list is not needed.
  SkillLines();
  // The lines come in the order 2, 1, 0, so index 2 is the armour line.
  const auto armour = tab->WorkshopInfo->RepairSkills.At(2);
  EXPECT_TRUE(armour->IsMaxLevel.Value());
  EXPECT_EQ(armour->ExperienceForNextLevel.Value(), 250);
  EXPECT_EQ(armour->Level.Value(), "Level 3");
  EXPECT_FALSE(tab->WorkshopInfo->RepairSkills.At(0)->IsMaxLevel.Value());
  EXPECT_FALSE(armour->Tooltip.Value().Header.empty());
}

TEST_F(RepairTabTest, TheDraggedItemLightsTheWorkshopSlotThatTakesIt) {
  const auto& info = *tab->WorkshopInfo;
  // The highlight starts at an inventory cell and must come out at a workshop cell, passing
  // through the tab as the cells' behaviour.
  CellAt(At::Bag, 6)->OnHiglight(true);  // the cap
  EXPECT_TRUE(info.RepairItem->IsHiglight.Value());
  EXPECT_FALSE(info.RepairSet->IsHighlight.Value());
  CellAt(At::Bag, 6)->OnHiglight(false);
  EXPECT_FALSE(info.RepairItem->IsHiglight.Value());
  Put(At::Bag, 20, kRepairSet);
  CellAt(At::Bag, 20)->OnHiglight(true);
  EXPECT_FALSE(info.RepairItem->IsHiglight.Value());
  EXPECT_TRUE(info.RepairSet->IsHighlight.Value());
  // The toolbox's highlight was not ended first, so the new item has to replace the old light as
  // well as light nothing itself.
  CellAt(At::Pockets, 3)->OnHiglight(true);  // cheese
  EXPECT_FALSE(info.RepairItem->IsHiglight.Value());
  EXPECT_FALSE(info.RepairSet->IsHighlight.Value());
}

TEST_F(RepairTabTest, DoubleTapsMoveEquipmentAndToolboxesInAndEverythingOut) {
  // Out of the workshop: the cap and the toolbox into the pockets.
  tab->WorkshopInfo->RepairItem->OnDoubleClick();
  Frame();
  EXPECT_EQ(InWorkshop(0), nullptr);
  // The cap lands in pocket 6 and the toolbox after it in pocket 7, and the steps below pick them
  // up from there.
  EXPECT_EQ(ItemAt(At::Pockets, 6)->TypeId, kCap);
  tab->WorkshopInfo->RepairSet->OnDoubleClick();
  Frame();
  EXPECT_EQ(InWorkshop(1), nullptr);
  EXPECT_EQ(ItemAt(At::Pockets, 7)->TypeId, kRepairSet);

  // In: the second axe from the bag to the item slot, the toolbox to its slot; food stays.
  CellAt(At::Bag, 5)->OnDoubleClick();
  Frame();
  // Stops the test if the axe did not arrive, as the following moves build on it.
  ASSERT_NE(InWorkshop(0), nullptr);
  EXPECT_EQ(ItemAt(At::Bag, 5), nullptr);
  CellAt(At::Pockets, 7)->OnDoubleClick();
  Frame();
  EXPECT_EQ(InWorkshop(1)->TypeId, kRepairSet);
  CellAt(At::Pockets, 3)->OnDoubleClick();
  Frame();
  EXPECT_NE(ItemAt(At::Pockets, 3), nullptr);

  // A repaired item waiting in the result slot keeps equipment out of the item slot.
  WorkshopSlot(0, kCap, 0);
  // The item slot was emptied just before, so the occupied result slot is the sole reason for the
  // cap in pocket 6 to stay.
  WorkshopSlot(2, kCap, 1, 30);
  CellAt(At::Pockets, 6)->OnDoubleClick();
  Frame();
  EXPECT_EQ(InWorkshop(0), nullptr);
  EXPECT_EQ(ItemAt(At::Pockets, 6)->TypeId, kCap);
}

TEST_F(RepairTabTest, TheResultGoesOutOnlyWhereThereIsRoom) {
  WorkshopSlot(2, kCap, 1, 30);
  // With pockets and bag full the result has nowhere to go: it stays in the workshop and one
  // message says so.
  FillPocketsAndBag();
  tab->WorkshopInfo->ResultItem->OnDoubleClick();
  Frame();
  EXPECT_NE(InWorkshop(2), nullptr);
  EXPECT_EQ(Toasts(), std::vector<std::string>{RepairViewModel::InventoryFullKey});

  // One slot is freed, the last of the bag. The pockets are still full, so the cap has to land
  // exactly there.
  Empty(At::Bag, 23);
  tab->WorkshopInfo->ResultItem->OnDoubleClick();
  Frame();
  EXPECT_EQ(InWorkshop(2), nullptr);
  EXPECT_EQ(ItemAt(At::Bag, 23)->TypeId, kCap);
}

// A backpack leaves the workshop only while the worn one is empty.
TEST_F(RepairTabTest, ABackpackLeavesTheWorkshopOnlyBesideAnEmptyWornOne) {
  const auto worn = ItemAt(At::Equipment, 0);
  // The result slot gets a second backpack of the type being worn, and the edit below gives it the
  // worn one's BackpackInfo.
  WorkshopSlot(2, worn->TypeId);
  Edit([&](CompositeModel& model) {
    // As a backpack linked to a storage of its own.
    model.User().Inventory()->Storage(workshop)->Items().OneAt(2)->EquipmentInfo->BackpackInfo =
        worn->EquipmentInfo->BackpackInfo;
  });
  Frame();
  tab->WorkshopInfo->ResultItem->OnDoubleClick();
  Frame();
  EXPECT_NE(InWorkshop(2), nullptr);
  // The message is the one about the backpack and not the one about a full inventory, which tells
  // this refusal apart from a lack of room.
  EXPECT_EQ(Toasts(), std::vector<std::string>{RepairViewModel::BackpackFullKey});
}

TEST_F(RepairTabTest, DropsFollowTheWorkshopsSlots) {
  // Bag slot 5 holds an axe that fits the item slot. It empties once a drop goes through, so one
  // check serves for the refused drops and the accepted one.
  const auto axeLeft = [this] { return ItemAt(At::Bag, 5) == nullptr; };
  // The item slot emptied first, so that a drop there could go through.
  WorkshopSlot(0, kCap, 0);

  // Onto the result slot: never.
  tab->WorkshopInfo->ResultItem->OnDrop(Dragged(At::Bag, 5));
  Frame();
  EXPECT_FALSE(axeLeft()) << "onto the result slot";

  // Onto the item slot while a repaired item waits: never; food: never.
  WorkshopSlot(2, kCap, 1, 30);
  tab->WorkshopInfo->RepairItem->OnDrop(Dragged(At::Bag, 5));
  Frame();
  EXPECT_FALSE(axeLeft()) << "the result slot is occupied";
  // The result slot is freed again, so the refusal of the food that follows is due to its type.
  WorkshopSlot(2, kCap, 0);
  tab->WorkshopInfo->RepairItem->OnDrop(Dragged(At::Pockets, 3));
  Frame();
  EXPECT_EQ(InWorkshop(0), nullptr) << "food has no category";
  // The same axe and the same target as in the refused drop, now with the result slot free.
  tab->WorkshopInfo->RepairItem->OnDrop(Dragged(At::Bag, 5));
  Frame();
  EXPECT_TRUE(axeLeft());
  ASSERT_NE(InWorkshop(0), nullptr);

  // Out of the item slot onto a pocket holding food: the food would land in the item slot.
  CellAt(At::Pockets, 3)->OnDrop(FromWorkshop(0));
  Frame();
  EXPECT_NE(InWorkshop(0), nullptr);
  CellAt(At::Pockets, 8)->OnDrop(FromWorkshop(0));
  Frame();
  EXPECT_EQ(InWorkshop(0), nullptr);
  EXPECT_NE(ItemAt(At::Pockets, 8), nullptr);
}

TEST_F(RepairTabTest, ASelectedToolboxIsUsedByPuttingItIntoTheWorkshop) {
  // A second toolbox, because the one in the workshop cannot be put in again.
  Put(At::Pockets, 6, kRepairSet);
  Select(At::Pockets, 6);
  EXPECT_EQ(Buttons(), "1 0 1 Use");
  EXPECT_FALSE(panel->ShowPutAll.Value());
  // The workshop's own toolbox: no use.
  tab->WorkshopInfo->RepairSet->OnClick(true);
  Frame();
  EXPECT_FALSE(panel->CanApplyItem.Value());

  // The toolbox slot is emptied first so that there is room. The pocket is selected once more
  // because the click on the workshop's cell had taken the selection.
  WorkshopSlot(1, kRepairSet, 0);
  Select(At::Pockets, 6);
  panel->OnApplyClick();
  Frame();
  EXPECT_EQ(ItemAt(At::Pockets, 6), nullptr);
  EXPECT_EQ(InWorkshop(1)->TypeId, kRepairSet);
}

TEST_F(RepairTabTest, UseOnAnItemThatHasGoneDeselectsIt) {
  const auto cell = Select(At::Bag, 6);
  // The item is removed behind the selection, and no frame runs before the use, so the cell still
  // counts as selected when the tab looks for its item.
  Edit([this](CompositeModel& model) {
    auto storage = model.User().Inventory()->Storage(bag);
    (void)storage->Remove(*storage->Items().OneAt(6));
  });
  // Called on the tab directly. Finding no item, it must drop the selection at once, which is why
  // the checks come before the frame.
  tab->OnApplyClick();
  EXPECT_FALSE(cell->Selected());
  EXPECT_FALSE(panel->ApplyState());
  // A last frame lets the panel update with the item gone.
  Frame();
}

}  // namespace
}  // namespace game
