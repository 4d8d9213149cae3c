/*
 * Builds what each sign-in starts from: static data with added item kinds and resized storages,
 * and a sign-in reply held as JSON text. The constructor sets the static data, then KeptPlayerJson
 * rearranges a new local server player, records in ids where each storage of the stream lives, and
 * refills all of them but the bench. SignIn later parses that text, so the work here is done once
 * per bed.
 */
#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "apps/local_server/player_state.h"
#include "apps/local_server/static_set.h"
#include "game/models/gameplay/modules/inventory/inventory_item_type.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_type.h"
#include "game/models/gameplay/modules/inventory/static_inventory_data.h"
#include "game/models/gameplay/static_data.h"
#include "game/models/gameplay/static_data_service.h"
#include "json/json_main.h"
#include "model/inventory_ops_parts.h"

namespace bench::inventory_ops {
namespace {

// The storage's slot `index` filled with `count` units of a fresh item of `typeId`.
void OpsPut(local_server::ItemStorage& storage, int32_t index, int32_t typeId, int32_t count) {
  local_server::Item item;
  item.TypeId = typeId;
  item.Stack = local_server::StackPart{count};
  storage.Add(index, std::move(item));
}

}  // namespace

OpsBed::Parts::Parts() {
  auto statics = std::make_shared<game::StaticData>(
      *json::FromJsonStr<game::StaticData>(local_server::StaticDataText()));
  // Kinds cycle through the four limits: kind 2 gets id 90003 and a stack limit of 20.
  for (int32_t kind = 0; kind < kOpsKinds; ++kind) {
    statics->Inventory->Items.push_back(json::FromJsonStr<std::shared_ptr<game::InventoryItemType>>(
        R"({"i":)" + std::to_string(kOpsFirstKind + kind) + R"(,"t":{"m":)" +
        std::to_string(OpsKindLimit(kind)) + "}}"));
  }
  // Only the first chest's size is read for the chest type, so the four chest entries of kOpsSizes
  // must stay equal.
  for (auto& type : statics->Inventory->Storages) {
    const auto id = static_cast<int32_t>(type->Id);
    if (id == local_server::storage_types::kBackpackBag) {
      type->Slots = {game::SlotRange{game::SlotTypeId::Regular, 0, kOpsSizes[kOpsBag]}};
    } else if (id == local_server::storage_types::kSmallChest) {
      type->Slots = {game::SlotRange{game::SlotTypeId::Regular, 0, kOpsSizes[kOpsFirstChest]}};
    }
  }
  staticData->Set(statics);
  reply =
      R"({"i":3,"u":{"i":)" + std::to_string(kOpsAccount) + R"(,"g":)" + KeptPlayerJson() + "}}";
}

OpsBed::Parts::~Parts() {
  // The player is disposed of before the settings are uninitialized, and Wait holds back the
  // members' destruction until that has finished.
  Drop();
  settings->Uninitialize().Wait();
}

std::string OpsBed::Parts::KeptPlayerJson() {
  local_server::PlayerState kept = local_server::NewPlayerState(kOpsAccount, kOpsSignIn);
  local_server::Scene& sector = kept.Scenes.Sector;
  // These three must bring the total to four, as chestSpots and the chest places in ids have no
  // room for a fifth. The chests counter is a member and is not reset here, so this method is
  // meant to run once per Parts.
  for (int32_t added = 0; added < 3; ++added) {
    local_server::AddObject(sector, *local_server::Rows().Object(kOpsChestType),
                            local_server::Place{}, kOpsSignIn);
  }
  // Every storage's owner within reach of the player and of each other.
  const local_server::Position chestSpots[] = {{11, 10}, {10, 11}, {11, 11}, {9, 11}};
  for (auto& [id, object] : sector.Objects) {
    if (object.TypeId == kOpsStableType) object.At.At = local_server::Position{11, 8};
    if (object.TypeId == kOpsBenchType) object.At.At = local_server::Position{9, 9};
    if (!object.Storage) continue;
    if (object.TypeId == kOpsChestType) {
      // The first chest met goes to {11, 10} and place 2, the fourth to {9, 11} and place 5.
      object.At.At = chestSpots[chests];
      ids[kOpsFirstChest + chests++] = {kOpsSectorContainer, object.Storage->StorageId};
    } else if (object.TypeId == kOpsBenchType) {
      ids[kOpsBench] = {kOpsSectorContainer, object.Storage->StorageId};
    }
  }
  local_server::ItemContainer& own = kept.Inventory.Inventory;
  for (auto& [id, storage] : own.Storages) {
    if (storage.TypeId == local_server::storage_types::kPockets) {
      ids[kOpsPockets] = {kOpsPlayerContainer, id};
    } else if (storage.TypeId == local_server::storage_types::kBackpackBag) {
      ids[kOpsBag] = {kOpsPlayerContainer, id};
    }
  }
  local_server::TransportsSection& transports = kept.Transports;
  ids[kOpsHorse] = {kOpsTransportContainer, transports.Transports.front().StorageId};
  for (auto& [id, storage] : transports.Inventory.Storages) {
    if (storage.TypeId == local_server::storage_types::kHorseBag) {
      ids[kOpsHorseBag] = {kOpsTransportContainer, id};
    }
  }
  // The counter runs on across storages: the pockets take kinds 0 to 8 and the backpack starts at
  // kind 9.
  int32_t next = 0;
  for (int32_t storage = 0; storage < kOpsBench; ++storage) {
    const auto [containerId, storageId] = ids[storage];
    local_server::ItemContainer& container =
        containerId == kOpsPlayerContainer
            ? own
            : (containerId == kOpsTransportContainer ? transports.Inventory : sector.Inventory);
    local_server::ItemStorage& held = *container.Find(storageId);
    for (int32_t index = 0; index < kOpsSizes[storage]; ++index) (void)held.Take(index);
    for (int32_t index = 0; index < kOpsFilled[storage]; ++index) {
      const int32_t kind = next++ % kOpsKinds;
      const int32_t limit = OpsKindLimit(kind);
      // Seven shares no factor with 12, 200, 40 or 8, so each index gets its own slot; a size
      // divisible by 7 could repeat slots. Backpack index 9 has kind 18 with limit 20, so slot 63
      // gets 1 + 27 % 20 = 8 units. The remainder keeps a count between 1 and the limit.
      OpsPut(held, (index * 7) % kOpsSizes[storage], kOpsFirstKind + kind,
             limit == 1 ? 1 : 1 + (index * 3) % limit);
    }
  }
  return json::ToJsonStr(kept);
}

}  // namespace bench::inventory_ops
