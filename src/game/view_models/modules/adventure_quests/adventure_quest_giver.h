#pragma once

// What the adventure-quest screens read of a quest giver of a scene: its quest, its storage with
// the slot layout of the supplied items (the required items of every task, task after task and
// item after item, one slot each, numbered from 0), the required items still missing, and the
// item tooltips of the cells. Run under the caller's read guard.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/models/gameplay/ids/inventory/inventory_item_type_id.h"
#include "game/view_models/common/description_tooltip_data.h"

namespace core {
class ILocalization;
}

namespace game {

class IGameplayModelReadonly;
class IInventoryWrapperReadonly;
class IItemLocation;
class IStaticDataService;
class InventoryStorageWrapperReadonly;
struct AdventureQuest;
struct AdventureQuestType;
struct InventoryItem;

// One required item of a quest type, at its slot of the giver's storage.
struct AdventureQuestRequiredItem {
  int32_t Slot = 0;
  int32_t TaskIndex = 0;
  InventoryItemTypeId TypeId{};
  int32_t Count = 0;
};

// The required items of every task, in slot order.
std::vector<AdventureQuestRequiredItem> RequiredItemsOf(const AdventureQuestType& type);

// The first quest of the player whose giver is the object `giverId` of the scene `sceneId`;
// null when none.
std::shared_ptr<AdventureQuest> GiverQuest(const IGameplayModelReadonly& model, int32_t giverId,
                                           int32_t sceneId);
// The same on the current scene; null without a current scene.
std::shared_ptr<AdventureQuest> CurrentGiverQuest(const IGameplayModelReadonly& model,
                                                  int32_t giverId);
// The quest's static type; null when the static data lacks it.
std::shared_ptr<const AdventureQuestType> QuestTypeOf(const IStaticDataService& statics,
                                                      const AdventureQuest& quest);

// The current scene's inventory; null without a current scene.
const IInventoryWrapperReadonly* CurrentSceneInventory(const IGameplayModelReadonly& model);
// The storage of the giver object `giverId` in the scene `sceneId`; null when the scene, the
// object or its storage is missing.
std::shared_ptr<const InventoryStorageWrapperReadonly> GiverStorage(
    const IGameplayModelReadonly& model, int32_t giverId, int32_t sceneId);
std::shared_ptr<const InventoryStorageWrapperReadonly> CurrentGiverStorage(
    const IGameplayModelReadonly& model, int32_t giverId);

// The first regular slot of the storage holding an item of the type, with that item; none when
// there is no such slot.
struct GiverSlotItem {
  int32_t Slot = 0;
  std::shared_ptr<InventoryItem> Item;
};
std::optional<GiverSlotItem> FirstRegularWith(const InventoryStorageWrapperReadonly& storage,
                                              InventoryItemTypeId typeId);
// The units of the item in the slot; 0 for an empty slot or no storage.
int32_t CountAtSlot(const InventoryStorageWrapperReadonly* storage, int32_t slot);

// The type ids of the required items (in slot order) whose first giver slot holding the type is
// absent or holds fewer than required; a type required twice is listed twice.
std::vector<InventoryItemTypeId> MissingItemsOf(const AdventureQuestType& type,
                                                const InventoryStorageWrapperReadonly* storage);

// The item at a location of the player's inventories; null when the container, the storage or
// the item is missing.
std::shared_ptr<InventoryItem> ItemAtLocation(const IGameplayModelReadonly& model,
                                              const IItemLocation& location);

// The item type, its name as header and its description as the one line; empty texts for a type
// the static data lacks.
DescriptionTooltipData QuestItemTooltip(InventoryItemTypeId typeId,
                                        const IStaticDataService& statics,
                                        core::ILocalization& localization);
// The item type's name text; empty when the static data lacks the type.
std::string QuestItemName(InventoryItemTypeId typeId, const IStaticDataService& statics,
                          core::ILocalization& localization);

}  // namespace game
