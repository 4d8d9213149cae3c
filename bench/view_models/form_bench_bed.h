#pragma once

// What the form benchmarks share: the tests' signed-in new player (the light view-model
// application over the stand-in's world) run by a benchmark, its frame's model step taken apart
// to count the twins it queues, the storage of the scene object a form shows, and the storage rows
// a bed grows.

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/models/events/event_queue.h"
#include "core/view_models/collection.h"
#include "core/view_models/refreshable_view_model_queue.h"
#include "core/view_models/to_view_model_queue.h"
#include "core/view_models/to_view_queue.h"
#include "core/view_models/view_model.h"
#include "game/models/gameplay/composite_model.h"
#include "game/models/gameplay/ids/inventory/inventory_item_type_id.h"
#include "game/models/gameplay/ids/inventory/storage_type_id.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_type.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_wrapper.h"
#include "game/models/gameplay/modules/inventory/slot_range.h"
#include "game/models/gameplay/modules/inventory/sp_inventories_wrapper.h"
#include "game/models/gameplay/modules/inventory/sp_inventory_wrapper.h"
#include "game/models/gameplay/modules/inventory/static_inventory_data.h"
#include "game/models/gameplay/modules/scenes/scene_object.h"
#include "game/models/gameplay/modules/scenes/sp_scene_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper_readonly.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/static_data.h"
#include "support/recording_firebase_service.h"
#include "support/recording_user_id_services.h"
#include "support/view_models/player_items_fixture.h"
#include "view_models/model_step.h"
#include "view_models/view_model_tree.h"

namespace game::bench {

// The storage type's row replaced by a copy with these slots, and the inventory rows cached again.
inline void SetStorageSlots(StaticData& data, StorageTypeId id,
                            const std::vector<SlotRange>& slots) {
  auto& inventory = *data.Inventory;
  auto storages = inventory.Storages;
  for (auto& type : storages) {
    if (type->Id != id) continue;
    type = std::make_shared<InventoryStorageType>(*type);
    type->Slots = slots;
  }
  inventory.Storages = storages;
  inventory.Cache();
}

// Every row of the list enabled, as its view would enable it.
template <class TCollection>
void EnableRows(TCollection& collection) {
  for (int32_t i = 0; i < collection.Count(); ++i) {
    if (!collection.At(i)->Enabled()) collection.At(i)->Enable();
  }
}

// The storage emptied, then its first `slots` slots each a stack of `count` of `types` in turn.
template <class TStorage, class TItems, size_t N>
void Refill(TStorage& storage, const TItems& items, int32_t slots,
            const std::array<InventoryItemTypeId, N>& types, int32_t count) {
  while (!storage->Items().All().empty()) (void)storage->Remove(*storage->Items().All().front());
  for (int32_t slot = 0; slot < slots; ++slot) {
    (void)storage->Add(items.Item(types[static_cast<size_t>(slot) % N])->New(count), slot);
  }
}

class FormBenchBed : public test::PlayerItemsFixture {
 public:
  void TestBody() override {}

  // The frame's model step (main-thread actions, model events, the refresh pass, the view
  // queues); returns how many twins it queued for the views.
  int32_t ModelStep() {
    return bench::ModelStep(*mainThread, *eventQueue, *refreshQueue, *toViewQueue,
                            *toViewModelQueue);
  }

  // How many view models the refresh passes have refreshed so far.
  uint64_t Refreshed() const { return refreshQueue->RefreshedCount(); }

 protected:
  void Host() override {}

  // Reads the storage of the current scene's object `objectId` and the types of the player's
  // pockets and backpack into the fields below; empty when it found them, else what it lacked.
  std::string FindObjectStorage(int32_t objectId) {
    auto guard = Read();
    const auto* scene = guard.Model()->User().Scenes()->Current();
    const auto* inventory = scene->Inventory();
    const auto storage = inventory ? inventory->Storage(scene->Object(objectId).get()) : nullptr;
    if (!storage) return "no storage of object " + std::to_string(objectId);
    objectStorage = storage->Id();
    sceneContainer = inventory->Id();
    // The records' type ids: a wrapper keeps the type row it read.
    objectStorageType = storage->Storage()->TypeId;
    const auto* own = guard.Model()->User().Inventory();
    pocketsType = own->Pockets()->Storage()->TypeId;
    backpackType = own->Backpack()->Storage()->TypeId;
    return {};
  }

  // Every pocket and backpack slot, and the object storage's first `objectSlots`, a stack of
  // `count` of `types` in turn; then a frame.
  template <size_t N>
  void FillStorages(const std::array<InventoryItemTypeId, N>& types, int32_t count,
                    int32_t pocketSlots, int32_t backpackSlots, int32_t objectSlots) {
    const auto& items = *statics->Data()->Inventory;
    const int32_t own = pockets;
    const int32_t backpack = bag;
    const int32_t object = objectStorage;
    const int32_t sector = sceneContainer;
    Edit([&](CompositeModel& model) {
      const auto refill = [&](auto storage, int32_t slots) {
        Refill(storage, items, slots, types, count);
      };
      refill(model.User().Inventory()->Storage(own), pocketSlots);
      refill(model.User().Inventory()->Storage(backpack), backpackSlots);
      refill(model.User().Inventories()->One(sector)->Storage(object), objectSlots);
    });
    Frame();
  }

  int32_t objectStorage = 0;   // the object's storage, found by FindObjectStorage
  int32_t sceneContainer = 0;  // the scene's inventory that holds it
  StorageTypeId objectStorageType{};
  StorageTypeId pocketsType{};
  StorageTypeId backpackType{};

  // Queues the twin of every list of the view model (the lists of its inner view models and rows
  // included), so that a step counted after it counts only the twins of other members: a list
  // pushes its own twin at every re-fill, also when its rows only got new values.
  void QueueListTwins(core::IViewModel& viewModel) {
    WalkViewModels(
        viewModel, {},
        [](core::IViewModel& inner, const std::string&) {
          return dynamic_cast<core::ViewModel*>(&inner) && inner.Enabled();
        },
        [this](core::ICollection& list) { toViewQueue->Enqueue(list.GetViewCollection()); });
  }

 private:
  Slot<plugins::IAdsService> _adsSlot{std::make_shared<test_support::RecordingAdsService>()};
  Slot<core::IFirebaseService> _firebaseSlot{
      std::make_shared<test_support::RecordingFirebaseService>()};
};

}  // namespace game::bench
