/*
 * Finds a giver's quest and storage in the gameplay model and turns item types into texts for the
 * quest screens. Lookups go from the user to a scene, from the scene to the giver object and from
 * there to its storage, and a missing link ends them with null. The numbering made by
 * RequiredItemsOf is the layout by which callers read counts from slots, while the search for
 * missing items goes by item type instead. Nothing is kept between calls, and raw pointers
 * returned here belong to the model, so use them only under the guard they were read with.
 */
#include "game/view_models/modules/adventure_quests/adventure_quest_giver.h"

#include <string>

#include "core/app/localization.h"
#include "game/models/common/localized_text.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/ids/inventory/slot_type_id.h"
#include "game/models/gameplay/modules/adventure_quests/sp_adventure_quests_wrapper.h"
#include "game/models/gameplay/modules/adventure_quests/static_adventure_quests_data.h"
#include "game/models/gameplay/modules/adventure_quests/user_adventure_quests_data.h"
#include "game/models/gameplay/modules/inventory/inventory_item.h"
#include "game/models/gameplay/modules/inventory/inventory_item_type.h"
#include "game/models/gameplay/modules/inventory/inventory_items_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_slot.h"
#include "game/models/gameplay/modules/inventory/inventory_slots_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_wrapper.h"
#include "game/models/gameplay/modules/inventory/static_inventory_data.h"
#include "game/models/gameplay/modules/scenes/scene_object.h"
#include "game/models/gameplay/modules/scenes/sp_scene_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper_readonly.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/static_data.h"
#include "game/models/gameplay/static_data_service.h"
#include "game/view_models/inventory/item_location.h"

namespace game {
namespace {

const ISpSceneWrapperReadonly* QuestSceneById(const IGameplayModelReadonly& model,
                                              int32_t sceneId) {
  if (!model.HasUser()) return nullptr;
  const auto* scenes = model.User().Scenes();
  if (!scenes) return nullptr;
  // A plain search over the player's scenes, with null entries skipped. Unlike QuestCurrentScene
  // it also finds a scene the player is not in.
  for (const ISpSceneWrapperReadonly* scene : scenes->All()) {
    if (scene && scene->Id() == sceneId) return scene;
  }
  return nullptr;
}

const ISpSceneWrapperReadonly* QuestCurrentScene(const IGameplayModelReadonly& model) {
  if (!model.HasUser()) return nullptr;
  const auto* scenes = model.User().Scenes();
  return scenes ? scenes->Current() : nullptr;
}

std::shared_ptr<const InventoryStorageWrapperReadonly> StorageOfGiver(
    const ISpSceneWrapperReadonly* scene, int32_t giverId) {
  if (!scene) return nullptr;
  const auto object = scene->Object(giverId);
  const auto* inventory = scene->Inventory();
  // The storage is looked up by the object itself, not by its id, so a giver no longer in the
  // scene has none even if the inventory exists.
  return object && inventory ? inventory->Storage(object.get()) : nullptr;
}

std::string QuestText(core::ILocalization& localization,
                      const std::shared_ptr<LocalizedText>& text) {
  const auto key = LocalizedText::ToText(text);
  // A text without a key becomes an empty string, and the localization is not asked.
  return key ? localization.Localize(*key) : std::string();
}

}  // namespace

// The slot number runs on across tasks and does not restart. Tasks {A x2, B x1} and {C x3} give
// slot 0 task 0, slot 1 task 0 and slot 2 task 1. A task without items takes no slot but still
// uses up its task index. Changing this order would make callers read the counts of the wrong
// items.
std::vector<AdventureQuestRequiredItem> RequiredItemsOf(const AdventureQuestType& type) {
  std::vector<AdventureQuestRequiredItem> items;
  int32_t slot = 0;
  for (size_t task = 0; task < type.Tasks.size(); ++task) {
    for (const AdventureQuestTaskType::Item& item : type.Tasks[task].Items) {
      items.push_back({slot++, static_cast<int32_t>(task), item.TypeId, item.Count});
    }
  }
  return items;
}

std::shared_ptr<AdventureQuest> GiverQuest(const IGameplayModelReadonly& model, int32_t giverId,
                                           int32_t sceneId) {
  if (!model.HasUser()) return nullptr;
  const auto* quests = model.User().AdventureQuests();
  if (!quests) return nullptr;
  for (const auto& quest : quests->All()) {
    // Both ids must match, because an object id is looked up within a scene. Quests without a
    // giver are passed over.
    if (quest && quest->Giver && quest->Giver->Id == giverId && quest->Giver->SceneId == sceneId) {
      return quest;
    }
  }
  return nullptr;
}

// The scene id comes from the current scene, so after a scene change the same giver id no longer
// finds the quest of the former scene.
std::shared_ptr<AdventureQuest> CurrentGiverQuest(const IGameplayModelReadonly& model,
                                                  int32_t giverId) {
  const auto* scene = QuestCurrentScene(model);
  return scene ? GiverQuest(model, giverId, scene->Id()) : nullptr;
}

std::shared_ptr<const AdventureQuestType> QuestTypeOf(const IStaticDataService& statics,
                                                      const AdventureQuest& quest) {
  const auto data = statics.Data();
  // Null also when no static data is available, so callers test the one result for both cases.
  return data ? quest.Type(*data) : nullptr;
}

const IInventoryWrapperReadonly* CurrentSceneInventory(const IGameplayModelReadonly& model) {
  const auto* scene = QuestCurrentScene(model);
  return scene ? scene->Inventory() : nullptr;
}

std::shared_ptr<const InventoryStorageWrapperReadonly> GiverStorage(
    const IGameplayModelReadonly& model, int32_t giverId, int32_t sceneId) {
  return StorageOfGiver(QuestSceneById(model, sceneId), giverId);
}

std::shared_ptr<const InventoryStorageWrapperReadonly> CurrentGiverStorage(
    const IGameplayModelReadonly& model, int32_t giverId) {
  return StorageOfGiver(QuestCurrentScene(model), giverId);
}

// Stops at the first slot that really holds an item and does not add up later ones: with 2 units
// in one slot and 3 in the next, the result carries the 2. The slot index returned is the
// storage's own, which need not equal the slot in the required-item layout.
std::optional<GiverSlotItem> FirstRegularWith(const InventoryStorageWrapperReadonly& storage,
                                              InventoryItemTypeId typeId) {
  for (const auto& slot : storage.Slots().Of(SlotTypeId::Regular, typeId)) {
    if (!slot) continue;
    if (auto item = storage.Items().OneAt(slot.get())) return GiverSlotItem{slot->Index, item};
  }
  return std::nullopt;
}

// Null storage and an empty slot both read as 0, so callers can compare with a required count
// without testing either.
int32_t CountAtSlot(const InventoryStorageWrapperReadonly* storage, int32_t slot) {
  if (!storage) return 0;
  const auto item = storage->Items().OneAt(slot);
  return item ? item->Count() : 0;
}

// Works by item type, not by `required.Slot`. A need for 5 units is still missing when the first
// slot with that type holds 2 and a later one 3. A null storage makes every required item missing,
// and a type without required items gives an empty list.
std::vector<InventoryItemTypeId> MissingItemsOf(const AdventureQuestType& type,
                                                const InventoryStorageWrapperReadonly* storage) {
  std::vector<InventoryItemTypeId> missing;
  for (const AdventureQuestRequiredItem& required : RequiredItemsOf(type)) {
    const auto held = storage ? FirstRegularWith(*storage, required.TypeId) : std::nullopt;
    if (!held || held->Item->Count() < required.Count) missing.push_back(required.TypeId);
  }
  return missing;
}

std::shared_ptr<InventoryItem> ItemAtLocation(const IGameplayModelReadonly& model,
                                              const IItemLocation& location) {
  // The location picks its storage from the model passed in, so the item is the one there now, not
  // one remembered from an earlier refresh.
  const auto storage = location.Storage(model);
  return storage ? storage->Items().OneAt(location.Index()) : nullptr;
}

DescriptionTooltipData QuestItemTooltip(InventoryItemTypeId typeId,
                                        const IStaticDataService& statics,
                                        core::ILocalization& localization) {
  const auto data = statics.Data();
  const auto type = data && data->Inventory ? data->Inventory->Item(typeId) : nullptr;
  const std::string description = type ? QuestText(localization, type->Description) : std::string();
  // The id is kept even for an unknown type, and the list of lines then still has one entry, an
  // empty text.
  return DescriptionTooltipData(static_cast<int32_t>(typeId),
                                QuestItemName(typeId, statics, localization), {description});
}

std::string QuestItemName(InventoryItemTypeId typeId, const IStaticDataService& statics,
                          core::ILocalization& localization) {
  const auto data = statics.Data();
  const auto type = data && data->Inventory ? data->Inventory->Item(typeId) : nullptr;
  // One test covers missing static data, missing inventory data and an unknown type, as each
  // leaves `type` null.
  return type ? QuestText(localization, type->Name) : std::string();
}

}  // namespace game
