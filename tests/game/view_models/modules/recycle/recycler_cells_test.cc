/*
 * Checks the cells of the recycler panel: offer slots worked out from a building's level line, the
 * offer cell, the token panel and the stack cell. Static data is rewritten to give the kiln a
 * known line of levels, and the player's game data is adjusted at sign-in to give it known logs,
 * tokens and offers. Collect commands are caught in a list that the tests count and the teardown
 * refuses, while other commands go on to the bench fixture's answers. Gestures on the stack cell
 * end in a recording behaviour instead of moving items.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "../crafting/bench_panel_fixture.h"
#include "game/models/gameplay/modules/inventory/inventory_container.h"
#include "game/models/gameplay/modules/inventory/inventory_item.h"
#include "game/models/gameplay/modules/inventory/inventory_storage.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_wrapper.h"
#include "game/models/gameplay/modules/recycling/commands/collect_soft_currency_cmd.h"
#include "game/models/gameplay/modules/scenes/building_type_info.h"
#include "game/models/gameplay/modules/scenes/scene_object.h"
#include "game/models/gameplay/modules/scenes/scene_object_info.h"
#include "game/models/gameplay/modules/scenes/scene_object_type.h"
#include "game/models/gameplay/modules/scenes/scene_object_type_id_extensions.h"
#include "game/models/gameplay/modules/scenes/static_user_scene_data.h"
#include "game/models/gameplay/modules/scenes/user_scene_data.h"
#include "game/models/gameplay/static_data.h"
#include "game/view_models/modules/recycle/promo_item_view_model.h"
#include "game/view_models/modules/recycle/recycle_item_view_model.h"
#include "game/view_models/modules/recycle/token_item_view_model.h"
#include "support/view_models/recording_inventory_behaviour.h"

extern GAME_NETWORK_CMD_FORM(UserCmdFamily, ::game::CollectSoftCurrencyIn, void);

namespace game {
namespace {

// KilnLine numbers the higher levels in steps of 1000, so 51003 is the second level and 52003 the
// third.
constexpr int32_t kKiln = 50003;

class RecyclerCellsTest : public test::BenchPanelFixture {
 protected:
  // The base runs first because its answer function is the one being wrapped. That function is
  // taken by value before answerWith is replaced; calling through the member instead would make
  // the new function call itself.
  void SetUp() override {
    BenchPanelFixture::SetUp();
    localization->texts[std::string(PromoItemViewModel::LockedTextKey)] = "Level {0}";
    localization->texts[std::string(TokenItemViewModel::TakeKey)] = "Take {0}";
    auto bench = network->answerWith;
    network->answerWith = [this, bench](const NetworkCmdOrder& order) {
      // A collect yields a command here and is kept in collects. A null result means some other
      // command, which the bench fixture answers.
      auto made = test::RecordGameCmd(order, collects);
      return made ? made : bench(order);
    };
  }

  // The caught collects have had no answer, so they are refused while the fixture they belong to
  // is still up.
  void TearDown() override {
    for (const auto& collect : collects) Refuse(collect);
    BenchPanelFixture::TearDown();
  }

  // Collect commands in the order they were sent, held without an answer until TearDown.
  std::vector<std::shared_ptr<Network<CollectSoftCurrencyIn, void>>> collects;

  // The kiln's line: the kiln and two levels above it, with these offer slots each.
  void KilnLine(std::vector<int32_t> offers) {
    auto data = std::make_shared<StaticData>(*statics->Data());
    auto& scenes = *data->UserScene;
    std::vector<std::shared_ptr<SceneObjectType>> objects;
    for (const auto& row : *scenes.Objects) {
      const auto id = static_cast<int32_t>(row->Id);
      // Drops the levels already in the data so that the new ones do not clash with them: ids
      // 51003, 52003 and so on up to 60003 go, while 50003 itself and a neighbour such as 50004
      // stay.
      if (id <= kKiln || id > kKiln + 10000 || (id - kKiln) % 1000 != 0) objects.push_back(row);
    }
    std::shared_ptr<SceneObjectType> kiln;
    for (auto& row : objects) {
      // The kiln's row is swapped for a copy, and the edits below go to that copy. The list and
      // the local pointer share it, which is why the first level needs no push_back. The data must
      // contain the kiln, or there is nothing to build the line from.
      if (static_cast<int32_t>(row->Id) == kKiln) kiln = std::make_shared<SceneObjectType>(*row);
      if (kiln && static_cast<int32_t>(row->Id) == kKiln) row = kiln;
    }
    std::shared_ptr<SceneObjectType> below;
    // With {1, 2, 4} this gives 50003 one offer slot, 51003 two and 52003 four, each linked to its
    // neighbours.
    for (size_t i = 0; i < offers.size(); ++i) {
      auto level = i == 0 ? kiln : std::make_shared<SceneObjectType>(*kiln);
      level->Id = static_cast<SceneObjectTypeId>(kKiln + static_cast<int32_t>(i) * 1000);
      // Levels start as copies of the kiln and would share its building info; without one of their
      // own, the last OffersCount written would count for the whole line.
      level->BuildingInfo = std::make_shared<BuildingTypeInfo>(*kiln->BuildingInfo);
      level->BuildingInfo->RecyclerInfo = std::make_shared<RecyclerTypeInfo>();
      level->BuildingInfo->RecyclerInfo->OffersCount = offers[i];
      // Both links are cleared because a copied kiln brings its own. By the third level the kiln
      // already points to 51003, and 52003 would inherit that as its next level. The top level is
      // left with no next one, which ends the line.
      level->NextTypeId.reset();
      level->PreviousTypeId.reset();
      if (below) {
        below->NextTypeId = level->Id;
        level->PreviousTypeId = below->Id;
      }
      if (i > 0) objects.push_back(level);
      below = level;
    }
    scenes.Objects = objects;
    // Cache comes after the new list is in place, so that what it prepares covers the added
    // levels, and before the data is handed to statics.
    scenes.Cache();
    statics->Set(data);
  }

  // Works on a bare scene object that carries nothing but the offers, with the level given by
  // typeId. That type is looked up in statics, so KilnLine has to run before the higher levels can
  // be asked for.
  std::vector<PromoItemViewModel::Params> Offers(int32_t typeId,
                                                 const std::vector<int32_t>& offered) {
    SceneObject recycler;
    recycler.BuildingInfo = std::make_shared<BuildingObjectInfo>();
    recycler.BuildingInfo->RecyclerInfo = std::make_shared<RecyclerObjectInfo>();
    recycler.BuildingInfo->RecyclerInfo->Offers = offered;
    const auto type = AsType(static_cast<SceneObjectTypeId>(typeId), *statics);
    return RecyclerOffers(*statics, recycler, *type);
  }

  // The kiln holding `count` pine logs in its first slot, with `tokens` waiting, offering `offers`.
  static Adjust KilnHolds(int32_t count, int32_t tokens, const std::vector<int32_t>& offers) {
    // The values are captured by copy because the returned function runs later, during sign-in,
    // when the arguments are gone.
    return [=](UserGameData& game) {
      auto& sector = *game.SceneData->SectorScene;
      for (auto& [id, object] : *sector.SceneObjects) {
        (void)id;
        if (static_cast<int32_t>(object->TypeId) != kKiln) continue;
        auto& info = object->BuildingInfo->RecyclerInfo;
        if (!info) info = std::make_shared<RecyclerObjectInfo>();
        info->SoftCurrency = tokens;
        info->Offers = offers;
        auto& storage = *sector.Inventory->Storages[object->StorageInfo->StorageId];
        // Items and slots are cleared together, since a slot refers to an item by its id. With a
        // count of 0 the storage then stays empty, but the tokens and offers set above remain.
        storage.Items.Clear();
        storage.Slots.clear();
        if (count == 0) continue;
        auto item = std::make_shared<InventoryItem>();
        item->Id = 1;
        item->TypeId = test::kPineLog;
        item->StorableInfo = std::make_shared<StorableObjectInfo>();
        item->StorableInfo->Count = count;
        // The key, the item's own Id and the slot's ItemId must be the same number, here 1, for
        // the slot to find its log.
        storage.Items.Add(1, item);
        auto slot = std::make_shared<InventorySlot>();
        slot->ItemId = 1;
        storage.Slots.push_back(slot);
        // Moves past the id used above, so that the next item made in this storage does not take 1
        // again.
        storage.NextItemId = 2;
      }
      // Writing the data to JSON and reading it back gives the game what parsing these values
      // yields, not the objects put together by hand.
      game = *json::FromJsonStr<UserGameData>(json::ToJsonStr(game));
    };
  }

  // Finds the kiln by its type, because its object id comes from the scene. Returns 0 when the
  // current scene has none.
  int32_t KilnId() {
    auto guard = Read();
    for (const auto& [id, object] : *guard.Model()->User().Scenes()->Current()->Objects()) {
      if (static_cast<int32_t>(object->TypeId) == kKiln) return id;
    }
    return 0;
  }
};

TEST_F(RecyclerCellsTest, TheOfferSlotsOfTheLevelLineAreUnlockedOrNameTheLevelThatOpensThem) {
  KilnLine({1, 2, 4});
  struct Expected {
    int32_t itemTypeId;
    bool locked;
    int32_t level;
  };
  struct Case {
    const char* name;
    int32_t type;
    std::vector<int32_t> offered;
    std::vector<Expected> slots;
  };
  // The line has 1, 2 and 4 slots. A locked slot appears when some level has exactly that many
  // slots, so slot 2 names level 2, slot 4 names level 3 and slot 3 is left out. That gives three
  // cells in each case, though the top level has four slots.
  const Case cases[] = {
      {"the second level: two offers, no level has three slots, the fourth opens at level 3",
       kKiln + 1000,
       {3, 6},
       {{3, false, 0}, {6, false, 0}, {0, true, 3}}},
      {"the first level", kKiln, {6}, {{6, false, 0}, {0, true, 2}, {0, true, 3}}},
      {"fewer offers than unlocked slots show empty cells",
       kKiln + 1000,
       {3},
       {{3, false, 0}, {0, false, 0}, {0, true, 3}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto slots = Offers(c.type, c.offered);
    // The sizes must match before both lists are indexed together.
    ASSERT_EQ(slots.size(), c.slots.size());
    for (size_t i = 0; i < slots.size(); ++i) {
      EXPECT_EQ(slots[i].ItemTypeId, c.slots[i].itemTypeId) << i;
      EXPECT_EQ(slots[i].IsLocked, c.slots[i].locked) << i;
      EXPECT_EQ(slots[i].LevelToOpen, c.slots[i].level) << i;
    }
  }

  // The first level opens nothing here, so the list starts with a locked cell: slot 1 names level
  // 2 and slot 3 names level 3.
  KilnLine({0, 1, 3});
  const auto none = Offers(kKiln, {});
  ASSERT_EQ(none.size(), 2u) << "slot 2 has no level of exactly two slots";
  EXPECT_EQ(none[0].LevelToOpen, 2);
  EXPECT_EQ(none[1].LevelToOpen, 3);
}

TEST_F(RecyclerCellsTest, ALevelLineThatComesBackToTheKilnIsWalkedOnceWithOneError) {
  KilnLine({1, 2, 4});
  // Taken before the loop is made, as the result the looped line has to reproduce.
  const auto valid = Offers(kKiln, {6});

  // The top level names the kiln as its next level: a loop in server data.
  auto data = std::make_shared<StaticData>(*statics->Data());
  auto& scenes = *data->UserScene;
  auto objects = *scenes.Objects;
  for (auto& row : objects) {
    if (static_cast<int32_t>(row->Id) != kKiln + 2000) continue;
    row = std::make_shared<SceneObjectType>(*row);
    // The line now runs 50003, 51003, 52003 and back to 50003, so a walk that follows the next
    // level until there is none would not end.
    row->NextTypeId = static_cast<SceneObjectTypeId>(kKiln);
  }
  scenes.Objects = objects;
  scenes.Cache();
  statics->Set(data);

  // The offers are worked out twice so that the log count below also shows that the error is not
  // repeated on a later walk.
  for (int pass = 0; pass < 2; ++pass) {
    SCOPED_TRACE(pass);
    const auto looped = Offers(kKiln, {6});
    ASSERT_EQ(looped.size(), valid.size()) << "each level once";
    for (size_t i = 0; i < looped.size(); ++i) {
      EXPECT_EQ(looped[i].ItemTypeId, valid[i].ItemTypeId) << i;
      EXPECT_EQ(looped[i].IsLocked, valid[i].IsLocked) << i;
      EXPECT_EQ(looped[i].LevelToOpen, valid[i].LevelToOpen) << i;
    }
  }
  EXPECT_EQ(logs.CountStartingWith("The level chain of object 'SmeltingKiln' comes back"), 1u);
}

TEST_F(RecyclerCellsTest, AnOfferCellShowsItsBonusTokensOrItsLock) {
  SignIn();
  auto cell = std::make_shared<PromoItemViewModel>();
  // The values are the item type, whether the slot is locked and the level that opens it.
  cell->Set({static_cast<int32_t>(test::kPineLog), false, 0});
  EXPECT_FALSE(cell->ShowLock.Value());
  EXPECT_EQ(cell->Item->TypeId.Value(), static_cast<int32_t>(test::kPineLog));
  // Five tokens is the rate for an offered pine log, the same one that makes ten logs worth 50 in
  // the token panel's test.
  EXPECT_EQ(cell->TokenCount.Value(), 5);
  EXPECT_EQ(cell->TooltipDescription.Value().Header, "Pine log");

  // The same cell is set again, so the lock has to replace the offer shown before it.
  cell->Set({0, true, 3});
  EXPECT_TRUE(cell->ShowLock.Value());
  EXPECT_EQ(cell->LockedText.Value(), "Level 3");
}

TEST_F(RecyclerCellsTest, TheTokenPanelEstimatesTheWaitingStackAndOffersTheTake) {
  struct Case {
    const char* name;
    int32_t logs;
    int32_t waiting;
    std::vector<int32_t> offers;
    int32_t estimate;
  };
  // The estimate is the number of logs times the rate: 10 x 2 = 20, or 10 x 5 = 50 when the log is
  // among the offers. Waiting tokens are not part of it, so the second case gives 50 and not 54.
  // The empty recycler estimates 0 and still has its 4 tokens to take.
  const Case cases[] = {
      {"ten logs at 2 tokens", 10, 0, {}, 20},
      {"ten offered logs at 5 tokens", 10, 4, {static_cast<int32_t>(test::kPineLog)}, 50},
      {"an empty recycler", 0, 4, {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SignIn(KilnHolds(c.logs, c.waiting, c.offers));
    auto panel = std::make_shared<TokenItemViewModel>();
    panel->Set({KilnId(), playerPlace});
    panel->Enable();
    Frames();
    EXPECT_EQ(panel->TokenForRecycle.Value(), c.estimate);
    EXPECT_EQ(panel->ShowTokensForRecycle.Value(), c.estimate > 0);
    EXPECT_EQ(panel->CurrentTokens.Value(), c.waiting);
    EXPECT_EQ(panel->CanTakeTokens.Value(), c.waiting > 0);
    EXPECT_EQ(panel->ShowTakeButton.Value(), c.waiting > 0);
    EXPECT_EQ(panel->TakeText.Value(), "Take " + std::to_string(c.waiting));
    // Logs lying in the slot are not a recycling under way, so there is no progress and no time
    // left.
    EXPECT_FALSE(panel->InProgress.Value());
    EXPECT_EQ(panel->TimeLeft.Value(), "");
  }
}

TEST_F(RecyclerCellsTest, TakingTheTokensSendsOneCollectAPress) {
  SignIn(KilnHolds(0, 4, {}));
  auto panel = std::make_shared<TokenItemViewModel>();
  // Beside the kiln at (14, 30).
  panel->Set({KilnId(), *SceneObjectPlace::Create(13, 30)});
  panel->Enable();
  Frames();
  // Two presses with no frame and no answer between them must lead to a single command, and the
  // second must not be reported as an error.
  panel->TakeTokens();
  panel->TakeTokens();
  Frames();
  EXPECT_TRUE(errors->Reports().empty());
  ASSERT_EQ(collects.size(), 1u);
  EXPECT_EQ(collects[0]->input->Value.Value.RecyclerId, KilnId());
}

TEST_F(RecyclerCellsTest, TheStackCellShowsTheStackAndTakesOnlyItsTypeAndSendsItBack) {
  SignIn(KilnHolds(10, 0, {}));
  const auto behaviour = std::make_shared<test::RecordingInventoryBehaviour>();
  // The ids are gathered inside one read guard, which is released before the cell is set and the
  // gestures are made.
  int32_t kilnStorage = 0;
  int32_t pockets = 0;
  int32_t playerContainer = 0;
  {
    auto guard = Read();
    const auto* scene = guard.Model()->User().Scenes()->Current();
    kilnStorage = scene->Inventory()->Storage(scene->Object(KilnId()).get())->Id();
    const auto* inventory = guard.Model()->User().Inventory();
    pockets = inventory->Pockets()->Id();
    playerContainer = inventory->Id();
  }
  // Describes the kiln's first slot with the recording behaviour. A type of nullopt stands for an
  // empty slot, and a type with a count of 0 for a stack whose last item is in work.
  const auto params = [&](std::optional<InventoryItemTypeId> type, int32_t count) {
    auto value = std::make_shared<RecycleItemParams>();
    value->SetContainerId(test::kSectorContainer).SetStorageId(kilnStorage).SetIndex(0);
    value->SetMovingBehaviour(behaviour);
    value->ItemTypeId = type;
    value->Count = count;
    return value;
  };
  const auto pocketSlot = [&](int32_t index) {
    auto at = std::make_shared<ItemLocationParams>();
    at->SetContainerId(playerContainer).SetStorageId(pockets).SetIndex(index);
    return at;
  };
  auto cell = std::make_shared<RecycleItemViewModel>();
  cell->Enable();
  {
    // Set takes the read guard; the inner block releases it again before the gestures.
    auto guard = Read();
    cell->Set(guard, params(test::kPineLog, 10));
  }
  EXPECT_FALSE(cell->IsEmpty.Value());
  EXPECT_EQ(cell->StackCount.Value(), "10/50");
  EXPECT_EQ(cell->DragCountText.Value(), "10");
  EXPECT_TRUE(cell->Interactable.Value());

  // The drop names a place, not an item, so the cell has to look up what lies there before it can
  // turn the stones away.
  cell->OnDrop(pocketSlot(1));  // stones
  EXPECT_TRUE(behaviour->calls.empty()) << "another type is ignored";
  cell->OnDrop(pocketSlot(0));  // pine logs
  cell->OnClick(true);
  EXPECT_TRUE(cell->IsSelected.Value());
  cell->OnDoubleClick();
  EXPECT_FALSE(cell->IsSelected.Value());
  const std::string kiln =
      std::to_string(test::kSectorContainer) + "." + std::to_string(kilnStorage) + ".0";
  // The drop passes on the pocket the logs came from, while the click and the double click pass on
  // the cell's own place. The deselection made by the double click leaves no entry, hence three
  // calls.
  EXPECT_EQ(behaviour->calls,
            (std::vector<std::string>{"MoveItem " + std::to_string(playerContainer) + "." +
                                          std::to_string(pockets) + ".0",
                                      "OnItemSelected " + kiln, "MoveItem " + kiln}));

  // The last item of a stack in work: its type with no count, not draggable.
  {
    auto guard = Read();
    cell->Set(guard, params(test::kPineLog, 0));
  }
  EXPECT_FALSE(cell->Interactable.Value());
  {
    auto guard = Read();
    cell->Set(guard, params(std::nullopt, 0));
  }
  EXPECT_TRUE(cell->IsEmpty.Value());
  EXPECT_FALSE(cell->IsSelected.Value());
}

}  // namespace
}  // namespace game
