#pragma once

// A fixture for the screens that work on the player's items through the pockets and backpack
// panel: the scene switch fixture with the stand-in's new player signed in (a queue of preliminary
// actions, a game segment for the server commands, the normalizer at the clock's time), the
// player's container and storage ids, the panel, and helpers that tap the panel's cells, read and
// change slots and read the panel's buttons. A test makes its screen, hosts it on `panel` in Host()
// and names it in `cellBehaviour` for the equipment cells it makes.
//
// The new player: pockets 0-5 hold logs (35), stones, arrows, cheese (3), water (2) and fuel; the
// equipment wears the backpack at 0 and the axe at 6; the bag holds eleven stacks (a second axe at
// 5, the cap at 6, the blueprint at 7, the treasure map at 10) and is free from 11. The stable's
// horse stands in the sector.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/models/guards/guard.h"
#include "core/models/guards/guard_service.h"
#include "game/models/commands/user_logic_cmd_queue.h"
#include "game/models/gameplay/auto_refresh_interfaces.h"
#include "game/models/gameplay/composite_model.h"
#include "game/models/gameplay/ids/inventory/slot_type_id.h"
#include "game/models/gameplay/modules/hero/user_hero_data.h"
#include "game/models/gameplay/modules/inventory/inventory_item.h"
#include "game/models/gameplay/modules/inventory/inventory_item_type.h"
#include "game/models/gameplay/modules/inventory/inventory_items_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_type.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_wrapper.h"
#include "game/models/gameplay/modules/inventory/sp_inventory_wrapper.h"
#include "game/models/gameplay/modules/inventory/static_inventory_data.h"
#include "game/models/gameplay/normalizer.h"
#include "game/models/gameplay/preliminary/user_preliminary_data.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/static_data.h"
#include "game/models/gameplay/user_game_data.h"
#include "game/view_models/inventory/item_location.h"
#include "game/view_models/modules/inventory/intractable_inventory_item_view_model.h"
#include "game/view_models/modules/inventory/inventory_view_model.h"
#include "support/fake_gameplay_model.h"
#include "support/recording_network_cmd_factory.h"
#include "support/view_models/scene_switch_fixture.h"

namespace game::test {

class PlayerItemsFixture : public SceneSwitchFixture {
 protected:
  enum class At { Pockets, Equipment, Bag };

  void SetUp() override {
    SceneSwitchFixture::SetUp();
    panel = std::make_shared<InventoryViewModel>();
    SignInWorld([this](UserGameData& data) {
      data.PreliminaryData = std::make_shared<UserPreliminaryData>();
      if (heroDead) data.HeroData->BattleParameters->IsDead = true;
      if (adjustWorld) adjustWorld(data);
    });
    ConnectSegment();
    dynamic_cast<RecordingNormalizer&>(*core::PullRequired<INormalizer>()).normalizedTo =
        clock->UtcNow();
    {
      auto guard = Read();
      const auto* inventory = guard.Model()->User().Inventory();
      container = inventory->Pockets()->InventoryId();
      pockets = inventory->Pockets()->Id();
      equipment = inventory->Equipment()->Id();
      bag = inventory->Backpack()->Id();
      head = *inventory->Equipment()->Type().SlotsOf(SlotTypeId::Head).begin();
    }
    Host();
    panel->Enable();
    Frame();
  }

  // Drops the commands still waiting for the server, which would otherwise outlive the test.
  void TearDown() override {
    {
      auto guard = static_cast<core::IGuardService<IGameplayModel>&>(*models).Edit();
      _queue->CancelCommands(guard);
    }
    SceneSwitchFixture::TearDown();
  }

  // Makes the test's screen, hosts it on the panel and enables it.
  virtual void Host() = 0;

  core::Guard<IGameplayModelReadonly> Read() {
    return core::PullRequired<core::IGuardService<IGameplayModelReadonly>>()->Read();
  }

  int32_t StorageOf(At at) const {
    return at == At::Pockets ? pockets : at == At::Equipment ? equipment : bag;
  }

  // The panel's cell of the slot, or for the equipment a cell of the test's own over the screen.
  std::shared_ptr<IntractableInventoryItemViewModel> CellAt(At at, int32_t index) {
    if (at == At::Pockets) return panel->PocketItems.At(index);
    if (at == At::Bag) return panel->BackpackItems.At(index);
    return OwnCell(container, equipment, index);
  }

  // A cell of the test's own over a slot of any of the player's storages, reporting to
  // `cellBehaviour`.
  std::shared_ptr<IntractableInventoryItemViewModel> OwnCell(int32_t containerId, int32_t storageId,
                                                             int32_t index) {
    auto location = std::make_shared<InventoryParams>();
    location->SetContainerId(containerId).SetStorageId(storageId).SetIndex(index);
    location->SetMovingBehaviour(cellBehaviour.lock());
    auto cell = std::make_shared<IntractableInventoryItemViewModel>();
    {
      auto guard = Read();
      cell->Set(guard, location);
    }
    ownCells.push_back(cell);
    return cell;
  }

  // A tap on the cell, and the frame after it.
  std::shared_ptr<IntractableInventoryItemViewModel> Select(At at, int32_t index) {
    auto cell = CellAt(at, index);
    cell->OnClick(true);
    Frame();
    return cell;
  }

  // The three ids of a slot, as the drop binding sends a dragged cell's.
  std::shared_ptr<IItemLocation> Dragged(At at, int32_t index) const {
    auto from = std::make_shared<ItemLocationParams>();
    from->SetContainerId(container).SetStorageId(StorageOf(at)).SetIndex(index);
    return from;
  }

  // The panel's buttons as "apply divide delete caption".
  std::string Buttons() const {
    return std::string(panel->CanApplyItem.Value() ? "1" : "0") + " " +
           (panel->CanDivideItem.Value() ? "1" : "0") + " " +
           (panel->CanDeleteItem.Value() ? "1" : "0") + " " +
           panel->UseButtonText.Value().value_or("");
  }

  std::shared_ptr<InventoryItem> ItemAt(At at, int32_t index) {
    auto guard = Read();
    const auto storage = guard.Model()->User().Inventory()->Storage(StorageOf(at));
    return storage ? storage->Items().OneAt(index) : nullptr;
  }
  int32_t CountAt(At at, int32_t index) {
    const auto item = ItemAt(at, index);
    return item ? item->Count() : 0;
  }

  // Puts a new item of the type into the slot, and runs a frame.
  void Put(At at, int32_t index, InventoryItemTypeId typeId, int32_t count = 1) {
    const auto type = statics->Data()->Inventory->Item(typeId);
    Edit([&](CompositeModel& model) {
      (void)model.User().Inventory()->Storage(StorageOf(at))->Add(type->New(count), index);
    });
    Frame();
  }
  // Empties the slot, and runs a frame.
  void Empty(At at, int32_t index) {
    Edit([&](CompositeModel& model) {
      auto storage = model.User().Inventory()->Storage(StorageOf(at));
      (void)storage->Remove(*storage->Items().OneAt(index));
    });
    Frame();
  }

  // The tags of the server commands sent, in order.
  std::vector<std::string> Tags() const {
    std::vector<std::string> tags;
    for (const auto& order : network->Orders()) tags.push_back(order.tag);
    return tags;
  }

  // The popup open now as T; none when another or none is open.
  template <class T>
  std::shared_ptr<T> OpenPopup() const {
    const auto current = popups->Current();
    return current ? std::dynamic_pointer_cast<T>(current->Navigation()) : nullptr;
  }

  // Set before SetUp: the hero signs in dead; a change of the player's records before sign-in.
  bool heroDead = false;
  std::function<void(UserGameData&)> adjustWorld;
  // Made in SetUp, once the application runs.
  std::shared_ptr<InventoryViewModel> panel;
  // The screen the equipment cells of CellAt hand their gestures to.
  std::weak_ptr<IInventoryBehaviour> cellBehaviour;
  std::vector<std::shared_ptr<IntractableInventoryItemViewModel>> ownCells;
  int32_t container = 0, pockets = 0, equipment = 0, bag = 0, head = 0;

 private:
  std::shared_ptr<UserLogicCmdQueue> _queue =
      std::make_shared<UserLogicCmdQueue>(core::PullRequired<IAutoRefresh>().Get());
  Slot<IUserLogicCmdQueue> _queueSlot{_queue};
};

}  // namespace game::test
