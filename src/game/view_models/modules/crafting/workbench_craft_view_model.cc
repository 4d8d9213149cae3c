/*
 * Connects the craft tab to its bench: it reads the bench object, recipe and storage from the
 * current scene and turns player actions into put, supply, split and apply commands.
 * ReadBenchStorage takes a new snapshot for each decision, so nothing about the bench's contents
 * is cached here. Set must run first, since the other methods rely on the bench id, place and
 * inventory panel it stores. Bench supplies the recipe shown on screen, which is checked against
 * the recipe in the model before an item is sent. Bench also calls back into CanPutAnyIngredient
 * to update the put-all state.
 */
#include "game/view_models/modules/crafting/workbench_craft_view_model.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "game/models/gameplay/ids/inventory/slot_type_id.h"
#include "game/models/gameplay/modules/crafting/static_crafting_data.h"
#include "game/models/gameplay/modules/inventory/commands/apply_item_cmd.h"
#include "game/models/gameplay/modules/inventory/commands/move_item_cmd.h"
#include "game/models/gameplay/modules/inventory/commands/put_item_cmd.h"
#include "game/models/gameplay/modules/inventory/commands/supply_items_cmd.h"
#include "game/models/gameplay/modules/inventory/composite_slots_wrapper.h"
#include "game/models/gameplay/modules/inventory/composite_storage_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_item.h"
#include "game/models/gameplay/modules/inventory/inventory_items_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_slot.h"
#include "game/models/gameplay/modules/inventory/inventory_slots_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_wrapper.h"
#include "game/models/gameplay/modules/scenes/scene_object.h"
#include "game/models/gameplay/modules/scenes/scene_object_info.h"
#include "game/models/gameplay/modules/scenes/sp_scene_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper_readonly.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/static_data.h"

namespace game {
namespace {

// The bench object of the current scene with its storage in the scene inventory; empty parts
// where the model holds none.
struct BenchStorage {
  // Held next to info because info is a raw pointer into this object's building data.
  std::shared_ptr<SceneObject> object;
  const BenchObjectInfo* info = nullptr;
  int32_t containerId = 0;
  // Can be null even when containerId is set, so test this before using the pair as a destination.
  std::shared_ptr<const InventoryStorageWrapperReadonly> storage;
};

// Fills the result step by step and stops at the first missing link, so callers must test the
// particular part they need rather than assume a complete bench.
BenchStorage ReadBenchStorage(const IGameplayModelReadonly& model, int32_t objectId) {
  BenchStorage bench;
  if (!model.HasUser()) return bench;
  const auto* scenes = model.User().Scenes();
  const auto* scene = scenes ? scenes->Current() : nullptr;
  if (!scene) return bench;
  bench.object = scene->Object(objectId);
  if (!bench.object) return bench;
  // An object without bench data still gets its storage below; only the recipe checks then fail.
  if (bench.object->BuildingInfo && bench.object->BuildingInfo->BenchInfo) {
    bench.info = bench.object->BuildingInfo->BenchInfo.get();
  }
  if (const auto* inventory = scene->Inventory()) {
    bench.containerId = inventory->Id();
    bench.storage = inventory->Storage(bench.object.get());
  }
  return bench;
}

std::shared_ptr<const ItemRecipe> RecipeOf(const IStaticDataService& statics,
                                           std::optional<ItemRecipeId> id) {
  const auto data = statics.Data();
  return data && data->Crafting ? data->Crafting->Recipe(id) : nullptr;
}

// A recipe without an ingredient list gives an empty vector, which makes the bench refuse every
// type and turns put-all off.
std::vector<int32_t> IngredientTypes(const ItemRecipe& recipe) {
  std::vector<int32_t> types;
  if (!recipe.Price.Ingredients) return types;
  for (const auto& ingredient : *recipe.Price.Ingredients) types.push_back(ingredient.ItemTypeId);
  return types;
}

}  // namespace

void WorkbenchCraftViewModel::Set(std::shared_ptr<SceneObjectPlace> playerPlace,
                                  int32_t sceneObjectId,
                                  const std::shared_ptr<IInventory>& inventory) {
  // The base call comes first because it fills PlayerPlace, which is read below, and
  // BaseInventory, which the callback uses.
  WorkbenchBaseViewModel::Set(std::move(playerPlace), sceneObjectId, inventory);
  // Callbacks are installed before Bench is bound, so one raised during the binding already has
  // its target. They hold this panel weakly.
  Bench->SetCallbacks(WeakFrom(this).lock(), [weak = WeakFrom(this)] {
    if (const auto self = weak.lock()) self->CanPutAnyIngredient();
  });
  // Bench receives a place by value, a default one when the form was opened without any.
  Bench->Set(sceneObjectId, PlayerPlace ? *PlayerPlace : SceneObjectPlace{});
}

void WorkbenchCraftViewModel::HighlightCorrectIngredient(
    const std::shared_ptr<IInventoryItem>& item) {
  Bench->HighlightCorrectIngredient(item);
}

bool WorkbenchCraftViewModel::CanSendItemToBench(core::GuardRef<IGameplayModelReadonly> guard,
                                                 int32_t sendingItemTypeId) const {
  const BenchStorage bench = ReadBenchStorage(*guard.Model(), ObjectId);
  if (!bench.info || !bench.info->RecipeId) return false;
  // If the bench holds recipe 5 while the panel shows 8, the item is refused, even when both
  // recipes use it.
  if (Bench->SelectedRecipe != bench.info->RecipeId) return false;
  const auto recipe = RecipeOf(*_staticData, bench.info->RecipeId);
  if (!recipe) return false;
  const auto types = IngredientTypes(*recipe);
  return std::find(types.begin(), types.end(), sendingItemTypeId) != types.end();
}

// The exact target cell is ignored: the command names only the bench's storage. The amount is
// settled here first, from the room left in the stack already there.
void WorkbenchCraftViewModel::SendItemToWorkbench(
    core::GuardRef<IGameplayModelReadonly> guard,
    const std::shared_ptr<IItemLocation>& fromItemLocation,
    const std::shared_ptr<IItemLocation>& toLocation) {
  (void)toLocation;
  if (!fromItemLocation) return;
  const IGameplayModelReadonly& model = *guard.Model();
  const BenchStorage bench = ReadBenchStorage(model, ObjectId);
  const auto moved = GetItem(guard, *fromItemLocation);
  if (!bench.storage || !moved) return;
  if (!CanSendItemToBench(guard, static_cast<int32_t>(moved->TypeId))) return;

  // Starts from the whole stack, which is what gets sent when the bench has no stack of this type
  // yet.
  int32_t count = moved->Count();
  for (const auto& slot : bench.storage->Slots().Of(SlotTypeId::Regular, moved->TypeId)) {
    const auto stack = bench.storage->Items().OneAt(slot.get());
    // A slot meant for this type may still be empty and says nothing about room, so the search
    // goes on.
    if (!stack) continue;
    // With a limit of 20 and 15 in the bench, room is 5, so a moved stack of 30 sends 5. The clamp
    // keeps a stack above its limit from giving a negative room.
    const int32_t room =
        std::max(0, stack->MaxStackSizeIn(*bench.storage, *_staticData) - stack->Count());
    count = std::min(room, count);
    // The first stack found sets the amount; later slots are not added to it.
    break;
  }
  // A put of nothing moves nothing: it is not sent.
  if (count < 1) return;
  auto cmd = std::make_shared<PutItemCmd>();
  cmd->From(fromItemLocation->ContainerId(), fromItemLocation->StorageId(),
            fromItemLocation->Index())
      .To(bench.containerId, {bench.storage->Id()})
      .Count(count)
      .SetPlayerPlace(PlayerPlace);
  cmd->Execute();
}

void WorkbenchCraftViewModel::CanPutAnyIngredient() {
  const auto panel = BaseInventory.lock();
  if (!panel) return;
  // Wrapped in a lambda so that each early exit still yields a value and the panel is always
  // written, with false when something is missing. The guard taken inside is released before the
  // panel is touched.
  const auto state = [this]() {
    if (Bench->IsLocked.Value()) return false;
    auto guard = _modelService->ReadOrUseCurrent();
    const IGameplayModelReadonly& model = *guard.Model();
    const BenchStorage bench = ReadBenchStorage(model, ObjectId);
    if (!bench.info || !bench.info->RecipeId) return false;
    // A selection below 1 counts as no choice. With 0 selected and recipe 7 in the bench, the
    // ingredients of 7 are checked; with 3 selected, those of 3.
    const bool ownChoice =
        Bench->SelectedRecipe && static_cast<int32_t>(*Bench->SelectedRecipe) >= 1;
    const auto recipe =
        RecipeOf(*_staticData, ownChoice ? Bench->SelectedRecipe : bench.info->RecipeId);
    const auto* player = model.HasUser() ? model.User().Inventory() : nullptr;
    const auto carried = player ? player->PocketsWithBackpack() : nullptr;
    if (!recipe || !carried) return false;
    for (const int32_t type : IngredientTypes(*recipe)) {
      const auto typeId = static_cast<InventoryItemTypeId>(type);
      // An ingredient the player does not carry cannot make put-all available, so its bench stack
      // is not examined.
      if (!carried->Items().Exists(typeId)) continue;
      bool full = false;
      if (bench.storage) {
        for (const auto& item : bench.storage->Items().Of(typeId)) {
          // One stack at its limit marks the type as full. With a limit of 20, a bench stack of 20
          // rules the type out, while 12 leaves it open.
          if (item->Count() == item->MaxStackSizeIn(*bench.storage, *_staticData)) full = true;
        }
      }
      // One carried ingredient with room is enough. Without a bench storage, full stays false and
      // carrying the ingredient decides alone.
      if (!full) return true;
    }
    return false;
  }();
  panel->SetPutAllState(state);
}

void WorkbenchCraftViewModel::OnPutAllClick() {
  if (_putAllRunning) return;
  // Set before Execute, so a command that finishes inside that call still leaves the flag cleared.
  _putAllRunning = true;
  auto cmd = std::make_shared<SupplyItemsForBenchCmd>(ObjectId);
  cmd->SetPlayerPlace(PlayerPlace);
  // This is where the flag is released, so dropping the callback would block put-all after the
  // first press.
  cmd->IfFinished([weak = WeakFrom(this)] {
    if (const auto self = weak.lock()) self->_putAllRunning = false;
  });
  cmd->Execute();
}

void WorkbenchCraftViewModel::OnDivideClick() {
  const auto& selected = SelectedItem();
  if (!selected || !selected->Selected()) return;
  const auto location = selected->Location();
  if (!location) return;
  // Decided inside the block and used after it, so that the read guard is gone before the base
  // class handles the click.
  bool inBench = false;
  {
    auto guard = _modelService->Read();
    const BenchStorage bench = ReadBenchStorage(*guard.Model(), ObjectId);
    // Both ids must match, because the container is the whole scene inventory and the storage id
    // singles out this bench. The null test comes first since Id is called through the storage.
    inBench = bench.storage && location->ContainerId() == bench.containerId &&
              location->StorageId() == bench.storage->Id();
    if (inBench) SplitToInventory(guard, location);
  }
  if (!inBench) WorkbenchBaseViewModel::OnDivideClick();
}

void WorkbenchCraftViewModel::ApplyItem(const std::shared_ptr<IItemLocation>& location,
                                        std::optional<int32_t> itemTypeId) {
  if (!location) return;
  auto cmd = std::make_shared<ApplyItemCmd>(location->ContainerId(), location->StorageId(),
                                            location->Index(), 1);
  cmd->SetPlayerPlace(PlayerPlace);
  // The sound is tied to the command's start and is skipped if the panel has gone or is not
  // enabled by then. The type is captured by value, with -1 passed on when the caller gave none.
  cmd->IfStarting([weak = WeakFrom(this), typeId = itemTypeId.value_or(-1)] {
    const auto self = weak.lock();
    if (self && self->Enabled()) self->_sound->PostEventInventoryItems(typeId);
  });
  cmd->Execute();
}

}  // namespace game
